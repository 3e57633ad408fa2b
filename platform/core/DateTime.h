#pragma once
// The date-time value: days since 1899-12-30 in a double; the whole part is the date,
// the fraction the time of day. 0 is used as "no date".
#include <cstdint>

namespace core {

using TDateTime = double;

constexpr int kMSecsPerDay = 86400000;

// Raises EConvertError on an invalid date (year 1..9999).
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
// Raises EConvertError on an invalid time (h < 24, n < 60, s < 60, ms < 1000).
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
int DaysInAMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Whole-day part and time part (the time part of a negative value is positive, as the
// value 1899-12-29 12:00 is -1.5).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime IncDay(TDateTime value, int days = 1);
// Adds months; a day past the end of the target month becomes its last day.
TDateTime IncMonth(TDateTime value, int months = 1);

// Today (time 0) and now, from the clock in force (see Clock.h).
TDateTime Date();
TDateTime Now();
TDateTime Time();

// 9999-12-31: the "open end" date of the ledger.
TDateTime MaxDate();

// Milliseconds since 1899-12-30 00:00, rounded as the decoders round.
std::int64_t DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(std::int64_t msecs);

// Unix time (seconds since 1970-01-01 UTC) ⇄ date-time, without time-zone shift.
TDateTime UnixToDateTime(std::int64_t seconds);
std::int64_t DateTimeToUnix(TDateTime value);

} // namespace core
