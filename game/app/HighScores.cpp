/*
 * Keeps ranked score lists in memory, one for each pair of titleset and level, and moves them to
 * and from a little-endian binary file. The first call of Instance sizes the lists from the game
 * constants and reads the file, so LoadConstants has to run before it. Lookups and insertions
 * reach their list through TableIndex, which rejects a pair outside the tables. AddEntry changes
 * memory only, so the caller has to call Save to put a new entry on disk.
 */
#include "game/app/HighScores.hpp"

#include <ctime>

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "game/app/BinaryFields.hpp"
#include "game/app/DataLog.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/Paths.hpp"
#include "game/app/SafeFileWrite.hpp"

namespace {

const wchar_t* const SOURCE = L"HighScores";

const char MAGIC[2] = {'H', '2'};
// Time, score and the count byte of an empty name.
const std::uint32_t MIN_ENTRY_BYTES = 8 + 4 + 1;

// The order of the reads is the file format and has to match the writes in SaveToFile: time,
// score, name.
HIGH_SCORE_ENTRY ReadEntry(common::Stream& stream)
{
    HIGH_SCORE_ENTRY entry;
    entry.Time = MustReadLittleEndian<std::uint64_t>(stream);
    entry.Score = MustReadLittleEndian<std::uint32_t>(stream);
    entry.Name = stream.ReadWideString();
    return entry;
}

} // namespace

HighScores& HighScores::Instance()
{
    static HighScores instance;
    return instance;
}

HighScores::HighScores() : m_Path(g_Paths.GetSharedFile(HighScoresFileName))
{
    ClearTables();
    // A missing file is logged as plain data, not as an error, and leaves the tables empty. A
    // folder of that name is passed over. After a failed load the tables are cleared again,
    // because the entries read before the failure are still in them.
    const DWORD attributes = GetFileAttributesW(m_Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        LogData(L"High scores file not found \"" + m_Path + L"\".");
    else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !LoadFromFile(m_Path))
        ClearTables();
}

void HighScores::ClearTables()
{
    // The lists lie in one flat vector: 6 titlesets of 10 levels make 60 empty lists.
    m_Tables.assign(static_cast<std::size_t>(TitlesetCount) * LevelCount, {});
}

std::size_t HighScores::TableIndex(std::uint32_t titleset, std::uint32_t level) const
{
    // With 10 levels, titleset 2 and level 3 give index 23. The level needs its own check, since
    // level 12 of titleset 0 would otherwise land on level 2 of titleset 1.
    const std::size_t index = static_cast<std::size_t>(LevelCount) * titleset + level;
    if (titleset >= TitlesetCount || level >= LevelCount || index >= m_Tables.size())
        throw common::Error((common::Formatter(L"No high score table for titleset #, level #.") % titleset % level).str(),
                            SOURCE, __LINE__);
    return index;
}

std::vector<HIGH_SCORE_ENTRY>& HighScores::Table(std::uint32_t titleset, std::uint32_t level)
{
    return m_Tables[TableIndex(titleset, level)];
}

const std::vector<HIGH_SCORE_ENTRY>& HighScores::Table(std::uint32_t titleset, std::uint32_t level) const
{
    return m_Tables[TableIndex(titleset, level)];
}

bool HighScores::LoadFromFile(const std::wstring& path)
{
    try {
        LogData((common::Formatter(L"Loading high scores from \"#\"") % path).str());
        common::FileStream file(path, common::FileStream::MODE_READ, true);
        MustReadMagic(file, MAGIC);
        const std::uint32_t tableCount = MustReadLittleEndian<std::uint32_t>(file);
        // The lists are stored in index order without their titleset or level, so a different
        // number of them could not be matched to the tables.
        if (tableCount != m_Tables.size())
            throw common::Error(L"High scores saved for different titleset or level count.", SOURCE, __LINE__);
        // Entries are appended, so the tables have to be empty before a load.
        for (auto& table : m_Tables) {
            // With 30 bytes left, 30 / 13 leaves room for 2 entries at most, and a count of 3
            // throws.
            const std::uint32_t count = MustReadLittleEndian<std::uint32_t>(file);
            // A damaged count must not make us read, or reserve, past the file.
            if (count > (file.GetSize() - file.GetPos()) / MIN_ENTRY_BYTES)
                throw common::Error((common::Formatter(L"Entry count # exceeds the rest of the file.") % count).str(),
                                    SOURCE, __LINE__);
            for (std::uint32_t i = 0; i < count; i++)
                table.push_back(ReadEntry(file));
        }
        return true;
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"Cannot load high scores from \"#\".") % path).str(), SOURCE, __LINE__);
        LogError(e);
        return false;
    }
}

void HighScores::Save() const
{
    SaveToFile(m_Path);
}

void HighScores::SaveToFile(const std::wstring& path) const
{
    try {
        LogData((common::Formatter(L"Saving high scores to \"#\"") % path).str());
        // The layout is the magic, the table count, then for each table its entry count and
        // entries. A change here needs the same change in LoadFromFile and ReadEntry.
        SaveFileSafely(path, [this](common::Stream& stream) {
            stream.Write(MAGIC, 2);
            WriteLittleEndian(stream, static_cast<std::uint32_t>(m_Tables.size()));
            for (const auto& table : m_Tables) {
                WriteLittleEndian(stream, static_cast<std::uint32_t>(table.size()));
                for (const HIGH_SCORE_ENTRY& entry : table) {
                    WriteLittleEndian(stream, entry.Time);
                    WriteLittleEndian(stream, entry.Score);
                    stream.WriteWideString(entry.Name);
                }
            }
        });
    } catch (const common::Error& e) {
        LogDataError((common::Formatter(L"Cannot high scores to \"#\".") % path).str(), e);
    }
}

std::uint32_t HighScores::GetEntryCount(std::uint32_t titleset, std::uint32_t level) const
{
    return static_cast<std::uint32_t>(Table(titleset, level).size());
}

const HIGH_SCORE_ENTRY& HighScores::GetEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t index) const
{
    const auto& table = Table(titleset, level);
    if (index >= table.size())
        throw common::Error(
            (common::Formatter(L"No high score entry # for titleset #, level #.") % index % titleset % level).str(),
            SOURCE, __LINE__);
    // The reference points into the table, so a later AddEntry to the same table can make it
    // invalid.
    return table[index];
}

bool HighScores::AddEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t score, const std::wstring& name,
                          std::uint32_t& place)
{
    return AddEntry(titleset, level, score, name, static_cast<std::uint64_t>(std::time(nullptr)), place);
}

bool HighScores::AddEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t score, const std::wstring& name,
                          std::uint64_t seconds, std::uint32_t& place)
{
    // With room for no entry at all nothing enters.
    if (MaxHighScoreCount == 0)
        return false;
    auto& table = Table(titleset, level);
    // A full table refuses a score that only equals its last one. Calling back() relies on the
    // zero check above, which ensures that a full table has an entry.
    if (table.size() >= MaxHighScoreCount && score <= table.back().Score)
        return false;
    // Stepping past equal scores ranks the earlier entry higher: in 90, 70, 70, 50 a new 70 gets
    // place 3. This needs the list in descending order.
    std::uint32_t at = 0;
    while (at < table.size() && table[at].Score >= score)
        at++;
    table.insert(table.begin() + at, HIGH_SCORE_ENTRY{seconds * 1000, score, name});
    // Inserting into a full table makes it one too long, and the cut drops the lowest entry.
    if (table.size() > MaxHighScoreCount)
        table.resize(MaxHighScoreCount);
    place = at;
    return true;
}
