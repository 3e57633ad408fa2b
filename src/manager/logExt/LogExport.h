#pragma once
// The change-log viewer's text export ("DziennikZdarzen.txt"): a fixed header and one line
// of fixed-width columns per result row, Windows-1250 with CR LF.
#include <string>

namespace data {
class DataSet;
}

namespace mng::log {

// The header lines, without line ends.
std::string logExportHeader();
// One result row as its export line (the current row of the dataset).
std::string logExportLine(const data::DataSet& rows);
// Writes the header and every row from the first to the end into the file (replaced as a
// whole). Raises core::EInOutError when the file cannot be written.
void writeLogExport(const std::string& fileName, data::DataSet& rows);

}  // namespace mng::log
