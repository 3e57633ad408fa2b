#pragma once
// Byte-text helpers of the readers: statement files are single-byte, so positions count
// bytes, 1-based as the formats give them.
#include <string>
#include <string_view>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace vxl::txt {

// Copy(s, pos, count) with 1-based positions; out-of-range parts are left out.
std::string copy(std::string_view s, long pos, long count);
// From the 1-based position to the end.
std::string from(std::string_view s, long pos);
// 1-based position of sub in s, 0 when absent.
long pos(std::string_view sub, std::string_view s);
std::string replaceAll(std::string_view s, std::string_view what, std::string_view with);
std::string removeAll(std::string_view s, std::string_view what);
std::string trimRight(std::string_view s);
// Apostrophes and double quotes removed, then one pass turning each pair of blanks into one.
std::string clean(std::string_view s);
// Each pair of blanks into one, one left-to-right pass.
std::string halveBlanks(std::string_view s);
// The counterparty's name and address as one text: one blank between them where both
// are there (a name's trailing blanks and an address's leading ones go).
std::string joinNameAddress(std::string_view name, std::string_view address);
// Parts joined, each followed by one blank, trailing blanks removed.
std::string joinParts(std::initializer_list<std::string_view> parts);

// Whole integer text; raises EConvertError.
int toInt(std::string_view s);
// Date of three integer texts; raises EConvertError.
core::TDateTime makeDate(std::string_view year, std::string_view month, std::string_view day);
// Decimal text with a comma or a point; exact. Raises EConvertError.
core::Currency toAmount(std::string_view s);
// A whole count of grosze, digits only, as an amount (12345 is 123.45). Raises EConvertError.
core::Currency fromGrosze(std::string_view s);

// Code-page bytes to UTF-8: Windows-1250 bytes, or the Polish letters of another page.
std::string fromWin(std::string_view bytes);
std::string fromPage(std::string_view bytes, int plConvPage);
// The Polish letters of a page turned into their Windows-1250 bytes.
std::string toWin(std::string_view bytes, int plConvPage);

}  // namespace vxl::txt
