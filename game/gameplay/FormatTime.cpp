/*
 * Splits seconds into minutes and remainder: 125 becomes "2:05".
 */
#include "game/gameplay/FormatTime.hpp"

#include "Common/Strings.hpp"

std::wstring FormatTime(std::uint32_t seconds)
{
    return common::UIntToText(seconds / 60) + L':' + common::ToStringTwoDigits(seconds % 60);
}
