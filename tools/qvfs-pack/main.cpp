// qvfs-pack <folder> <archive>: packs the game data folder into the archive the
// game reads.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Common/Error.hpp"
#include "tools/qvfs-pack/QvfsPacker.hpp"

namespace {

// Encodes one code point per wchar_t as one to four bytes, the highest bits first.
std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    for (const wchar_t ch : text) {
        auto code = static_cast<std::uint32_t>(ch);
        // The cast to unsigned turns a negative wchar_t into a huge value, so this one test
        // catches it along with surrogates and values out of range.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // The lead byte carries the top four bits and the next two carry six each: U+20AC
            // becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | code >> 18));
            out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: qvfs-pack <folder> <archive>\n", stderr);
        return 2;
    }
    try {
        qvfspack::PackFolder(argv[1], argv[2]);
        return 0;
    } catch (const common::Error& error) {
        // Outermost context first, without the source places, which say nothing
        // to the user of a tool.
        const std::vector<std::wstring>& lines = error.GetLines();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            // A leading bracketed part is cut off together with the "] " that ends it, so "[x]
            // text" prints as "text". A line without that form is printed whole.
            const std::size_t close = line->find(L"] ");
            const std::wstring text = !line->empty() && (*line)[0] == L'[' && close != std::wstring::npos
                                          ? line->substr(close + 2)
                                          : *line;
            // The first line printed carries the tool's name; the inner causes follow, indented
            // beneath it.
            std::fprintf(stderr, "%s%s\n", line == lines.rbegin() ? "qvfs-pack: " : "  ", ToUtf8(text).c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qvfs-pack: %s\n", error.what());
    }
    // Both handlers fall through to here, so a failed run returns 1, apart from the 2 of a wrong
    // call.
    return 1;
}
