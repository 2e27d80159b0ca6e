/*
 * Checks the conversion of millisecond time stamps to local calendar fields, the day number and
 * weekday calculation, the Polish month and weekday names, and pattern formatting. Months count
 * from 0, and weekdays count from 0 for Sunday. The conversion depends on the time zone of the
 * process, which the fixture resets to UTC before each test; tests of other zones set theirs
 * before converting.
 */
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "Common/DateTime.hpp"

using namespace common;

namespace {

// Local time follows TZ; each test names its zone so results do not depend on the machine.
void SetTimeZone(const char* tz)
{
    // Setting the variable is not enough by itself: tzset makes the C library take up the new
    // zone.
    setenv("TZ", tz, 1);
    tzset();
}

class DateTimeTest : public testing::Test {
protected:
    void SetUp() override { SetTimeZone("UTC"); }
};

// The date is passed by value because formatting may store a computed weekday in it; the test of
// that effect calls FormatDateTime directly. The stale text shows that the output is replaced, not
// appended to.
std::wstring Format(DATE_TIME dt, const std::wstring& pattern)
{
    std::wstring out = L"stale";
    FormatDateTime(out, dt, pattern);
    return out;
}

// 5 March 2008 07:04:09.045, a Wednesday.
const DATE_TIME kMarch5 = {45, 9, 4, 7, 5, 2, 2008, 3};

} // namespace

TEST_F(DateTimeTest, StampZeroInUtcPlusOne)
{
    // In this notation the offset is what must be added to local time to get UTC, so CET-1 is one
    // hour ahead and stamp 0 falls at 01:00.
    SetTimeZone("CET-1");
    const DATE_TIME dt = TimeStampToDateTime(0);
    EXPECT_EQ(dt.year, 1970);
    EXPECT_EQ(dt.month, 0);
    EXPECT_EQ(dt.day, 1);
    EXPECT_EQ(dt.hour, 1);
    EXPECT_EQ(dt.minute, 0);
    EXPECT_EQ(dt.second, 0);
    EXPECT_EQ(dt.millisecond, 0);
    EXPECT_EQ(dt.weekday, 4);
}

TEST_F(DateTimeTest, StampsToLocalCalendar)
{
    struct CASE {
        std::int64_t stamp;
        const char* tz;
        const wchar_t* text;
    };
    // The long zone rule has summer time from the last Sunday of March to the last Sunday of
    // October. 12:00 UTC in July therefore becomes 14:00, while 07:04 on 5 March becomes 08:04.
    const CASE cases[] = {
        {1204700649045, "UTC", L"2008-03-05 07:04:09.045 3"},
        {1214913600000, "UTC", L"2008-07-01 12:00:00.000 2"},
        {1214913600000, "CET-1CEST,M3.5.0,M10.5.0/3", L"2008-07-01 14:00:00.000 2"},
        {1204700649045, "CET-1CEST,M3.5.0,M10.5.0/3", L"2008-03-05 08:04:09.045 3"},
        {1204700649045, "EST5", L"2008-03-05 02:04:09.045 3"},
        {999, "UTC", L"1970-01-01 00:00:00.999 4"},
        {2147483646999, "UTC", L"2038-01-19 03:14:06.999 2"},
    };
    for (const CASE& c : cases) {
        SetTimeZone(c.tz);
        DATE_TIME dt = TimeStampToDateTime(c.stamp);
        std::wstring text;
        FormatDateTime(text, dt, L"Y-N-D H:M:S.I ");
        text += std::to_wstring(dt.weekday);
        EXPECT_EQ(text, c.text) << c.stamp << " " << c.tz;
    }
}

