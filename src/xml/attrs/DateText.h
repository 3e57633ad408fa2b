#pragma once
// Date and number texts of the XML attributes: the fixed forms the documents carry
// (2011-03-15T14:05:09, "." as decimal separator), independent of the regional settings.
#include "core/DateTime.h"

#include <string>
#include <string_view>

namespace core {
class Locale;
}

namespace xmlLib::detail {

// Polish settings with "." as the decimal separator.
const core::Locale& dotLocale();

// A date in the locale's order of year, month and day with its date separator, then
// optionally blanks and a time "h:n" or "h:n:s" with its time separator. Blanks around are
// ignored. False when the text is not such a date or the date or time does not exist.
bool parseDateTime(std::string_view text, core::TDateTime& out, char dateSep = '-',
                   char timeSep = ':', char order = 'y');
// A date alone, as above.
bool parseDate(std::string_view text, core::TDateTime& out, char dateSep = '-', char order = 'y');
// The same with the separators and the order of the locale in force.
bool parseRegionalDateTime(std::string_view text, core::TDateTime& out);

// 2011-03-15T14:05:09 and 2011-03-15.
std::string formatDateTime(core::TDateTime value);
std::string formatDate(core::TDateTime value);

} // namespace xmlLib::detail
