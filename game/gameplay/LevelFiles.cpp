/*
 * Builds the paths of a level's files from numbers that start at 0, adding 1 because the names
 * count from 1. Titleset 0 with level 4 gives "Titleset1\Level05.dat" and "Titleset1\Level05.map";
 * only the level number is padded to two digits.
 */
#include "game/gameplay/LevelFiles.hpp"

#include "Common/Strings.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"

namespace {

std::wstring TitlesetFolder(std::uint32_t titleset)
{
    return L"Titleset" + common::UIntToText(titleset + 1);
}

std::wstring LevelBaseName(std::uint32_t titleset, std::uint32_t level)
{
    return TitlesetFolder(titleset) + L"\\Level" + common::ToStringTwoDigits(level + 1);
}

} // namespace

std::wstring GetTitlesetFileName(std::uint32_t titleset)
{
    return TitlesetFolder(titleset) + L"\\Titleset.dat";
}

std::wstring GameplayScreen_pimpl::GetLevelFileName(std::uint32_t titleset, std::uint32_t level)
{
    return LevelBaseName(titleset, level) + L".dat";
}

std::wstring GameplayScreen_pimpl::GetMapFileName(std::uint32_t titleset, std::uint32_t level)
{
    return LevelBaseName(titleset, level) + L".map";
}
