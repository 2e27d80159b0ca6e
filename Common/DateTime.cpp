/*
 * Converts a millisecond stamp to local calendar fields and renders such fields by a letter
 * pattern. A failed conversion is carried in the fields themselves and a name index out of range
 * yields an error word, so formatting such a date still produces text. FormatDateTime uses Digits
 * for numbers and the name tables for words, and gets a weekday that is not set from JulianDay.
 */
#include "Common/DateTime.hpp"

#include <ctime>

namespace common {

namespace {

// [case form: lower, capitalised, upper][index]
const wchar_t* const g_WeekdayShort[3][7] = {
    {L"ndz", L"pn", L"wt", L"śr", L"czw", L"pt", L"sob"},
    {L"Ndz", L"Pn", L"Wt", L"Śr", L"Czw", L"Pt", L"Sob"},
    {L"NDZ", L"PN", L"WT", L"ŚR", L"CZW", L"PT", L"SOB"},
};

const wchar_t* const g_WeekdayFull[3][7] = {
    {L"niedziela", L"poniedziałek", L"wtorek", L"środa", L"czwartek", L"piątek", L"sobota"},
    {L"Niedziela", L"Poniedziałek", L"Wtorek", L"Środa", L"Czwartek", L"Piątek", L"Sobota"},
    {L"NIEDZIELA", L"PONIEDZIAŁEK", L"WTOREK", L"ŚRODA", L"CZWARTEK", L"PIĄTEK", L"SOBOTA"},
};

const wchar_t* const g_MonthShort[3][12] = {
    {L"sty", L"lut", L"mar", L"kwi", L"maj", L"cze", L"lip", L"sie", L"wrz", L"paz", L"lis", L"gru"},
    {L"Sty", L"Lut", L"Mar", L"Kwi", L"Maj", L"Cze", L"Lip", L"Sie", L"Wrz", L"Paz", L"Lis", L"Gru"},
    {L"STY", L"LUT", L"MAR", L"KWI", L"MAJ", L"CZE", L"LIP", L"SIE", L"WRZ", L"PAZ", L"LIS", L"GRU"},
};

const wchar_t* const g_MonthFull[3][12] = {
    {L"styczeń", L"luty", L"marzec", L"kwiecień", L"maj", L"czerwiec", L"lipiec", L"sierpień", L"wrzesień",
     L"październik", L"listopad", L"grudzień"},
    {L"Styczeń", L"Luty", L"Marzec", L"Kwiecień", L"Maj", L"Czerwiec", L"Lipiec", L"Sierpień", L"Wrzesień",
     L"Październik", L"Listopad", L"Grudzień"},
    {L"STYCZEŃ", L"LUTY", L"MARZEC", L"KWIECIEŃ", L"MAJ", L"CZERWIEC", L"LIPIEC", L"SIERPIEŃ", L"WRZESIEŃ",
     L"PAŹDZIERNIK", L"LISTOPAD", L"GRUDZIEŃ"},
};

const wchar_t* const g_ErrorShort[3] = {L"err", L"Err", L"ERR"};
const wchar_t* const g_ErrorFull[3] = {L"błąd", L"Błąd", L"BŁĄD"};

// The result is the first index of the name tables, so their rows must stay in the order lower,
// capitalised, upper.
int CaseForm(unsigned flags)
{
    if (flags & DATE_NAME_UPPER)
        return 2;
    return (flags & DATE_NAME_CAPITAL) ? 1 : 0;
}

// N is deduced from the tables, which ties the range check to their size: a weekday of 7 or -1
// gives the error word.
template <int N>
const wchar_t* PickName(const wchar_t* const (&shortNames)[3][N], const wchar_t* const (&fullNames)[3][N],
                        int index, unsigned flags)
{
    const int form = CaseForm(flags);
    const bool full = (flags & DATE_NAME_FULL) != 0;
    if (index < 0 || index >= N)
        return full ? g_ErrorFull[form] : g_ErrorShort[form];
    return full ? fullNames[form][index] : shortNames[form][index];
}

// Decimal digits, left-padded with zeros to the width; a minus sign stands before
// the zeros.
std::wstring Digits(long long value, std::size_t width)
{
    // The width does not count the sign: -5 at width 3 becomes -005.
    const bool negative = value < 0;
    std::wstring digits = std::to_wstring(negative ? -value : value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), L'0');
    return negative ? L"-" + digits : digits;
}

// A name suffix after N, n, W or w: l, f or u for lower, capitalised or upper case.
bool NameSuffix(wchar_t suffix, unsigned& caseFlags)
{
    switch (suffix) {
    case L'l': caseFlags = 0; return true;
    case L'f': caseFlags = DATE_NAME_CAPITAL; return true;
    case L'u': caseFlags = DATE_NAME_UPPER; return true;
    default: return false;
    }
}

} // namespace

