#pragma once
// Date-time ⇄ text with the class library's patterns and the locale in force.
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace core {

class Locale;

// Pattern tokens (case-insensitive): c, d, dd, ddd, dddd, ddddd (short date), dddddd
// (long date), m, mm, mmm, mmmm (minutes right after h/hh), yy, yyyy, h, hh, n, nn, s, ss,
// z, zzz, t, tt, am/pm, a/p, ampm, "/" (date separator), ":" (time separator), text in
// '...' or "..." as it stands. Any other character is copied.
std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const Locale* locale = nullptr);

// The time alone when the value is below 1 (0 gives "00:00:00"), else the date alone when
// the value is whole, else both.
std::string DateTimeToStr(TDateTime value, const Locale* locale = nullptr);
// The short date format / the long time format.
std::string DateToStr(TDateTime value, const Locale* locale = nullptr);
std::string TimeToStr(TDateTime value, const Locale* locale = nullptr);

// Text in the short date format's order of year, month and day, separated by the date
// separator; a two-digit year takes the century window; day and month alone take the
// current year. Raises EConvertError.
TDateTime StrToDate(std::string_view text, const Locale* locale = nullptr);
// "h:n[:s[.z]]" with an optional AM/PM.
TDateTime StrToTime(std::string_view text, const Locale* locale = nullptr);
// A date, optionally followed by blanks and a time.
TDateTime StrToDateTime(std::string_view text, const Locale* locale = nullptr);
bool TryStrToDate(std::string_view text, TDateTime& out, const Locale* locale = nullptr);
bool TryStrToTime(std::string_view text, TDateTime& out, const Locale* locale = nullptr);
bool TryStrToDateTime(std::string_view text, TDateTime& out, const Locale* locale = nullptr);
// A date as a person types it: in the locale's short date format, as "dd.mm.yyyy" or as
// "yyyy-mm-dd" (a day and a month of one digit too), optionally followed by a time. A date
// that does not exist (31.02.2020) is false.
bool TryStrToTypedDate(std::string_view text, TDateTime& out, const Locale* locale = nullptr);
TDateTime StrToDateDef(std::string_view text, TDateTime def, const Locale* locale = nullptr);
TDateTime StrToDateTimeDef(std::string_view text, TDateTime def, const Locale* locale = nullptr);

// The XML form "yyyy-mm-dd hh:nn:ss" and back (also accepts the date alone).
std::string DateTimeToXml(TDateTime value);
TDateTime XmlToDateTime(std::string_view text);

} // namespace core
