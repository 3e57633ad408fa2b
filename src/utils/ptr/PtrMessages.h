#pragma once
// Where the template engine reports: an information or error box, and a caught error
// (called inside the catch block). The framework's manager installs its own at its creation
// (its message dialog, its error handling with the log); until then the platform's message
// box shows them.
#include <string>

namespace ptr {

class Komunikaty {
public:
    virtual ~Komunikaty() = default;
    virtual void info(const std::string& text, const std::string& caption) = 0;
    virtual void error(const std::string& text, const std::string& caption) = 0;
    // The exception being handled: shown, and logged when `log`.
    virtual void handleException(bool log) = 0;
    // The same with `prefix` before its message, always logged.
    virtual void handleExceptionMsg(const std::string& prefix) = 0;
};

// The reporter in force; `setKomunikaty(nullptr)` puts the platform's back.
Komunikaty& komunikaty();
void setKomunikaty(Komunikaty* k);

}  // namespace ptr
