#pragma once
// The budget ledger's named counter over its B_LK_* procedures, keyed by its code alone,
// on the budget connection of the manager given. Calling order: setCode, getValue, then
// apply after the caller's write or cancel when it failed.
#include <memory>
#include <string>

namespace mng {
class ConnectionMan;
class StoredProcDB;
}
namespace tlfin {
class TLMng;
}

class DBCounter {
public:
    // Opens nothing: the procedure handle is made at the first database call.
    explicit DBCounter(tlfin::TLMng& manager);
    // On a budget connection already chosen (the contractor forms get one from their caller).
    explicit DBCounter(mng::ConnectionMan& connection);
    ~DBCounter();
    DBCounter(const DBCounter&) = delete;
    DBCounter& operator=(const DBCounter&) = delete;

    // False without database work when `code` is the current one; otherwise the code
    // becomes current when the ledger knows it.
    bool setCode(const std::string& code);
    // True when B_LK_CHECK_CODE knows the code; errors give false.
    bool checkCode(const std::string& code);
    // Reserves the next value; eleven failed attempts raise "Wartość nie została pobrana!".
    int getValue();
    void apply(int value);
    void cancel(int value);

    const std::string& getCode() const { return code_; }

private:
    mng::StoredProcDB& prepare(const char* procedure, const std::string& code);
    void run(const char* procedure, int value);

    tlfin::TLMng* manager_ = nullptr;
    mng::ConnectionMan* connection_ = nullptr;
    std::unique_ptr<mng::StoredProcDB> proc_;
    std::string code_;
};
