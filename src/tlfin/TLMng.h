#pragma once
// The budget-ledger manager: the connection to the budget ledger's database (system 128)
// and its operator, and the budget marker of a transfer title. Creating it opens nothing:
// the link is chosen, opened and logged into at the first use that needs the database; an
// error of that step reaches the caller and the next use tries again.
#include <string>

namespace mng {
class ConnectionMan;
}

namespace tlfin {

struct TLDekret;

class TLMng {
public:
    static constexpr int kSystem = 128;

    TLMng();
    ~TLMng();
    TLMng(const TLMng&) = delete;
    TLMng& operator=(const TLMng&) = delete;

    // Connection choice, then a login attempt; true. Raises what the choice raises.
    bool init();
    // An operator logged in on the budget connection (silently or through the dialog).
    bool connect();
    // The budget connection, chosen and opened when it was not yet.
    mng::ConnectionMan* getConnection();
    // A well-formed budget marker in the title and, with lookUp, its B_KSIEGA row. Without
    // lookUp the database is not touched.
    bool checkTitle(const std::string& title, bool lookUp);

#ifndef VELMORA_REDUCED
    // The entry form for one entry (built with the form, in tlfin/forms): true when the
    // operator saved it. False without showing anything when no operator can be logged in.
    bool editEntry(TLDekret& entry, int year);
    // The ledger posting that the marker in the entry's description names, found without
    // showing the form; true when found (the entry then holds its values).
    bool editEntrySimple(TLDekret& entry);
#endif

    bool isInitialised() const { return initialised_; }
    bool ownsConnection() const { return ownsConnection_; }

private:
    void release();

    mng::ConnectionMan* connection_ = nullptr;
    bool ownsConnection_ = false;
    bool initialised_ = false;
};

}  // namespace tlfin
