// The command line: options read as the program reads its own, and the
// splitter's arguments, joined again, must split back into the same ones.
// Every two bytes are one UTF-16 code unit of the text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/CommandLineParser.hpp"

namespace {

std::vector<std::wstring> Split(const std::wstring& text)
{
    std::unique_ptr<common::CommandLineParser> parser = common::CommandLineParser::Create(text.c_str());
    std::vector<std::wstring> arguments;
    std::wstring argument;
    while (parser->NextArgument(argument))
        arguments.push_back(argument);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t unit = static_cast<wchar_t>(data[i] | data[i + 1] << 8);
        if (unit != 0)
            text += unit;
    }

    std::unique_ptr<common::CommandLineParser> parser = common::CommandLineParser::Create(text.c_str());
    parser->AddOption(L"Windowed", 1, false);
    parser->AddOption(L"Profile", 2, true);
    parser->AddShortOption(L'w', 1, false);
    parser->AddShortOption(L'p', 2, true);
    // The program stops at the first error, as it reports it.
    for (int result = parser->Next();
         result != common::CommandLineParser::RESULT_END && result != common::CommandLineParser::RESULT_ERROR;
         result = parser->Next()) {
    }

    const std::vector<std::wstring> arguments = Split(text);
    if (Split(common::JoinCommandLine(arguments)) != arguments)
        std::abort();
    return 0;
}
