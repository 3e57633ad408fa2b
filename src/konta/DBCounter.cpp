#include "konta/DBCounter.h"

#include "core/Exception.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/StoredProcDB.h"
#include "manager/formatki/TMessageDlg.h"

namespace hvtools {

DBCounter::DBCounter() : proc_(std::make_unique<mng::StoredProcDB>()) {}

DBCounter::~DBCounter() = default;

// Prepared at every call, so that a procedure changed meanwhile is the one called; the
// parameters set after the preparation reach the execution as they stand.
void DBCounter::przygotuj(const char* procedura, int year, const mng::SysID& system, const std::string& code) {
    proc_->setProcName(procedura);
    proc_->prepare();
    proc_->paramByName("KODLICZNIKA").SetValue(core::Variant(code));
    data::Params& p = proc_->params();
    if (data::Param* s = p.FindParam("ID_SYSTEMU")) s->SetValue(core::Variant(system.getID()));
    if (data::Param* r = p.FindParam("ROK")) r->SetValue(core::Variant(year));
}

void DBCounter::wykonaj(const char* procedura, int year, const mng::SysID& system, const std::string& code,
                        const int* value) {
    przygotuj(procedura, year, system, code);
    if (value) proc_->paramByName("WARTOSC").SetValue(core::Variant(*value));
    proc_->execute();
}

bool DBCounter::checkCode(int year, const mng::SysID& system, const std::string& code) {
    bool found = false;
    try {
        wykonaj("LK_CHECK_CODE", year, system, code, nullptr);
        found = proc_->paramByName("KODBLEDU").AsInteger() == 1;
    } catch (const core::Exception&) {
        found = false;
    }
    if (!found) {
        mng::showError("Nie znaleziono licznika o następujących parametrach:\nKod: " + code + "\n" +
                           "Identyfikator systemu: " + std::to_string(system.getID()) + "\n" +
                           "Rok: " + std::to_string(year) + "\n",
                       "BŁĄD");
        return false;
    }
    return true;
}

bool DBCounter::setCode(int year, const mng::SysID& system, const std::string& code) {
    if (code == code_ && system == system_ && year == year_) return false;
    if (!checkCode(year, system, code)) return false;
    code_ = code;
    system_ = system;
    year_ = year;
    return true;
}

void DBCounter::selectCode(int year, const mng::SysID& system, const std::string& code) {
    setCode(year, system, code);
    if (code_ != code || system_ != system || year_ != year)
        throw core::Exception("Nie znaleziono licznika " + code + " (system " + std::to_string(system.getID()) +
                              ", rok " + std::to_string(year) + ")");
}

void DBCounter::addCode(int year, const mng::SysID& system, const std::string& code, const std::string& name,
                        int initialValue) {
    try {
        przygotuj("LK_ADD_CODE", year, system, code);
        proc_->paramByName("NAZWA").SetValue(core::Variant(name));
        proc_->execute();
        const bool nowy = proc_->paramByName("KODBLEDU").AsInteger() == 1;
        setCode(year, system, code);
        if (nowy && initialValue > 0) setTo(initialValue);
    } catch (const core::Exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

void DBCounter::wykonajPonawiajac(std::string* bledy) {
    // Another workstation's reservation updates the counter's row at the same moment: the
    // server refuses one of the two, and the next attempt finds the row free.
    for (int n = 10;; --n) {
        try {
            proc_->execute();
            return;
        } catch (const core::Exception& e) {
            if (bledy) *bledy += std::to_string(n) + "  -  " + core::StringReplaceAll(e.message(), "\n", " - ") + "\r";
            if (n == 0) throw;
        }
    }
}

int DBCounter::getValue() {
    std::string blad = "Nie pobrano poprawnie wartości z licznika! - funkcja int  \"DBCounter::getValue(void)\"\r "
                       "Kod licznika : " + code_ + "\t" + "Kod systemu : " + std::to_string(system_.getID()) + "\n" +
                       "Rok : " + std::to_string(year_) + "\n";
    try {
        przygotuj("LK_GET_VALUE", year_, system_, code_);
        try {
            wykonajPonawiajac(&blad);
        } catch (const core::Exception&) {
            throw core::EDatabaseError(blad);
        }
        const core::Variant v = proc_->paramByName("WARTOSC").Value();
        if (v.isNull()) throw core::EDatabaseError(blad);
        return v.toInt();
    } catch (const core::Exception&) {
        // Reported here unless the caller asked for the error, but never answered with a
        // value this call did not reserve.
        if (rethrow_ != 1) mng::Manager::getInstance().handleException(true);
        throw;
    }
}

void DBCounter::wykonajPonawiajac(const char* procedura, int value) {
    przygotuj(procedura, year_, system_, code_);
    proc_->paramByName("WARTOSC").SetValue(core::Variant(value));
    wykonajPonawiajac(nullptr);
}

void DBCounter::apply(int value) { wykonajPonawiajac("LK_APPLY_VALUE", value); }

void DBCounter::cancel(int value) { wykonaj("LK_CANCEL_VALUE", year_, system_, code_, &value); }

void DBCounter::clearStack() { wykonaj("LK_CLEAR_STACK", year_, system_, code_, nullptr); }

void DBCounter::setTo(int value) { wykonaj("LK_SET_TO", year_, system_, code_, &value); }

void DBCounter::raiseTo(int value) { wykonajPonawiajac("LK_RAISE_TO", value); }

}  // namespace hvtools
