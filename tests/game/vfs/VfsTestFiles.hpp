// Folders and files for the VFS and packer tests: a fresh folder per test below
// TIDEWICK_TEST_TMP and a sample game-data folder with every kind of file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/ErrorMessages.hpp"

namespace vfstest {

namespace fs = std::filesystem;

// Lays out input files on disk for the tests and reads results back as plain byte strings.
// MakeTestFolder gives the running test an emptied directory named after its suite and test, and
// MakeSampleFolder fills it from SampleFiles and returns the same list, so a test can compare
// against the names, bytes and compression flags it holds. Contents come from fixed seeds and
// counts and are therefore equal on every run. The folder stays on disk after the test, where its
// files can be inspected until the next run clears it.
inline fs::path MakeTestFolder()
{
    const char* root = std::getenv("TIDEWICK_TEST_TMP");
    const fs::path base = root != nullptr ? fs::path(root) : fs::temp_directory_path() / "tidewick-vfs";
    // Null outside a running test, so the folder has to be requested from a test body or its
    // fixture, not from static or suite-wide setup.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests carry slashes: "Packs/Vfs.Reads/0" becomes "Packs_Vfs.Reads_0", one
    // folder instead of nested ones.
    for (char& ch : name) {
        if (ch == '/')
            ch = '_';
    }
    const fs::path folder = base / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The assertion leaves only this function, which must return void for it; the caller runs on
    // with the test marked as failed.
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty string, the same result as an empty file.
inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UTF-16LE bytes of ASCII and Latin-1 text.
inline std::string Utf16Bytes(const std::wstring& text)
{
    std::string bytes;
    // Low byte first, so U+00E9 becomes E9 00. Bits above the sixteenth are dropped; no surrogate
    // pairs are made.
    for (const wchar_t ch : text) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
    }
    return bytes;
}

inline std::string RandomBytes(std::size_t count, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so the bytes agree across
    // platforms.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& ch : bytes)
        ch = static_cast<char>(random() & 0xFF);
    return bytes;
}

inline std::string RepeatedText(const std::string& line, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += line + std::to_string(i % 10) + "\r\n";
    return text;
}

struct SAMPLE_FILE {
    // Name separates folders with backslashes, Path with slashes so that it can be appended to a
    // folder on disk.
    std::wstring Name;
    std::string Path;
    std::string Bytes;
    // What the packer is to do with it.
    bool Compressed;
};

// Text, binary, empty, large compressible, incompressible, a sound that must stay
// stored although it compresses well, nested folders, UTF-16 texts.
inline std::vector<SAMPLE_FILE> SampleFiles()
{
    std::string wave = "RIFF\x24\x17\0\0WAVEfmt ";
    wave += std::string(6000, '\0');
    std::string binary;
    // As 7 is odd, every 256 steps pass through all byte values once; 512 steps give each value,
    // zero included, exactly twice.
    for (int i = 0; i < 512; ++i)
        binary.push_back(static_cast<char>((i * 7) & 0xFF));
    return {
        {L"Readme.txt", "Readme.txt", "Tidewick 2 sample data.\r\n", false},
        {L"Binary.bin", "Binary.bin", binary, true},
        {L"Empty.dat", "Empty.dat", "", false},
        {L"Big.txt", "Big.txt", RepeatedText("The tide comes in and goes out again, line ", 1000), true},
        {L"Random.bin", "Random.bin", RandomBytes(10000, 7), false},
        {L"Sounds\\Splash.WAV", "Sounds/Splash.WAV", wave, false},
        {L"Titleset1\\Sub\\Level01.map", "Titleset1/Sub/Level01.map", RepeatedText("#....#....#", 500), true},
        {L"Text\\Marked.txt", "Text/Marked.txt", "\xFF\xFE" + Utf16Bytes(L"Ahoj \u00E9!\r\n"), false},
        {L"Text\\Plain.txt", "Text/Plain.txt", Utf16Bytes(L"Plain"), false},
    };
}

inline std::vector<SAMPLE_FILE> MakeSampleFolder(const fs::path& folder)
{
    const std::vector<SAMPLE_FILE> files = SampleFiles();
    for (const SAMPLE_FILE& file : files)
        WriteBytes(folder / file.Path, file.Bytes);
    return files;
}

using gametest::ErrorMessages;

} // namespace vfstest
