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
    // Failures are logged and shown, not raised.
    void addCode(int year, const mng::SysID& system, const std::string& code, const std::string& name,
                 int initialValue);
    int getValue();
    void apply(int value);
    void cancel(int value);
    void clearStack();
    void setTo(int value);

    const std::string& getCode() const { return code_; }
    mng::SysID getSystem() const { return system_; }
    int getYear() const { return year_; }

private:
    void przygotuj(const char* procedura, int year, const mng::SysID& system, const std::string& code);
    void wykonaj(const char* procedura, int year, const mng::SysID& system, const std::string& code,
                 const int* value);

    std::unique_ptr<mng::StoredProcDB> proc_;
    std::string code_;
    mng::SysID system_{8};
    int rethrow_ = 0;
    int year_ = -1;
};

}  // namespace hvtools
