// The game's sound effects, each a short mono sound that starts and ends in
// silence (or, for a loop, joins its end to its start).
#pragma once

#include <string>
#include <vector>

namespace soundgen {

// The samples of the effect named as its file ("Point"); empty when unknown.
std::vector<double> MakeEffect(const std::string& name);

} // namespace soundgen
