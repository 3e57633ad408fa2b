/*
 * Keeps one process-wide pointer to the reporter in force. It starts at a built-in object that
 * shows message boxes and returns to it when null is set, so komunikaty() can dereference it
 * unchecked. The built-in object turns the exception being handled into text and shows it through
 * its own error().
 */
#include "PtrMessages.h"

#include <exception>

#include "core/Exception.h"
#include "ui/MessageBox.h"

namespace ptr {
namespace {

constexpr int kPtrMsgStyleInfo = 0x40;
constexpr int kPtrMsgStyleError = 0x10;

// Rethrows the exception in flight to learn its type, so it must run inside a catch block; without
// one, the bare throw ends the program.
std::string currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Nieznany błąd";
    }
}

class PlatformKomunikaty : public Komunikaty {
public:
    void info(const std::string& text, const std::string& caption) override
    {
        ui::MessageBox(text, caption, kPtrMsgStyleInfo);
    }
    void error(const std::string& text, const std::string& caption) override
    {
        ui::MessageBox(text, caption, kPtrMsgStyleError);
    }
    void handleException(bool) override { error(currentExceptionText(), "Błąd !"); }
    void handleExceptionMsg(const std::string& prefix) override
    {
        error(prefix + currentExceptionText(), "Błąd !");
    }
};

PlatformKomunikaty g_ptrPlatformKomunikaty;
Komunikaty* g_ptrKomunikaty = &g_ptrPlatformKomunikaty;

}  // namespace

Komunikaty& komunikaty() { return *g_ptrKomunikaty; }

void setKomunikaty(Komunikaty* k) { g_ptrKomunikaty = k ? k : &g_ptrPlatformKomunikaty; }

}  // namespace ptr
