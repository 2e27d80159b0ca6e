// Throughput of the text scanner and of the stream copy path, the two loops
// that every data file goes through at load time, each against its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/MemoryStream.hpp"
#include "Common/Tokenizer.hpp"
#include "Common/VectorStream.hpp"

namespace {

// Config-like text of about the given number of UTF-16 code units: blocks of
// identifiers, numbers in every form, strings with escapes, symbols and both
// kinds of comment.
std::wstring MakeDataText(std::size_t codeUnits)
{
    std::wstring text;
    text.reserve(codeUnits + 512);
    for (unsigned i = 0; text.size() < codeUnits; ++i) {
        const std::wstring n = std::to_wstring(i);
        text += L"// Enemy type " + n + L"\r\n";
        text += L"\"Crab_" + n + L"\"\r\n{\r\n";
        text += L"\tName = \"Blue crab \\\"" + n + L"\\\"\\n\";\r\n";
        text += L"\tSpeed = " + std::to_wstring(i % 97) + L"." + std::to_wstring(i % 13) + L"e-1;\r\n";
        text += L"\tColor = 0xFF" + std::to_wstring(100000 + i % 899999) + L";\r\n";
        text += L"\tHealth = -" + std::to_wstring(i % 1000) + L";\r\n";
        text += L"\t/* spawn position and size */\r\n";
        text += L"\tPosition = { " + std::to_wstring(i % 64) + L", 0.5, -" + std::to_wstring(i % 32) + L".25 };\r\n";
        text += L"\tKey = 'k'; Flags = 017 | 0x4;\r\n";
        text += L"\tMesh = \"Meshes\\\\Crab" + n + L".mesh\";\r\n}\r\n";
    }
    text.resize(codeUnits);
    // Never end inside a token that the cut made unterminated.
    const std::size_t lastBlock = text.rfind(L"}\r\n");
    text.resize(lastBlock + 3);
    return text;
}

void BM_TokenizeDataText(benchmark::State& state)
{
    const std::wstring text = MakeDataText(2 * 1024 * 1024);
    std::size_t tokens = 0;
    for (auto _ : state) {
        common::Tokenizer t(text, 0);
        tokens = 0;
        for (t.Next(); t.GetKind() != common::TOKEN_END_OF_DATA; t.Next())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
    state.counters["tokens"] = static_cast<double>(tokens);
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TokenizeDataText)->Unit(benchmark::kMillisecond);

// The floor of the tokenizer: a plain scanner straight over the text that gives
// the same tokens, texts and start positions for the data text above. It knows
// no line continuations, surrogates or errors, which that text never needs.
class PlainScanner {
public:
    explicit PlainScanner(const std::wstring& text)
        : m_Begin(text.data()), m_At(text.data()), m_End(text.data() + text.size())
    {
    }

    // False at the end of the text.
    bool Next()
    {
        for (;;) {
            SkipBlanks();
            if (m_At == m_End)
                return false;
            if (m_At[0] != L'/' || m_At + 1 == m_End || (m_At[1] != L'/' && m_At[1] != L'*'))
                break;
            SkipComment();
        }
        Start = static_cast<std::uint32_t>(m_At - m_Begin) + 1;
        Row = m_Row;
        Column = static_cast<std::uint32_t>(m_At - m_LineStart) + 1;
        const wchar_t c = *m_At;
        const wchar_t* from = m_At;
        if (IsLetter(c) || c == L'_') {
            while (m_At != m_End && (IsLetter(*m_At) || IsDigit(*m_At) || *m_At == L'_'))
                ++m_At;
            Kind = common::TOKEN_IDENTIFIER;
            Text.assign(from, m_At);
        } else if (IsDigit(c) || c == L'+' || c == L'-') {
            bool isFloat = false;
            for (; m_At != m_End && IsNumberCharacter(*m_At); ++m_At)
                isFloat |= *m_At == L'.' || *m_At == L'e' || *m_At == L'E' || *m_At == L'd' || *m_At == L'D';
            Text.assign(from, m_At);
            const bool hexadecimal = Text.size() >= 2 && Text[0] == L'0' && (Text[1] == L'x' || Text[1] == L'X');
            Kind = isFloat && !hexadecimal ? common::TOKEN_FLOAT : common::TOKEN_INTEGER;
        } else if (c == L'"' || c == L'\'') {
            ++m_At;
            Text.clear();
            for (;;) {
                const wchar_t* plain = m_At;
                while (*m_At != c && *m_At != L'\\')
                    ++m_At;
                Text.append(plain, m_At);
                if (*m_At == c)
                    break;
                Text += Unescape(m_At[1]);
                m_At += 2;
            }
            ++m_At;
            Kind = c == L'"' ? common::TOKEN_STRING : common::TOKEN_CHARACTER;
        } else {
            ++m_At;
            Kind = common::TOKEN_SYMBOL;
            Text.assign(1, c);
        }
        return true;
    }

    common::TOKEN_KIND Kind = common::TOKEN_END_OF_DATA;
    std::wstring Text;
    std::uint32_t Start = 0;
    std::uint32_t Row = 0;
    std::uint32_t Column = 0;

private:
    const wchar_t* m_Begin;
    const wchar_t* m_At;
    const wchar_t* m_End;
    const wchar_t* m_LineStart = m_Begin;
    std::uint32_t m_Row = 1;

    static bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
    static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    static bool IsNumberCharacter(wchar_t c)
    {
        return IsLetter(c) || IsDigit(c) || c == L'+' || c == L'-' || c == L'.';
    }

    void NewLine()
    {
        ++m_Row;
        m_LineStart = m_At + 1;
    }

    void SkipBlanks()
    {
        while (m_At != m_End && (*m_At == L' ' || *m_At == L'\t' || *m_At == L'\r' || *m_At == L'\n')) {
            if (*m_At == L'\n')
                NewLine();
            ++m_At;
        }
    }

    void SkipComment()
    {
        if (m_At[1] == L'/') {
            while (m_At != m_End && *m_At != L'\n')
                ++m_At;
            return;
        }
        m_At += 2;
        while (m_At[0] != L'*' || m_At[1] != L'/') {
            if (*m_At == L'\n')
                NewLine();
            ++m_At;
        }
        m_At += 2;
    }

    static wchar_t Unescape(wchar_t e)
    {
        switch (e) {
        case L'n': return L'\n';
        case L't': return L'\t';
        case L'r': return L'\r';
        default: return e;
        }
    }
};

// The tokenizer and the floor must agree token by token, positions included.
bool SameTokens(const std::wstring& text)
{
    common::Tokenizer t(text, 0);
    PlainScanner floor(text);
    for (;;) {
        t.Next();
        const bool more = floor.Next();
        if (more != (t.GetKind() != common::TOKEN_END_OF_DATA))
            return false;
        if (!more)
            return true;
        if (t.GetKind() != floor.Kind || t.GetString() != floor.Text)
            return false;
        try {
            t.ThrowUnknownError();
        } catch (const common::TokenizerError& error) {
            if (error.GetCharIndex() != floor.Start || error.GetRow() != floor.Row || error.GetColumn() != floor.Column)
                return false;
        }
    }
}

void BM_PlainScannerDataText(benchmark::State& state)
{
    const std::wstring text = MakeDataText(2 * 1024 * 1024);
    std::size_t tokens = 0;
    for (auto _ : state) {
        PlainScanner floor(text);
        tokens = 0;
        while (floor.Next())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_PlainScannerDataText)->Unit(benchmark::kMillisecond);

// The tokenizer and its floor in turn, pass by pass, so that both see the same
// machine; the time shown is the tokenizer's, "ratio" is its total over the
// floor's and "ratio_min" the same for the fastest pass of each.
void BM_TokenizerAgainstPlainScanner(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::wstring text = MakeDataText(2 * 1024 * 1024);
    if (!SameTokens(text)) {
        state.SkipWithError("the tokenizer and the plain scanner disagree");
        return;
    }
    double tokenizerTotal = 0;
    double floorTotal = 0;
    double tokenizerMin = 1e30;
    double floorMin = 1e30;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        PlainScanner floor(text);
        std::size_t floorTokens = 0;
        while (floor.Next())
            ++floorTokens;
        benchmark::DoNotOptimize(floorTokens);
        const Clock::time_point middle = Clock::now();
        common::Tokenizer t(text, 0);
        std::size_t tokens = 0;
        for (t.Next(); t.GetKind() != common::TOKEN_END_OF_DATA; t.Next())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
        const Clock::time_point end = Clock::now();

        const double floorTime = std::chrono::duration<double>(middle - begin).count();
        const double tokenizerTime = std::chrono::duration<double>(end - middle).count();
        floorTotal += floorTime;
        tokenizerTotal += tokenizerTime;
        floorMin = std::min(floorMin, floorTime);
        tokenizerMin = std::min(tokenizerMin, tokenizerTime);
        state.SetIterationTime(tokenizerTime);
    }
    state.counters["floor_ms"] = 1000 * floorTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = tokenizerTotal / floorTotal;
    state.counters["ratio_min"] = tokenizerMin / floorMin;
}
BENCHMARK(BM_TokenizerAgainstPlainScanner)->UseManualTime()->Unit(benchmark::kMillisecond);

const std::uint32_t COPY_BYTES = 32 * 1024 * 1024;

std::vector<unsigned char> MakeBytes()
{
    std::vector<unsigned char> bytes(COPY_BYTES);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 9));
    return bytes;
}

