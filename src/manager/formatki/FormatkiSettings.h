#pragma once
// Settings of the framework's dialogs that are fixed per build: the error-report service
// and the maker's lines of the about box and of the printed error description. Each has a
// build default (CMake cache variable of the same name) that an environment variable of
// the same name overrides at run time.
#include <string>

namespace mng {

class FormatkiSettings {
public:
    // VELMORA_ERROR_REPORT_URL: base address of the error-report service; the report goes
    // to "bledy.php" below it. Empty when none is configured.
    static std::string errorReportAddress();
    // The full address of the report page ("bledy.php" joined to the base address).
    static std::string errorReportPage();
    static std::string makerFax();          // VELMORA_MAKER_FAX
    static std::string makerName();         // VELMORA_MAKER_NAME
    static std::string makerFullName();     // VELMORA_MAKER_FULL_NAME
    static std::string makerAddress();      // VELMORA_MAKER_ADDRESS
    static std::string makerContact();      // VELMORA_MAKER_CONTACT
};

}  // namespace mng