DATE_TIME TimeStampToDateTime(std::int64_t stamp)
{
    std::int64_t seconds = stamp / 1000;
    // A negative stamp needs its own test because division truncates towards zero: -500 / 1000 is
    // 0 and would pass as the start of 1970.
    if (stamp < 0 || seconds >= 2147483647)
        seconds = -1;
    std::tm tm;
    const std::time_t t = static_cast<std::time_t>(seconds);
    // The failed conversion of the range check leaves every field at -1.
    if (seconds < 0 || localtime_r(&t, &tm) == nullptr) {
        tm = {};
        tm.tm_sec = tm.tm_min = tm.tm_hour = tm.tm_mday = tm.tm_mon = tm.tm_year = tm.tm_wday = -1;
    }
    DATE_TIME dt;
    // Taken from the stamp, as tm holds whole seconds only: a stamp of 1500 gives second 1 and
    // millisecond 500.
    dt.millisecond = static_cast<std::uint16_t>(stamp % 86400000 % 1000);
    // After a failed conversion the -1 becomes 65535 in the unsigned 16-bit fields, while month
    // and weekday keep -1.
    dt.second = static_cast<std::uint16_t>(tm.tm_sec);
    dt.minute = static_cast<std::uint16_t>(tm.tm_min);
    dt.hour = static_cast<std::uint16_t>(tm.tm_hour);
    dt.day = static_cast<std::uint16_t>(tm.tm_mday);
    dt.month = tm.tm_mon;
    dt.year = tm.tm_year + 1900;
    dt.weekday = tm.tm_wday;
    return dt;
}

const wchar_t* GetWeekdayName(int index, unsigned flags)
{
    return PickName(g_WeekdayShort, g_WeekdayFull, index, flags);
}

const wchar_t* GetMonthName(int index, unsigned flags)
{
    return PickName(g_MonthShort, g_MonthFull, index, flags);
}

// Counts years from March, so that the leap day falls at the end: January and February become
// months 10 and 11 of the year before. The terms add the days of the years within the century, of
// the months and of the centuries. For 1 January 1970, m is 10 and y is 6769, giving 25202 + 306 +
// 2447124 + 1 - 32046 = 2440587; adding 2 and taking the remainder by 7 gives 4, Thursday.
int JulianDay(int month, int day, int year)
{
    int m, y;
    if (month < 2) {
        m = month + 10;
        y = year + 4799;
    } else {
        m = month - 2;
        y = year + 4800;
    }
    return ((y % 100) * 1461) / 4 + (153 * m + 2) / 5 + ((y / 100) * 146097) / 4 + day - 32046;
}

void FormatDateTime(std::wstring& out, DATE_TIME& dt, const std::wstring& pattern)
{
    // The pattern must not be the same string as out, which is emptied before the pattern is read.
    out.clear();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // At the end of the pattern this is zero, which matches no name suffix.
        const wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
        switch (c) {
        case L'D': out += Digits(dt.day, 2); break;
        case L'd': out += Digits(dt.day, 1); break;
        case L'H': out += Digits(dt.hour, 2); break;
        case L'h': out += Digits(dt.hour, 1); break;
        case L'M': out += Digits(dt.minute, 2); break;
        case L'm': out += Digits(dt.minute, 1); break;
        case L'S': out += Digits(dt.second, 2); break;
        case L's': out += Digits(dt.second, 1); break;
        case L'I': out += Digits(dt.millisecond, 3); break;
        case L'i': out += Digits(dt.millisecond, 1); break;
        case L'Y': out += Digits(dt.year, 4); break;
        // 1999 gives 99 and 2005 gives 05; a year up to 99 is used whole.
        case L'y': out += Digits(dt.year > 99 ? dt.year % 100 : dt.year, 2); break;
        case L'N':
        case L'n':
        case L'W':
        case L'w': {
            const bool month = c == L'N' || c == L'n';
            const unsigned full = (c == L'N' || c == L'W') ? DATE_NAME_FULL : 0;
            // The stored result replaces the 7, so later weekday letters reuse it. This relies on
            // day, month and year being valid.
            if (!month && dt.weekday == 7)
                dt.weekday = (JulianDay(dt.month, dt.day, dt.year) + 2) % 7;
            unsigned caseFlags = 0;
            if (NameSuffix(next, caseFlags)) {
                out += month ? GetMonthName(dt.month, full | caseFlags) : GetWeekdayName(dt.weekday, full | caseFlags);
                // Skips the suffix, which would otherwise be copied as text: Nf gives the full
                // capitalised month name alone.
                ++i;
            } else if (month) {
                // The stored month starts at 0, so March (2) gives 03 for N and 3 for n.
                out += Digits(dt.month + 1LL, full ? 2 : 1);
            } else {
                out += Digits(dt.weekday == 0 ? 7 : dt.weekday, 1);
            }
            break;
        }
        // There is no escape, so a pattern letter cannot appear as plain text.
        default: out += c; break;
        }
    }
}

} // namespace common
