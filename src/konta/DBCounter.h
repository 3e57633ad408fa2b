#pragma once
// The ledger's handle on one named counter kept by the server (LK_ procedures): selected
// by code, system and year; registers a missing counter, reserves the next value, and
// confirms or gives back a reserved value.
#include <memory>
#include <string>

#include "manager/config/SysID.h"

namespace mng {
class StoredProcDB;
}

namespace hvtools {

class DBCounter {
public:
    DBCounter();
    ~DBCounter();
    DBCounter(const DBCounter&) = delete;
    DBCounter& operator=(const DBCounter&) = delete;

    // 1: getValue passes its error on; otherwise it reports the error (log and dialog)
    // first. Either way it raises: it never answers a value it did not reserve.
    void setRethrow(const int& mode) { rethrow_ = mode; }
    bool checkCode(int year, const mng::SysID& system, const std::string& code);
    bool setCode(int year, const mng::SysID& system, const std::string& code);
    // setCode that raises when the counter is not found (setCode has reported it then):
    // a counter left on its previous code must give no value in this one's place.
    void selectCode(int year, const mng::SysID& system, const std::string& code);
    // Failures are logged and shown, not raised.
    void addCode(int year, const mng::SysID& system, const std::string& code, const std::string& name,
                 int initialValue);
    // Reserves a value; a refused attempt is made again, 11 attempts in all.
    int getValue();
    // Confirms a reserved value, with the attempts of getValue: a confirmation that meets
    // another workstation's reservation does not fail. The 11th failure is raised.
    void apply(int value);
    void cancel(int value);
    void clearStack();
    void setTo(int value);
    // The next value is at least `value`: a counter that is further on stays where it is
    // (never moved down under another workstation's reservation); given-back values below
    // it are dropped. Attempts as in apply.
    void raiseTo(int value);

    const std::string& getCode() const { return code_; }
    mng::SysID getSystem() const { return system_; }
    int getYear() const { return year_; }

private:
    void przygotuj(const char* procedura, int year, const mng::SysID& system, const std::string& code);
    void wykonaj(const char* procedura, int year, const mng::SysID& system, const std::string& code,
                 const int* value);
    // Executes the prepared procedure up to 11 times and raises the last failure again;
    // `bledy` collects each failure's number (10 down to 0) and message.
    void wykonajPonawiajac(std::string* bledy);
    // The same for a procedure of the current counter given a value.
    void wykonajPonawiajac(const char* procedura, int value);

    std::unique_ptr<mng::StoredProcDB> proc_;
    std::string code_;
    mng::SysID system_{8};
    int rethrow_ = 0;
    int year_ = -1;
};

}  // namespace hvtools
