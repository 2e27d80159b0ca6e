// Calendar dates from millisecond time stamps, and their text by a pattern of
// letters with Polish month and weekday names.
#pragma once

#include <cstdint>
#include <string>

namespace common {

struct DATE_TIME {
    std::uint16_t millisecond;  // 0-999
    std::uint16_t second;       // 0-59
    std::uint16_t minute;       // 0-59
    std::uint16_t hour;         // 0-23
    std::uint16_t day;          // 1-31
    int month;                  // 0-11, 0 = January
    int year;                   // full year
    int weekday;                // 0 = Sunday ... 6 = Saturday; 7 = not set
};

// Name flags: full name (clear: short form), capitalised, upper case (wins over
// capitalised); neither case flag gives lower case.
const unsigned DATE_NAME_FULL = 0x1;
const unsigned DATE_NAME_CAPITAL = 0x10;
const unsigned DATE_NAME_UPPER = 0x20;

// stamp: milliseconds since 1970-01-01 00:00:00 UTC, shown in local time. A stamp
// before 1970 or from 2038 on gives every calendar field -1 (year 1899), as the
// conversion fails there.
DATE_TIME TimeStampToDateTime(std::int64_t stamp);

// The stored names, index 0 = Sunday / January; an index outside the table gives
// "err" or "błąd" in the requested case.
const wchar_t* GetWeekdayName(int index, unsigned flags);
const wchar_t* GetMonthName(int index, unsigned flags);

// Day number of a date (month 0-11): one less than the Julian Day Number, so that
// (JulianDay + 2) mod 7 is the weekday with 0 = Sunday.
int JulianDay(int month, int day, int year);

// Writes dt by the pattern: D/d day, H/h hour, M/m minute, S/s second, I/i
// millisecond (capital: leading zeros), Y year (four digits), y year (two digits),
// N/n month number or, followed by l, f or u, the full/short name in lower,
// capitalised or upper case, W/w the weekday the same way (number 1 = Monday to
// 7 = Sunday). Other characters are copied. A weekday of 7 is computed and stored
// into dt before any W or w.
void FormatDateTime(std::wstring& out, DATE_TIME& dt, const std::wstring& pattern);

} // namespace common