TEST_F(DateTimeTest, StampsOutsideTheRangeGiveTheFailedFields)
{
    for (std::int64_t stamp : {std::int64_t(-1), std::int64_t(-86400000), std::int64_t(2147483647000)}) {
        SCOPED_TRACE(stamp);
        DATE_TIME dt = TimeStampToDateTime(stamp);
        // A failed conversion leaves -1 in the calendar fields: the year is 1900 - 1, and day and
        // hour show -1 in 16 unsigned bits, 0xFFFF.
        EXPECT_EQ(dt.year, 1899);
        EXPECT_EQ(dt.month, -1);
        EXPECT_EQ(dt.weekday, -1);
        EXPECT_EQ(dt.day, 0xFFFF);
        EXPECT_EQ(dt.hour, 0xFFFF);
        EXPECT_EQ(Format(dt, L"Nl nu Wf wl"), L"błąd ERR Błąd err");
    }
    // The milliseconds keep the stamp's sign.
    EXPECT_EQ(TimeStampToDateTime(-1).millisecond, 0xFFFF);
    EXPECT_EQ(TimeStampToDateTime(2147483647123).millisecond, 123);
}

TEST_F(DateTimeTest, JulianDayAndWeekdayOfKnownDates)
{
    struct CASE {
        int year, month, day;
        int julian, weekday;
    };
    const CASE cases[] = {
        {1970, 0, 1, 2440587, 4},  {2000, 0, 1, 2451544, 6},  {2008, 2, 5, 2454530, 3},
        {1582, 9, 15, 2299160, 5}, {2024, 1, 29, 2460369, 4}, {2023, 11, 31, 2460309, 0},
        {1900, 2, 1, 2415079, 4},  {2400, 1, 29, 2597700, 2},
    };
    for (const CASE& c : cases) {
        // JulianDay takes month, day, year, with months from 0. For 1 January 1970, 2440587 + 2
        // leaves 4 when divided by 7, a Thursday.
        EXPECT_EQ(JulianDay(c.month, c.day, c.year), c.julian) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ((JulianDay(c.month, c.day, c.year) + 2) % 7, c.weekday) << c.year << "-" << c.month;
    }
}

TEST_F(DateTimeTest, WeekdayOfTheCalendarMatchesJulianDay)
{
    // Every 9 days and 7 hours from 1970 to 2037.
    for (std::int64_t stamp = 0; stamp < 2140000000000; stamp += (9 * 24 + 7) * 3600000LL) {
        // Nine days move the weekday by two and seven hours move the time of day, so the roughly
        // 2,700 steps reach every weekday and every hour.
        const DATE_TIME dt = TimeStampToDateTime(stamp);
        ASSERT_EQ(dt.weekday, (JulianDay(dt.month, dt.day, dt.year) + 2) % 7) << stamp;
    }
}

TEST_F(DateTimeTest, Names)
{
    struct CASE {
        bool month;
        int index;
        unsigned flags;
        const wchar_t* text;
    };
    // Flag 0x01 selects the full name, 0x10 a leading capital and 0x20 all capitals, which wins if
    // both are set. An index outside the table gives an error word in the form the flags ask for.
    const CASE cases[] = {
        {false, 0, 0x00, L"ndz"},        {false, 3, 0x10, L"Śr"},          {false, 3, 0x11, L"Środa"},
        {false, 1, 0x21, L"PONIEDZIAŁEK"}, {false, 5, 0x01, L"piątek"},    {false, 6, 0x31, L"SOBOTA"},
        {false, 3, 0x20, L"ŚR"},         {true, 9, 0x00, L"paz"},          {true, 9, 0x10, L"Paz"},
        {true, 9, 0x20, L"PAZ"},         {true, 9, 0x01, L"październik"},  {true, 9, 0x21, L"PAŹDZIERNIK"},
        {true, 0, 0x11, L"Styczeń"},     {true, 11, 0x21, L"GRUDZIEŃ"},    {true, 4, 0x00, L"maj"},
        {true, 12, 0x01, L"błąd"},       {true, -1, 0x11, L"Błąd"},        {false, 7, 0x21, L"BŁĄD"},
        {true, 12, 0x00, L"err"},        {false, -1, 0x10, L"Err"},        {true, 99, 0x30, L"ERR"},
    };
    for (const CASE& c : cases) {
        const wchar_t* name = c.month ? GetMonthName(c.index, c.flags) : GetWeekdayName(c.index, c.flags);
        EXPECT_STREQ(name, c.text) << c.index << " " << c.flags;
    }
}