// Unreserved, the vector stream starts at 8 bytes and grows by a quarter, as it
// does when a file is read into memory.
void BM_CopyStreamMemoryToVector(benchmark::State& state)
{
    std::vector<unsigned char> bytes = MakeBytes();
    const bool reserved = state.range(0) != 0;
    for (auto _ : state) {
        common::MemoryStream source(COPY_BYTES, bytes.data());
        common::VectorStream destination;
        if (reserved)
            destination.Reserve(COPY_BYTES);
        common::CopyStream(destination, source);
        benchmark::DoNotOptimize(destination.GetSize());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * COPY_BYTES);
}
BENCHMARK(BM_CopyStreamMemoryToVector)->ArgName("reserved")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: memcpy of the same bytes into a fresh block (page faults included,
// as for the reserved vector stream) and into a block already touched.
void BM_MemcpyToFreshBlock(benchmark::State& state)
{
    std::vector<unsigned char> bytes = MakeBytes();
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> destination(new unsigned char[COPY_BYTES]);
        std::memcpy(destination.get(), bytes.data(), COPY_BYTES);
        benchmark::DoNotOptimize(destination.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * COPY_BYTES);
}
BENCHMARK(BM_MemcpyToFreshBlock)->Unit(benchmark::kMillisecond);

void BM_MemcpyToWarmBlock(benchmark::State& state)
{
    std::vector<unsigned char> bytes = MakeBytes();
    std::vector<unsigned char> destination(COPY_BYTES);
    for (auto _ : state) {
        std::memcpy(destination.data(), bytes.data(), COPY_BYTES);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * COPY_BYTES);
}
BENCHMARK(BM_MemcpyToWarmBlock)->Unit(benchmark::kMillisecond);

} // namespace
