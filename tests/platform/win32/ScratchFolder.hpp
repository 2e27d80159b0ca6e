// A scratch folder per test, with plain host-side file helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace win32test {

// A fresh folder below TIDEWICK_TEST_TMP for the running test, removed after it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* root = std::getenv("TIDEWICK_TEST_TMP");
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        m_Host = std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path().string()) /
                 "win32" / (std::string(test->test_suite_name()) + "." + test->name());
        std::filesystem::remove_all(m_Host);
        std::filesystem::create_directories(m_Host);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_Host); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Host() const { return m_Host; }
    // The Windows form of a name inside the folder: joined with a backslash.
    std::wstring Win(const std::wstring& name = L"") const { return m_Host.wstring() + L"\\" + name; }

private:
    std::filesystem::path m_Host;
};

inline void WriteHostFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace win32test