TEST_F(DateTimeTest, EveryNameHasItsThreeFormsOfOneLength)
{
    for (unsigned full : {0u, 1u}) {
        for (int i = 0; i < 12; ++i) {
            const std::wstring lower = GetMonthName(i, full);
            EXPECT_EQ(std::wstring(GetMonthName(i, full | 0x10)).size(), lower.size()) << lower;
            EXPECT_EQ(std::wstring(GetMonthName(i, full | 0x20)).size(), lower.size()) << lower;
            EXPECT_NE(std::wstring(GetMonthName(i, full | 0x10)), lower);
        }
        for (int i = 0; i < 7; ++i) {
            const std::wstring lower = GetWeekdayName(i, full);
            EXPECT_EQ(std::wstring(GetWeekdayName(i, full | 0x10)).size(), lower.size()) << lower;
            EXPECT_EQ(std::wstring(GetWeekdayName(i, full | 0x20)).size(), lower.size()) << lower;
        }
    }
}

TEST_F(DateTimeTest, FormatPatterns)
{
    struct CASE {
        const wchar_t* pattern;
        const wchar_t* text;
    };
    // Capital letters pad numbers with zeros and small ones do not: H:M is 07:04, h:m is 7:4.
    // After a month or weekday letter, l, f and u pick lower case, leading capital or all
    // capitals, and a capital N or W there picks the full name. Another character after it stays
    // literal, so Nx gives 03x.
    const CASE cases[] = {
        {L"D.N.Y H:M", L"05.03.2008 07:04"},
        {L"d Nl Y", L"5 marzec 2008"},
        {L"wf", L"Śr"},
        {L"Wl, Wf, Wu, wl, wu", L"środa, Środa, ŚRODA, śr, ŚR"},
        {L"nl nf nu", L"mar Mar MAR"},
        {L"n/N", L"3/03"},
        {L"h:m:s H:M:S", L"7:4:9 07:04:09"},
        {L"I i", L"045 45"},
        {L"y", L"08"},
        {L"W w", L"3 3"},
        {L"Nx", L"03x"},
        {L"N", L"03"},
        {L"[T] = 1; ", L"[T] = 1; "},
        {L"", L""},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(Format(kMarch5, c.pattern), c.text) << c.pattern;

    DATE_TIME october = kMarch5;
    october.month = 9;
    EXPECT_EQ(Format(october, L"Nu nf Nl"), L"PAŹDZIERNIK Paz październik");
}

TEST_F(DateTimeTest, FormatYears)
{
    struct CASE {
        int year;
        const wchar_t* text;
    };
    // The short form is the remainder by 100 in two digits, so 12345 gives 45. The sign does not
    // count towards the width: -5 becomes -0005 and -05.
    const CASE cases[] = {
        {2008, L"2008 08"}, {7, L"0007 07"},       {99, L"0099 99"}, {100, L"0100 00"},
        {1899, L"1899 99"}, {12345, L"12345 45"}, {-5, L"-0005 -05"},
    };
    for (const CASE& c : cases) {
        DATE_TIME dt = kMarch5;
        dt.year = c.year;
        EXPECT_EQ(Format(dt, L"Y y"), c.text) << c.year;
    }
}

TEST_F(DateTimeTest, UnsetWeekdayIsComputedAndStored)
{
    // Weekday 7 stands for one not yet known. A pattern without a weekday leaves it alone.
    DATE_TIME sunday = {0, 0, 0, 12, 9, 2, 2008, 7};  // 9 March 2008
    std::wstring text;
    FormatDateTime(text, sunday, L"D.N.Y");
    EXPECT_EQ(sunday.weekday, 7);
    FormatDateTime(text, sunday, L"W");
    EXPECT_EQ(text, L"7");
    EXPECT_EQ(sunday.weekday, 0);

    DATE_TIME wednesday = kMarch5;
    wednesday.weekday = 7;
    FormatDateTime(text, wednesday, L"Wl");
    EXPECT_EQ(text, L"środa");
    EXPECT_EQ(wednesday.weekday, 3);
}

TEST_F(DateTimeTest, MonthOutsideTheTableGivesTheErrorNames)
{
    for (int month : {12, 13, -1, -7}) {
        DATE_TIME dt = kMarch5;
        dt.month = month;
        EXPECT_EQ(Format(dt, L"Nl Nf Nu nl nf nu"), L"błąd Błąd BŁĄD err Err ERR") << month;
    }
}
