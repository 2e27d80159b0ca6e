// Feeds the target every kept input of its folders, the seeds and the inputs
// that once made it fail, without libFuzzer: each must read without a fault.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> KeptInputs()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {TIDEWICK_FUZZ_SEEDS, TIDEWICK_FUZZ_CORPUS}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplay, EveryKeptInputReadsWithoutFault)
{
    const std::vector<std::filesystem::path> files = KeptInputs();
    ASSERT_FALSE(files.empty()) << TIDEWICK_FUZZ_SEEDS;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

} // namespace
