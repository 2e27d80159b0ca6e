// Streams that record what goes through them, and error and byte helpers for
// the tests of the stream and file modules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/Stream.hpp"

namespace streamtest {

// Gives its bytes in order; records the byte count of every Read.
class Source : public common::Stream {
public:
    explicit Source(std::string bytes) : m_Bytes(std::move(bytes)) {}

    std::uint32_t Read(void* data, std::uint32_t bytes) override
    {
        m_Asked.push_back(bytes);
        const std::size_t n = std::min<std::size_t>(bytes, m_Bytes.size() - m_Pos);
        std::memcpy(data, m_Bytes.data() + m_Pos, n);
        m_Pos += n;
        return static_cast<std::uint32_t>(n);
    }
    bool End() override { return m_Pos == m_Bytes.size(); }

    const std::vector<std::uint32_t>& Asked() const { return m_Asked; }
    std::size_t Pos() const { return m_Pos; }

private:
    std::string m_Bytes;
    std::size_t m_Pos = 0;
    std::vector<std::uint32_t> m_Asked;
};

// Keeps every Write as one block; throws instead once failing is set.
class Sink : public common::Stream {
public:
    void Write(const void* data, std::uint32_t bytes) override
    {
        if (failing)
            throw common::Error(L"Sink is full.", L"", 0);
        writes.emplace_back(static_cast<const char*>(data), bytes);
    }
    void Flush() override { ++flushes; }

    std::string All() const
    {
        std::string all;
        for (const std::string& w : writes)
            all += w;
        return all;
    }

    std::vector<std::string> writes;
    int flushes = 0;
    bool failing = false;
};

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// The error that f throws; a failure when it throws none.
template <class ERROR = common::Error, class F>
ERROR ErrorOf(F f)
{
    try {
        f();
    } catch (const ERROR& e) {
        return e;
    }
    ADD_FAILURE() << "no error was thrown";
    return ERROR(L"", L"", 0);
}

// A line "[source,line] message" with any line number.
inline void ExpectLine(const std::wstring& line, const std::wstring& source, const std::wstring& message)
{
    const std::wstring head = L"[" + source + L",";
    const std::size_t close = line.find(L"] ");
    ASSERT_NE(close, std::wstring::npos) << testing::PrintToString(line);
    EXPECT_EQ(line.substr(0, head.size()), head) << testing::PrintToString(line);
    EXPECT_GT(std::stoi(line.substr(head.size(), close - head.size())), 0);
    EXPECT_EQ(line.substr(close + 2), message);
}

// An error of one line from the given source.
inline void ExpectError(const common::Error& e, const std::wstring& source, const std::wstring& message)
{
    ASSERT_EQ(e.GetLines().size(), 1u) << testing::PrintToString(e.GetText(L"", L" | "));
    ExpectLine(e.GetLines()[0], source, message);
}

// A Win32Error holds the system's line first, then ours.
inline void ExpectWin32(const common::Error& e, DWORD code, const std::wstring& message)
{
    ASSERT_EQ(e.GetLines().size(), 2u) << testing::PrintToString(e.GetText(L"", L" | "));
    const std::wstring kind = L"(Win32Error," + std::to_wstring(code) + L") ";
    EXPECT_EQ(e.GetLines()[0].substr(0, kind.size()), kind);
    ExpectLine(e.GetLines()[1], L"Files", message);
}

// A fresh folder of its own for the running test under TIDEWICK_TEST_TMP.
inline std::filesystem::path TestFolder()
{
    const char* root = std::getenv("TIDEWICK_TEST_TMP");
    EXPECT_NE(root, nullptr);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(root != nullptr ? root : "tmp") /
                                   (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void PutFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the test's own and one file in it.
struct FileFixture : testing::Test {
    std::filesystem::path folder = TestFolder();
    std::filesystem::path path = folder / "file.bin";
    std::wstring name = path.wstring();

    void Put(const std::string& bytes) const { PutFile(path, bytes); }
    std::string Contents() const { return FileBytes(path); }
};

} // namespace streamtest
