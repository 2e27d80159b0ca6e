// The tokenizer under each of its flag sets: every token read to the end of
// the text, each number token taken as every kind of number, and the C number
// parsers on every token's text.
#include <cstdint>
#include <string>

#include "Common/Tokenizer.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

void ReadTokens(const std::wstring& text, unsigned flags)
{
    common::Tokenizer tokenizer(text, flags);
    tokenizer.Next();
    while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA) {
        const std::wstring& token = tokenizer.GetString();
        if (tokenizer.GetKind() == common::TOKEN_INTEGER || tokenizer.GetKind() == common::TOKEN_FLOAT) {
            fuzz::Read([&] { tokenizer.GetFloat(); });
            fuzz::Read([&] { tokenizer.GetByte(); });
            fuzz::Read([&] { tokenizer.GetUnsigned(); });
            fuzz::Read([&] { tokenizer.GetInt(); });
        }
        std::uint32_t u;
        std::int32_t i;
        unsigned char b;
        common::ParseCUnsigned(u, token);
        common::ParseCInt(i, token);
        common::ParseCByte(b, token);
        common::Tokenizer::GetKindName(tokenizer.GetKind());
        tokenizer.Next();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Read([&] {
        const std::wstring text = fuzz::DecodeText(data, size);
        for (const unsigned flags : {0u, common::Tokenizer::FLAG_END_OF_LINE,
                                     common::Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS,
                                     common::Tokenizer::FLAG_END_OF_LINE | common::Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS})
            fuzz::Read([&] { ReadTokens(text, flags); });
    });
    return 0;
}
