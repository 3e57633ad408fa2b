#pragma once
// What the framework's dialogs show of the running program: the header texts, the owner,
// the system and database versions and the operator. The manager installs a context that
// answers from its state; until then the dialogs ask the manager context of the
// configuration layer for what it knows (operator, system id, database version) and show
// empty header texts.
#include <string>

#include "manager/config/SysID.h"

namespace mng {

class DialogContext {
public:
    virtual ~DialogContext() = default;

    virtual std::string systemName() const { return {}; }
    virtual std::string programVersion() const { return {}; }
    virtual std::string ownerText() const { return {}; }
    // The running system's id; 0 while the framework is not initialised.
    virtual SysID systemID() const;
    // DBVERSION of the running system; empty without a connection.
    virtual std::string databaseVersion() const;
    // Login name (NAZWA) and description (OPIS) of the logged-in operator.
    virtual std::string userName() const;
    virtual std::string userDescription() const { return {}; }
    // The sending dialog then insists on a note from the operator.
    virtual bool reportNoteRequired() const { return false; }

    static const DialogContext& current();
    // nullptr uninstalls; the caller keeps ownership.
    static void install(const DialogContext* context);
};

}  // namespace mng
