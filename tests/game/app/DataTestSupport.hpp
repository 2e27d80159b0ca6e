// The game constants and the recording logger for the tests of the high scores
// and the profiles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameConstants.hpp"
#include "game/app/Paths.hpp"
#include "tests/game/LogRecorder.hpp"

namespace datatest {

using gametest::LogRecorder;

// Sets the counts the data files are sized by, and restores them.
class Constants {
public:
    Constants(std::uint32_t titlesets, std::uint32_t levels, std::uint32_t maxHighScores)
        : m_Titlesets(TitlesetCount), m_Levels(LevelCount), m_MaxHighScores(MaxHighScoreCount),
          m_FileName(HighScoresFileName)
    {
        Set(titlesets, levels, maxHighScores);
        // Each test its own high-score file in the shared folder.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        HighScoresFileName = L"HighScores." + std::wstring(test.begin(), test.end()) + L".dat";
    }
    ~Constants()
    {
        Set(m_Titlesets, m_Levels, m_MaxHighScores);
        HighScoresFileName = m_FileName;
    }
    Constants(const Constants&) = delete;
    Constants& operator=(const Constants&) = delete;

    static void Set(std::uint32_t titlesets, std::uint32_t levels, std::uint32_t maxHighScores)
    {
        TitlesetCount = titlesets;
        LevelCount = levels;
        MaxHighScoreCount = maxHighScores;
    }

private:
    std::uint32_t m_Titlesets;
    std::uint32_t m_Levels;
    std::uint32_t m_MaxHighScores;
    std::wstring m_FileName;
};

// A name the game builds, as the host's file system reads it.
inline std::filesystem::path HostPath(std::wstring name)
{
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return name;
}

// The all-users folder of the test process, as the host reads it.
inline std::filesystem::path SharedFolder()
{
    return HostPath(g_Paths.GetSharedFolder());
}

// Little-endian bytes of the game's binary files.
inline std::string U32(std::uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; i++)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string U64(std::uint64_t v)
{
    return U32(static_cast<std::uint32_t>(v)) + U32(static_cast<std::uint32_t>(v >> 32));
}

// The count byte, then the text as UTF-16LE.
inline std::string WireString(const std::wstring& text)
{
    std::string s(1, static_cast<char>(text.size()));
    for (wchar_t c : text) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
    }
    return s;
}

} // namespace datatest
