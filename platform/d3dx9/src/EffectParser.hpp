// The parameters an effect's source declares: the uniform variables at the top
// level of the text, in order. Functions, structures, typedefs, techniques and
// static variables are read over. Preprocessor lines are skipped, so both
// branches of a conditional are read, and a name declared twice counts once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace d3dx {

struct EFFECT_PARSE {
    std::vector<std::string> parameters;
    // Empty when the text read; else "memory(line,column): error X3000: ...".
    std::string error;
};

EFFECT_PARSE ParseEffectParameters(std::string_view source);

} // namespace d3dx
