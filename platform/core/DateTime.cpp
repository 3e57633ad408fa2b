#include "core/DateTime.h"

#include <cmath>
#include <ctime>
#include <string>

#include "core/Clock.h"
#include "core/Exception.h"

namespace core {

namespace {

// Days from 0001-01-01 (proleptic Gregorian) using the civil-days algorithm.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468; // days since 1970-01-01
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const std::int64_t kEpochTo1970 = 25569; // days from 1899-12-30 to 1970-01-01

struct Stamp {
    std::int64_t days; // days since 1899-12-30
    int msOfDay;
};

Stamp stampOf(TDateTime v)
{
    const std::int64_t ms = DateTimeToMSecs(v);
    Stamp s;
    s.days = ms / kMSecsPerDay; // truncates toward zero like the whole-day part
    s.msOfDay = static_cast<int>((ms < 0 ? -ms : ms) % kMSecsPerDay);
    return s;
}

} // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInAMonth(int year, int month) { return DaysInMonth(year, month); }

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (!IsValidDate(year, month, day))
        return false;
    out = static_cast<double>(daysFromCivil(year, month, day) + kEpochTo1970);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError("Nieprawidłowy argument w kodowaniu daty: " + std::to_string(year) +
                            "-" + std::to_string(month) + "-" + std::to_string(day));
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    out = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError("Nieprawidłowy argument w kodowaniu czasu");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, min, sec, msec);
    return d >= 0 ? d + t : d - t;
}

std::int64_t DateTimeToMSecs(TDateTime value)
{
    return static_cast<std::int64_t>(std::llround(static_cast<long double>(value) * kMSecsPerDay));
}

TDateTime MSecsToDateTime(std::int64_t msecs)
{
    return static_cast<double>(static_cast<long double>(msecs) / kMSecsPerDay);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    civilFromDays(stampOf(value).days - kEpochTo1970, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    int ms = stampOf(value).msOfDay;
    hour = ms / 3600000;
    ms %= 3600000;
    min = ms / 60000;
    ms %= 60000;
    sec = ms / 1000;
    msec = ms % 1000;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value)
{
    // 1899-12-30 was a Saturday (7).
    const std::int64_t d = stampOf(value).days;
    return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

int YearOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return y;
}

int MonthOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return m;
}

int DayOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return d;
}

TDateTime DateOf(TDateTime value) { return static_cast<double>(stampOf(value).days); }

TDateTime TimeOf(TDateTime value)
{
    return static_cast<double>(stampOf(value).msOfDay) / kMSecsPerDay;
}

TDateTime IncDay(TDateTime value, int days) { return value + days; }

TDateTime IncMonth(TDateTime value, int months)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    long total = static_cast<long>(y) * 12 + (m - 1) + months;
    y = static_cast<int>(total / 12);
    m = static_cast<int>(total % 12) + 1;
    if (d > DaysInMonth(y, m))
        d = DaysInMonth(y, m);
    const TDateTime date = EncodeDate(y, m, d);
    const TDateTime t = TimeOf(value);
    return date >= 0 ? date + t : date - t;
}

TDateTime Now() { return Clock::current().now(); }
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TDateTime MaxDate() { return EncodeDate(9999, 12, 31); }

TDateTime UnixToDateTime(std::int64_t seconds)
{
    return static_cast<double>(static_cast<long double>(seconds) / 86400 + kEpochTo1970);
}

std::int64_t DateTimeToUnix(TDateTime value)
{
    return static_cast<std::int64_t>(
        std::llround((static_cast<long double>(value) - kEpochTo1970) * 86400));
}

} // namespace core
