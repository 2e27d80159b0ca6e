// MD5 over 64 MB, at once and through the stream in the 4096-byte blocks of a
// stream copy; and the string hash over archive-like names.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/MD5.hpp"
#include "Common/MemoryStream.hpp"

namespace {

// Times the project's MD5 and string hash on input built before the timed loops. The two MD5
// benchmarks digest the same 64 MB, which Data() generates once and keeps, so their throughputs
// can be compared directly. The string benchmark makes its own names and hashes the whole set in
// each pass. Each result goes to DoNotOptimize, or the compiler could drop the work being
// measured.
constexpr std::uint32_t DATA_SIZE = 64 * 1024 * 1024;

const std::vector<std::uint8_t>& Data()
{
    // Filled on the first call only; later calls return the same buffer.
    static const std::vector<std::uint8_t> data = [] {
        std::vector<std::uint8_t> bytes(DATA_SIZE);
        std::uint32_t state = 1;
        for (std::uint8_t& b : bytes) {
            state = state * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of a generator modulo 2^32 repeat after
            // short periods. The first state is 1015568748, which gives the byte 60.
            b = static_cast<std::uint8_t>(state >> 24);
        }
        return bytes;
    }();
    return data;
}

void BM_MD5_64MB(benchmark::State& state)
{
    const std::vector<std::uint8_t>& data = Data();
    for (auto _ : state) {
        common::MD5_DIGEST digest;
        common::MD5(data.data(), DATA_SIZE, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * DATA_SIZE);
}
BENCHMARK(BM_MD5_64MB)->Unit(benchmark::kMillisecond);

void BM_MD5_64MB_CopyStream(benchmark::State& state)
{
    // A private copy, since Data() is const and the stream is given a writable pointer; it is made
    // outside the timed loop.
    std::vector<std::uint8_t> data = Data();
    for (auto _ : state) {
        // Source and digest are made anew in each pass, so every pass starts at the first byte.
        common::MemoryStream source(DATA_SIZE, data.data());
        common::MD5_Calc calc;
        common::CopyStream(calc, source);
        common::MD5_DIGEST digest;
        calc.Final(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * DATA_SIZE);
}
BENCHMARK(BM_MD5_64MB_CopyStream)->Unit(benchmark::kMillisecond);

void BM_HashString(benchmark::State& state)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back(L"Titleset" + std::to_wstring(i % 7) + L"\\Level" + std::to_wstring(i) + L".map");
    std::size_t characters = 0;
    for (const std::wstring& name : names)
        characters += name.size();
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const std::wstring& name : names)
            sum += common::HashString(name);
        benchmark::DoNotOptimize(sum);
    }
    // Counts two bytes per character, whatever the size of wchar_t: Titleset1\Level8.map has 20
    // characters and counts as 40 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * characters * 2));
}
BENCHMARK(BM_HashString);

} // namespace
