#pragma once
// The login and password-change roads that the connection manager runs: the login dialog
// with the password-expiry rules of the system parameters around it, the change-password
// dialog, and the lock of an account.
#include <string>

#include "manager/db/User.h"

namespace mng {

class ConnectionDB;

// The operator who logged in (with rights), or the empty operator.
User runLoginDialog(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                    const std::string& version, const std::string& proposedName);
bool changeUserPassword(ConnectionDB& connection, User& user, const std::string& owner,
                        const std::string& systemName, const std::string& version);
bool runPasswordDialog(ConnectionDB& connection, User& user, const std::string& owner,
                       const std::string& systemName, const std::string& version, bool forced);
// The checks of the login without a dialog for an operator whose name and password
// matched, as the dialog applies them: the system parameters readable and any required
// external login readable, the account active (not locked or suspended), no expired password
// where the parameters lock an account whose expired password is not changed (there is no
// dialog here to change it), and a required external login passed with the typed password.
// Empty when the operator may log in; otherwise the reason.
std::string accountRefusal(ConnectionDB& connection, const User& user, const std::string& password);
// STATUS 'B'; a failure is logged and shown, and gives false.
bool lockUserAccount(const User& user, ConnectionDB& connection);

// Installs the login and password-change dialogs into the connection manager. Programs
// with a login call it once at start-up, before the Manager's login.
void installUserServices();

}  // namespace mng
