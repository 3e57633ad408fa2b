// Folder, time-stamp, edit-mask and ISO date conversions.
#include "utils/StrConv.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Locale.h"

#include <gtest/gtest.h>

using namespace kyutils;

TEST(StrConv, TrailingBackslash)
{
    EXPECT_EQ(addTrailingBackslash(""), "");
    EXPECT_EQ(addTrailingBackslash("  "), "");
    EXPECT_EQ(addTrailingBackslash("C:\\x"), "C:\\x\\");
    EXPECT_EQ(addTrailingBackslash("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(addTrailingBackslash("/opt/velmora"), "/opt/velmora/");
    EXPECT_EQ(addTrailingBackslash("/opt/velmora/"), "/opt/velmora/");
}

TEST(StrConv, TimeStampName)
{
    core::FixedClock clock(core::EncodeDateTime(2011, 3, 15, 12, 34, 56, 0));
    core::ClockOverride use(clock);
    EXPECT_EQ(timeStampName(".txt"), "T123456.txt");
    EXPECT_EQ(timeStampName("   "), "T123456");
    clock.set(core::EncodeDateTime(2011, 3, 15, 7, 5, 9, 0));
    EXPECT_EQ(timeStampName(""), "T070509");
}

TEST(StrConv, DateEditMask)
{
    EXPECT_EQ(dateFormatToEditMask("dd.mm.yyyy"), "!99/99/9999;1;_");
    EXPECT_EQ(dateFormatToEditMask("yyyy-mm-dd"), "!9999/99/99;1;_");
}

TEST(StrConv, IsoDateThroughRegionalFormats)
{
    EXPECT_EQ(isoDateToDate("2011-03-15"), core::EncodeDate(2011, 3, 15));
    EXPECT_EQ(isoDateToText("2011-03-15"), "2011-03-15");

    core::Locale dotted;
    dotted.shortDateFormat = "dd.mm.yyyy";
    dotted.dateSeparator = '.';
    {
        core::LocaleOverride use(dotted);
        EXPECT_EQ(isoDateToDate("2011/03/15"), core::EncodeDate(2011, 3, 15)); // 5th and 8th not read
        EXPECT_EQ(isoDateToText("2011-03-15"), "15.03.2011");
    }
    dotted.shortDateFormat = "dd.mm.yy";
    {
        core::LocaleOverride use(dotted);
        EXPECT_EQ(isoDateToDate("2011-03-15"), core::EncodeDate(2011, 3, 15));
    }
    EXPECT_THROW(isoDateToDate("2011-13-40"), core::EConvertError);
    EXPECT_THROW(isoDateToDate("abc"), core::EConvertError);
}
