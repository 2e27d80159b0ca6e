// Inflating through the decompression stream against zlib's one-call
// uncompress of the same data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <zlib.h>

#include "Common/MemoryStream.hpp"
#include "Common/ZlibDecompressionStream.hpp"

namespace {

// Compares two ways of inflating the same 32 MB sample: in 64 KB reads through the project's
// stream, and in one zlib call. GetSample() builds and compresses the text on first use, and both
// benchmarks then share it read-only. Each checks that the full length came out, and each reports
// inflated bytes, so the rates are comparable.
constexpr std::size_t DATA_SIZE = 32 * 1024 * 1024;
constexpr std::uint32_t BLOCK_SIZE = 64 * 1024;

struct SAMPLE {
    std::vector<unsigned char> Data;
    std::vector<unsigned char> Compressed;
};

// Pseudo-random words and numbers: compressible, but not trivially.
const SAMPLE& GetSample()
{
    static const SAMPLE sample = [] {
        static const char* const words[] = {"tide",  "wick",   "harbour", "lantern", "shell", "reef",
                                            "gull",  "anchor", "kelp",    "current", "sand",  "pearl",
                                            "crab",  "lagoon", "surf",    "driftwood"};
        SAMPLE s;
        s.Data.reserve(DATA_SIZE);
        // The shifts and xors below would keep a zero state at zero for ever, so the seed must not
        // be 0.
        std::uint32_t seed = 2463534242u;
        while (s.Data.size() < DATA_SIZE) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            for (const char* c = words[seed % 16]; *c != 0; ++c)
                s.Data.push_back(static_cast<unsigned char>(*c));
            // Bits 4 and 5 decide, so about one word in four gets a number, independently of the
            // low four bits that chose the word. Digits come out lowest first: 120 is written as
            // 021, and 0 writes nothing.
            if ((seed >> 4) % 4 == 0) {
                for (std::uint32_t n = (seed >> 8) % 10000; n != 0; n /= 10)
                    s.Data.push_back(static_cast<unsigned char>('0' + n % 10));
            }
            s.Data.push_back((seed >> 20) % 9 == 0 ? '\n' : ' ');
        }
        // The last round can overshoot by up to 13 bytes (nine letters, four digits and a
        // separator, begun one byte short), so the text is cut to the exact size.
        s.Data.resize(DATA_SIZE);
        // The size goes in as the capacity, here zlib's worst case, and comes back as the length
        // written, to which the buffer is then trimmed.
        uLongf size = compressBound(DATA_SIZE);
        s.Compressed.resize(size);
        compress(s.Compressed.data(), &size, s.Data.data(), DATA_SIZE);
        s.Compressed.resize(size);
        return s;
    }();
    return sample;
}

void BM_ZlibDecompressionStream(benchmark::State& state)
{
    const SAMPLE& sample = GetSample();
    std::vector<unsigned char> block(BLOCK_SIZE);
    for (auto _ : state) {
        common::MemoryStream source(static_cast<std::uint32_t>(sample.Compressed.size()),
                                    const_cast<unsigned char*>(sample.Compressed.data()));
        common::ZlibDecompressionStream stream(&source);
        std::size_t total = 0;
        for (;;) {
            const std::uint32_t got = stream.Read(block.data(), BLOCK_SIZE);
            total += got;
            // A short read is taken as the end. As 32 MB is exactly 512 full blocks, it takes one
            // more read, returning 0, to leave the loop.
            if (got < BLOCK_SIZE)
                break;
        }
        benchmark::DoNotOptimize(block.data());
        if (total != DATA_SIZE)
            state.SkipWithError("wrong size");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DATA_SIZE));
    state.counters["ratio"] = static_cast<double>(DATA_SIZE) / static_cast<double>(sample.Compressed.size());
}
BENCHMARK(BM_ZlibDecompressionStream)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state)
{
    const SAMPLE& sample = GetSample();
    std::vector<unsigned char> out(DATA_SIZE);
    for (auto _ : state) {
        // Reset in each pass, because uncompress overwrites the capacity with the length produced.
        // That length is compared too, since Z_OK alone would also accept shorter data.
        uLongf size = DATA_SIZE;
        if (uncompress(out.data(), &size, sample.Compressed.data(), static_cast<uLong>(sample.Compressed.size())) !=
                Z_OK ||
            size != DATA_SIZE)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DATA_SIZE));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

} // namespace
