/*
 * Dates are numbers whose whole part counts days from 1899-12-30 and whose fraction is the time of
 * day. The tests encode and decode such values, print them by patterns and parse them back. A
 * fixed clock put in force by ClockOverride stands behind Now, Date and the parsing of incomplete
 * dates, so those results don't depend on the day of the run. The Locale supplies the date
 * separator and the short date format.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/Locale.h"

using namespace core;

TEST(DateTime, EncodesDaysSince1899_12_30)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2024, 13, 1}, {0, 1, 1}, {2024, 4, 31}})
        EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
}

TEST(DateTime, DecodesDateAndTime)
{
    const TDateTime v = EncodeDate(2011, 3, 15) + EncodeTime(12, 34, 56, 789);
    int y, m, d, h, n, s, ms;
    DecodeDateTime(v, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::tuple(y, m, d, h, n, s, ms), std::tuple(2011, 3, 15, 12, 34, 56, 789));
    // Below zero the fraction still counts forward from midnight: -1.5 is day -1, 1899-12-29, at
    // 12:00, not 12:00 on the 28th as plain arithmetic would give.
    DecodeDateTime(-1.5, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::tuple(y, m, d, h), std::tuple(1899, 12, 29, 12));
    // A time a hair below midnight rounds to the next day, as the decoders round to ms.
    DecodeDate(EncodeDate(2020, 12, 31) + 0.9999999999, y, m, d);
    EXPECT_EQ(std::tuple(y, m, d), std::tuple(2021, 1, 1));
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 2)), 1); // a Sunday
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    // February has no 31st, so the day drops to the month's last.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
}

TEST(DateTime, ClockSeam)
{
    FixedClock clock(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0));
    ClockOverride o(clock);
    EXPECT_EQ(Date(), EncodeDate(2024, 5, 6));
    EXPECT_EQ(FormatDateTime("hhnnss", Now()), "070809");
}

TEST(DateTimeFormat, Patterns)
{
    const TDateTime v = EncodeDate(2011, 3, 5) + EncodeTime(14, 7, 9, 42);
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyymmddhhnnss", "20110305140709"},
        {"YYYY.MM.DD", "2011.03.05"},
        {"HHMMSS", "140709"},
        {"d.mm, dddd", "5.03, sobota"},
        {"dd mmmm yyyy, dddd", "05 marzec 2011, sobota"},
        {"mm'/'dd'/'yyyy", "03/05/2011"},
        {"dd.mm.yyyy", "05.03.2011"},
        {"h:n:s:zzz", "14:7:9:042"},
        {"dd-mm-yyyy", "05-03-2011"},
        {"yyyy", "2011"},
        {"yyyymmdd", "20110305"},
        {"yyyy'-'mm'-'dd", "2011-03-05"},
        {"mm'/'dd'/'yy", "03/05/11"},
        {"dd'/'mm'/'yy", "05/03/11"},
        {"hh:nn:ss", "14:07:09"},
        {"yyyy/mm/dd", "2011-03-05"},
        {"\"dnia\" d", "dnia 5"},
        {"hh:nn am/pm", "02:07 pm"},
        {"ddd mmm", "So mar"},
        {"hh:mm", "14:07"},
        {"h'h' m'm'", "14h 7m"},
    };
    // mm is the month unless it follows the hours, so HHMMSS has 07 in the middle and mm'/'dd
    // starts with 03. An unquoted slash becomes the date separator, here a dash, while quoted text
    // is copied, and am/pm switches hh to twelve hours.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, v), c.text) << c.pattern;
}

TEST(DateTimeFormat, DateTimeToStrShowsWhatIsThere)
{
    EXPECT_EQ(DateTimeToStr(EncodeDate(2011, 3, 15)), "2011-03-15");
    EXPECT_EQ(DateTimeToStr(EncodeTime(8, 5, 0, 0)), "08:05:00");
    // With both parts zero the time is what is shown.
    EXPECT_EQ(DateTimeToStr(0), "00:00:00");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2011, 3, 15) + EncodeTime(8, 5, 0, 0)), "2011-03-15 08:05:00");
    // Before the base date (negative values) the date stays.
    EXPECT_EQ(DateTimeToStr(EncodeDate(1850, 6, 1)), "1850-06-01");
    // The time is subtracted because a negative value carries its fraction away from zero; adding
    // it would land on 1850-06-02.
    EXPECT_EQ(DateTimeToStr(EncodeDate(1850, 6, 1) - EncodeTime(6, 30, 0, 0)), "1850-06-01 06:30:00");
    EXPECT_EQ(DateTimeToXml(EncodeDate(2011, 3, 15) + EncodeTime(8, 5, 1, 0)), "2011-03-15 08:05:01");
}

TEST(DateTimeFormat, ParsesInTheShortDateFormat)
{
    // The clock supplies the missing year of 3-5; under it the two-digit years 11 and 80 fall in
    // 2011 and 1980.
    FixedClock clock(EncodeDate(2024, 5, 6));
    ClockOverride co(clock);
    EXPECT_EQ(StrToDate("2011-03-15"), EncodeDate(2011, 3, 15));
    EXPECT_EQ(StrToDate(" 2011-3-5 "), EncodeDate(2011, 3, 5));
    EXPECT_EQ(StrToDate("3-5"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("11-03-15"), EncodeDate(2011, 3, 15));
    EXPECT_EQ(StrToDate("80-03-15"), EncodeDate(1980, 3, 15));
    EXPECT_EQ(StrToDateTime("2011-03-15 08:05"), EncodeDate(2011, 3, 15) + EncodeTime(8, 5, 0, 0));
    // The digits after the point are a fraction of a second: .5 is 500 ms, not 5.
    EXPECT_EQ(StrToDateTime("2011-03-15 08:05:07.5"),
              EncodeDate(2011, 3, 15) + EncodeTime(8, 5, 7, 500));
    EXPECT_EQ(XmlToDateTime("2011-03-15 08:05:01"), EncodeDate(2011, 3, 15) + EncodeTime(8, 5, 1, 0));
    for (const char* bad : {"", "2011-02-30", "15.03.2011", "2011-03-15x", "2011-03-15 25:00"})
        EXPECT_THROW(StrToDateTime(bad), EConvertError) << bad;

    Locale dmy;
    dmy.shortDateFormat = "dd.mm.yyyy";
    dmy.dateSeparator = '.';
    LocaleOverride lo(dmy);
    // StrToDateTime refused this text above, under the default year-first format with dashes.
    EXPECT_EQ(StrToDate("15.03.2011"), EncodeDate(2011, 3, 15));
    EXPECT_EQ(DateToStr(EncodeDate(2011, 3, 15)), "15.03.2011");
}
