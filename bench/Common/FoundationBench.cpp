// Throughput of the text scanner and of the stream copy path, the two loops
// that every data file goes through at load time.
#include <benchmark/benchmark.h>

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
