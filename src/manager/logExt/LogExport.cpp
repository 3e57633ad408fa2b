/*
 * Turns the rows of a dataset into a text export held in one string. The header comes first, then
 * each row is formatted from the current record, and the finished text is converted to code page
 * 1250 and written in one call.
 */
#include "manager/logExt/LogExport.h"

#include "core/CodePage.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace mng::log {

namespace {
const char* const kEol = "\r\n";

std::string field(const data::DataSet& rows, const char* name) {
    return rows.FieldByName(name).AsString();
}
}  // namespace

std::string logExportHeader() {
    const std::string rule(140, '-');
    return rule + kEol + "Dravik" + kEol + "Dziennik Zdarzeń" + kEol + rule + kEol +
           "Data                 Operator              Dane  System         Operacja                            Opis" +
           kEol + rule;
}

// The header captions start at the same offsets as these columns: 0, 21, 49, 64 and 100, with
// "Dane" right-aligned to end at 47.
std::string logExportLine(const data::DataSet& rows) {
    const data::Field& date = rows.FieldByName("DATA");
    // A null date becomes 19 blanks, as wide as "2024/01/05 13:45:10", so later columns stay
    // aligned.
    const std::string when = date.IsNull() ? std::string(19, ' ') : core::FormatDateTime("yyyy/mm/dd' 'hh:nn:ss", date.AsDateTime());
    return when + "  " + core::padRight(field(rows, "OP_NAZWA"), 15) + " " + core::padLeft(field(rows, "ID_DANYCH"), 10) +
           "  " + core::padRight(field(rows, "SYS_NAZWA"), 14) + " " + core::padRight(field(rows, "OPER_OPIS"), 33) +
           "   " + field(rows, "OPIS");
}

void writeLogExport(const std::string& fileName, data::DataSet& rows) {
    std::string text = logExportHeader() + kEol;
    // Moves the caller's dataset and leaves it at the end.
    for (rows.First(); !rows.Eof(); rows.Next()) text += logExportLine(rows) + kEol;
    core::writeFileBytes(fileName, core::toCp1250(text));
}

}  // namespace mng::log
