/*
 * Keeps one player's progress in memory and in a small binary file: two magic bytes, the furthest
 * titleset and level as 32-bit numbers, then one byte per level flag. Constructing a profile
 * checks the name, sizes the flags with Reset and then loads the file or writes a fresh one.
 * Changes by SetLevelFlag and UpdateProgress stay in memory until a save is asked for. Load passes
 * its errors on, while Save logs them and returns.
 */
#include "game/app/Profile.hpp"

#include <windows.h>

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"
#include "game/app/BinaryFields.hpp"
#include "game/app/DataLog.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/Paths.hpp"
#include "game/app/SafeFileWrite.hpp"

namespace {

const wchar_t* const SOURCE = L"Profile";

const char MAGIC[2] = {'P', 'X'};

// Covers 0x00 to 0x1F and 0x7F to 0x9F; the space at 0x20 and the no-break space at 0xA0 pass.
bool IsControlCharacter(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES, which has all bits set, so the directory bit
    // alone would report it as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool Profile::IsValidName(const std::wstring& name)
{
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name == L"." || name == L"..")
        return false;
    for (const wchar_t c : name) {
        if (c == L'\\' || c == L'/' || IsControlCharacter(c))
            return false;
    }
    return true;
}

void Profile::CheckName(const std::wstring& name)
{
    if (!IsValidName(name))
        throw common::Error((common::Formatter(L"Invalid profile name: \"#\".") % name).str(), SOURCE, __LINE__);
}

std::wstring Profile::GetFilePath(const std::wstring& name)
{
    return g_Paths.GetSharedFile(L"Profiles\\" + name + L".bin");
}

Profile::Profile(const std::wstring& name) : m_Name(name)
{
    CheckName(name);
    // Load reads as many flag bytes as m_LevelFlags holds, so the flags must have their size
    // before it runs.
    Reset();
    const std::wstring path = GetFilePath(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        Load(path);
    else
        Save(path);
}

void Profile::Reset()
{
    m_LevelFlags.assign(static_cast<std::size_t>(TitlesetCount) * LevelCount, false);
    m_FurthestTitleset = 0;
    m_FurthestLevel = 0;
}

void Profile::Load(const std::wstring& path)
{
    try {
        LogData((common::Formatter(L"Loading profile from \"#\"") % path).str());
        common::FileStream file(path, common::FileStream::MODE_READ, true);
        MustReadMagic(file, MAGIC);
        m_FurthestTitleset = MustReadLittleEndian<std::uint32_t>(file);
        m_FurthestLevel = MustReadLittleEndian<std::uint32_t>(file);
        // With 30 flags, for example, the file takes 2 + 4 + 4 + 30 = 40 bytes, and a shorter one
        // fails to load.
        std::vector<unsigned char> bytes(m_LevelFlags.size());
        file.MustRead(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); i++)
            m_LevelFlags[i] = bytes[i] != 0;
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"Cannot load profile from \"#\".") % path).str(), SOURCE, __LINE__);
        throw;
    }
}

void Profile::Save(const std::wstring& path) const
{
    try {
        LogData((common::Formatter(L"Saving profile to \"#\"") % path).str());
        const std::wstring folder = common::GetDirectory(path);
        // A folder that cannot be made shows in the failure to create the file.
        if (!IsDirectory(folder))
            CreateDirectoryW(folder.c_str(), nullptr);
        SaveFileSafely(path, [this](common::Stream& stream) {
            stream.Write(MAGIC, 2);
            WriteLittleEndian(stream, m_FurthestTitleset);
            WriteLittleEndian(stream, m_FurthestLevel);
            // vector<bool> packs its flags and offers no array to write from, so they are copied
            // out as bytes 0 and 1.
            std::vector<unsigned char> bytes(m_LevelFlags.begin(), m_LevelFlags.end());
            stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        });
    } catch (const common::Error& e) {
        LogDataError((common::Formatter(L"Cannot save profile to \"#\".") % path).str(), e);
    }
}

void Profile::SaveCurrent() const
{
    Save(GetFilePath(m_Name));
}

bool Profile::FlagIndex(std::uint32_t titleset, std::uint32_t level, std::size_t& index) const
{
    if (titleset >= TitlesetCount || level >= LevelCount)
        return false;
    // With 10 levels per titleset, titleset 2 and level 3 give 10 * 2 + 3 = 23. Without the range
    // test above, level 13 of titleset 1 would land on the same flag.
    index = static_cast<std::size_t>(LevelCount) * titleset + level;
    return index < m_LevelFlags.size();
}

void Profile::SetLevelFlag(std::uint32_t titleset, std::uint32_t level)
{
    std::size_t index;
    if (FlagIndex(titleset, level, index))
        m_LevelFlags[index] = true;
}

bool Profile::GetLevelFlag(std::uint32_t titleset, std::uint32_t level) const
{
    std::size_t index;
    return FlagIndex(titleset, level, index) && m_LevelFlags[index];
}

void Profile::UpdateProgress(std::uint32_t titleset, std::uint32_t level)
{
    // The last level leads to the first of the next titleset: with 10 levels, winning level 9 of
    // titleset 1 gives titleset 2, level 0.
    std::uint32_t nextTitleset = titleset;
    std::uint32_t nextLevel = level + 1;
    if (level == LevelCount - 1) {
        nextTitleset = titleset + 1;
        nextLevel = 0;
    }
    // The titleset decides and the level only breaks a tie, so replaying an earlier level does not
    // move the position back.
    if (nextTitleset > m_FurthestTitleset || (nextTitleset == m_FurthestTitleset && nextLevel > m_FurthestLevel)) {
        m_FurthestTitleset = nextTitleset;
        m_FurthestLevel = nextLevel;
    }
}
