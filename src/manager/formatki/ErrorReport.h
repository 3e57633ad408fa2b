#pragma once
// Printing and sending an error record: the printed error description and the report to
// the maker's error-report service (HTTP GET of "bledy.php" below the configured address).
#include <string>
#include <utility>
#include <vector>

#include "manager/config/VKException.h"

namespace xmlLib {
class XMLElement;
}

namespace mng {

// The element as the XML writer renders it with the given line-break mode (0 CR LF, 1 CR,
// 2 none); the previous mode is restored. Empty for no element.
std::string errorXMLText(const xmlLib::XMLElement* element, int lineBreakMode);
// The element cut into lines (rendered with CR, each line with its character references
// turned back into characters), as the details pane and the printout show it.
std::vector<std::string> errorXMLLines(const xmlLib::XMLElement* element);

// Prints the record on the current print target; true when printing ran to its end.
bool printErrorDescription(const VKException::Info& record);

// The keys and values of the report in the order sent, each value as it goes out before
// percent-encoding. The comment is left out when it is empty after its line breaks became
// blanks and it was trimmed.
std::vector<std::pair<std::string, std::string>> errorReportValues(const VKException::Info& record,
                                                                   const std::string& comment);
// The whole address of the request, every value percent-encoded (as Windows-1250 bytes).
// Raises core::Exception when no report address is configured.
std::string errorReportUrl(const VKException::Info& record, const std::string& comment);

// Sends the record with the operator's comment; true when the service confirmed it. With
// showResult the outcome is shown in a message box titled
// "Przesyłanie informacji o błędzie".
bool sendErrorReport(const VKException::Info& record, const std::string& comment, bool showResult);

}  // namespace mng
