// One player's progress: the furthest titleset and level reached and one flag
// per level (its artifact collected), stored in "Profiles\<name>.bin" in the
// all-users folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Profile {
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 16;

    // The name becomes a file name: it must not be empty, longer than
    // MAX_NAME_LENGTH, "." or "..", nor hold a path separator or a control
    // character.
    static bool IsValidName(const std::wstring& name);
    // Throws for a name that IsValidName refuses.
    static void CheckName(const std::wstring& name);
    static std::wstring GetFilePath(const std::wstring& name);

    // Loads the profile's file, or creates it when there is none. Throws for a
    // name that IsValidName refuses and for a file that does not load.
    explicit Profile(const std::wstring& name);

    // No progress and no flags, sized for the game constants.
    void Reset();
    // Throws on any failure; the profile may then hold part of the file.
    void Load(const std::wstring& path);
    // Replaces the file only when the whole of it is written; a failure is
    // logged and leaves the old file as it was.
    void Save(const std::wstring& path) const;
    void SaveCurrent() const;

    const std::wstring& GetName() const { return m_Name; }
    // The first level not yet unlocked beyond; after the last level of the last
    // titleset the titleset is TitlesetCount. A loaded file may hold anything.
    std::uint32_t GetFurthestTitleset() const { return m_FurthestTitleset; }
    std::uint32_t GetFurthestLevel() const { return m_FurthestLevel; }

    // A titleset or level outside the game constants changes nothing and reads
    // false, so no level ever takes another's flag.
    void SetLevelFlag(std::uint32_t titleset, std::uint32_t level);
    bool GetLevelFlag(std::uint32_t titleset, std::uint32_t level) const;

    // Raises the furthest position to the level after the one just won.
    void UpdateProgress(std::uint32_t titleset, std::uint32_t level);

private:
    std::wstring m_Name;
    std::vector<bool> m_LevelFlags;
    std::uint32_t m_FurthestTitleset = 0;
    std::uint32_t m_FurthestLevel = 0;

    // The index of the flag, or false outside the game constants.
    bool FlagIndex(std::uint32_t titleset, std::uint32_t level, std::size_t& index) const;
};
