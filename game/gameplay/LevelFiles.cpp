#include "game/gameplay/LevelFiles.hpp"

#include "Common/Strings.hpp"

namespace {

std::wstring LevelBaseName(std::uint32_t titleset, std::uint32_t level)
{
    return L"Titleset" + common::UIntToText(titleset + 1) + L"\\Level" + common::ToStringTwoDigits(level + 1);
}

} // namespace

std::wstring GetTitlesetFileName(std::uint32_t titleset)
{
    return L"Titleset" + common::UIntToText(titleset + 1) + L"\\Titleset.dat";
}

std::wstring GetLevelFileName(std::uint32_t titleset, std::uint32_t level)
{
    return LevelBaseName(titleset, level) + L".dat";
}

std::wstring GetMapFileName(std::uint32_t titleset, std::uint32_t level)
{
    return LevelBaseName(titleset, level) + L".map";
}
