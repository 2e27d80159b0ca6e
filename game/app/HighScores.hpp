// The best scores of every level of every titleset, kept in memory and stored
// in one file in the all-users folder, written whole after each new entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HIGH_SCORE_ENTRY {
    // Milliseconds since 1970-01-01 00:00 UTC, always whole seconds.
    std::uint64_t Time = 0;
    std::uint32_t Score = 0;
    std::wstring Name;
};

class HighScores {
public:
    // Made, and the file loaded, on the first call.
    static HighScores& Instance();

    // Empty tables for the game constants, then the file when there is one; a
    // file that does not load leaves them all empty.
    HighScores();

    // Gives false, with the error logged, when the file does not load whole;
    // the tables may then hold part of it.
    bool LoadFromFile(const std::wstring& path);
    void Save() const;
    // Replaces the file only when the whole of it is written; a failure is
    // logged and leaves the old file as it was.
    void SaveToFile(const std::wstring& path) const;

    // These and AddEntry throw for a titleset or level outside the tables.
    std::uint32_t GetEntryCount(std::uint32_t titleset, std::uint32_t level) const;
    // Best first; an index from GetEntryCount on throws.
    const HIGH_SCORE_ENTRY& GetEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t index) const;

    // True when the score enters the table, with its place from 0; stamped with
    // the current calendar time.
    bool AddEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t score, const std::wstring& name,
                  std::uint32_t& place);
    // The same with the time given in whole seconds since 1970 (UTC).
    bool AddEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t score, const std::wstring& name,
                  std::uint64_t seconds, std::uint32_t& place);

private:
    std::wstring m_Path;
    std::vector<std::vector<HIGH_SCORE_ENTRY>> m_Tables;

    void ClearTables();
    // A titleset or level outside the tables throws.
    std::size_t TableIndex(std::uint32_t titleset, std::uint32_t level) const;
    std::vector<HIGH_SCORE_ENTRY>& Table(std::uint32_t titleset, std::uint32_t level);
    const std::vector<HIGH_SCORE_ENTRY>& Table(std::uint32_t titleset, std::uint32_t level) const;
};
