// Reads the configuration text format into a tree: blocks "name { ... }",
// lists "name = { v, v }" and values "name = v", separated by white space and
// comments.
#pragma once

#include <string>

#include "Common/Config.hpp"
#include "Common/Tokenizer.hpp"

namespace common {

class ConfigReader {
public:
    // The text must outlive the reader.
    explicit ConfigReader(const std::wstring& text);

    // Adds the text's entries to the configuration; throws at the offending token.
    void Read(Config& config);

private:
    Tokenizer m_Tokenizer;

    // Depth 0 is the text's outer level, which ends at the end of data.
    void ReadEntries(Config& config, unsigned depth);
    void ReadList(List& list);
    bool IsValueToken() const;
};

} // namespace common
