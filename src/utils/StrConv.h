#pragma once
// Small text conversions beside the program INI file: folders, time-stamped names, date
// edit masks and ISO dates in the regional date format.
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace kyutils {

// "" for an empty or blank path; otherwise the path ending with one delimiter (a backslash,
// or '/' for a path written with '/' only).
std::string addTrailingBackslash(std::string_view path);
// "T" and the current time as hhnnss, then the suffix unless it is blank.
std::string timeStampName(std::string_view suffix);
// "dd.mm.yyyy" gives "!99/99/9999;1;_".
std::string dateFormatToEditMask(std::string_view dateFormat);
// "yyyy-mm-dd" (characters 5 and 8 not read) through the regional short date format;
// raises core::EConvertError when that gives no valid date.
core::TDateTime isoDateToDate(std::string_view text);
std::string isoDateToText(std::string_view text);

} // namespace kyutils
