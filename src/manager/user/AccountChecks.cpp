/*
 * Decides whether an operator may log in and handles expired passwords, for logins through the
 * dialog and for checks made without it. The dialog path reads the system parameters first, lets
 * the operator log in, then offers or demands a password change. The other path returns a reason
 * for refusal, with an empty text meaning acceptance. The functions reach ConnectionMan as a set
 * of callbacks, which must be installed before it can use them.
 */
#include "manager/user/AccountChecks.h"

#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/LoginExternalMan.h"
#include "manager/user/SystemParams.h"
#include "manager/user/TPasswordChg.h"
#include "manager/user/TfmLoginUser.h"
#include "manager/user/UserRules.h"
#include "ui/Types.h"

namespace mng {

namespace {
const char* const kExpiryCaption = "Kontrola poprawności hasła";
}

namespace {
// Logged and, when asked, shown; the login is refused.
void reportRefusal(const std::string& reason, bool show) {
    // The exception is thrown only to be caught at once: logError takes no argument, so the
    // refusal has to be the current exception when it is called.
    try {
        throw VKEDefault("Odmowa logowania", reason, "source\\user\\vk_user_login", "loginUser", __LINE__);
    } catch (...) {
        if (show)
            Manager::getInstance().handleExceptionEx("Odmowa logowania", reason, true);
        else
            Manager::getInstance().logError();
    }
}
}  // namespace

// The checks run in order and the first reason found is returned: system parameters, account
// status, expired password, then the external login. The external check is therefore made only for
// accounts that passed the others.
std::string accountRefusal(ConnectionDB& connection, const User& user, const std::string& password) {
    const SystemParams params(connection);
    if (std::string refusal = params.loginRefusal(); !refusal.empty()) return refusal;
    if (!user.isActive()) {
        const std::string status = statusText(user.getStatus());
        // An inactive account without a status text still needs a reason, since an empty one would
        // be taken as acceptance.
        return status.empty() ? std::string("Konto użytkownika nie jest aktywne") : status;
    }
    // An expired password refuses the login only when the parameters demand blocking; otherwise it
    // passes here. The way out for the operator is the login dialog, where the password can be
    // changed.
    if (params.blockAccWhenPasswNotChanged() && isPasswordExpired(user, params.getPasswordValidity()))
        return "Minął okres ważności hasła. Hasło można zmienić po zalogowaniu się w oknie logowania.";
    return LoginExternalMan(params).refusal(user.getName(), password);
}

User runLoginDialog(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                    const std::string& version, const std::string& proposedName) {
    User user;
    // Without readable parameters a required external login or the lock could be skipped.
    if (const std::string refusal = SystemParams(connection).loginRefusal(); !refusal.empty()) {
        reportRefusal(refusal, true);
        return user;
    }
    {
        // The inner block destroys the login dialog before any expiry message or password dialog
        // appears.
        TfmLoginUser dialog;
        user = dialog.execute(connection, owner, systemName, version, proposedName);
    }
    if (!user.isValid()) return user;
    // The parameters are read again, so the expiry rules are those in force after the dialog
    // closed.
    const SystemParams params(connection);
    if (!isPasswordExpired(user, params.getPasswordValidity())) return user;
    const bool lockFlag = params.blockAccWhenPasswNotChanged();
    bool change = false;
    // With the lock flag the change is announced and not optional. Without it the operator is
    // asked, and may refuse and still be logged in.
    if (lockFlag) {
        showInfo("Minął okres ważności hasła!\n\nZa chwilę zostanie wyświetlone okno dialogowe do jego zmiany.\n"
                 "Jeżeli hasło nie zostanie zmienione, to konto użytkownika zostanie zablokowane.",
                 kExpiryCaption, 0);
        change = true;
    } else {
        change = showWarning("Minął okres ważności hasła!\nCzy wyświetlić okno dialogowe do jego zmiany?",
                             kExpiryCaption, 4) == ui::mrYes;
    }
    if (!change) return user;
    // The dialog re-reads a copy; the operator returned keeps what was read at login.
    User changing = user;
    // Not changing the password has consequences only with the lock flag; otherwise the operator
    // stays logged in with the old one.
    if (!runPasswordDialog(connection, changing, owner, systemName, version, true) && lockFlag) {
        // The message appears only if the lock was stored, but the user is cleared either way, so
        // a failed update does not let the operator in.
        if (lockUserAccount(user, connection))
            showWarning("Konto użytkownika zostało zablokowane z powodu niezmieniania hasło po upływie okresu jego "
                        "ważności",
                        kExpiryCaption);
        user.clear();
    }
    return user;
}

bool changeUserPassword(ConnectionDB& connection, User& user, const std::string& owner,
                        const std::string& systemName, const std::string& version) {
    // The user is passed by reference straight to the dialog, unlike the expiry path, which hands
    // over a copy.
    return runPasswordDialog(connection, user, owner, systemName, version, false);
}

bool runPasswordDialog(ConnectionDB& connection, User& user, const std::string& owner,
                       const std::string& systemName, const std::string& version, bool forced) {
    TPasswordChg dialog;
    // The mode must be set before execute, which shows the dialog; it is true only for a change
    // caused by an expired password.
    dialog.setExpiryMode(forced);
    return dialog.execute(user, connection, owner, systemName, version);
}

bool lockUserAccount(const User& user, ConnectionDB& connection) {
    // True means the update ran without an exception. A failure is reported here, so callers need
    // no message of their own.
    try {
        auto q = connection.newQuery();
        q->setSQL("update OP_OPER set status='B' where kod_oper=" + std::to_string(user.getID()));
        q->execute();
        return true;
    } catch (...) {
        Manager::getInstance().handleExceptionEx(
            "Błąd podczas próby zablokowania konta użytkownika '" + user.getName() + "'", "", true);
        return false;
    }
}

void installUserServices() {
    ConnectionMan::UserServices services;
    services.loginDialog = [](ConnectionMan& man, const std::string& owner, const std::string& systemName,
                              const std::string& version, const std::string& proposed, User& result) {
        // Without a connection the callback gives up before touching result, so the caller's user
        // keeps its earlier content.
        ConnectionDB* connection = man.getConnection();
        if (!connection) return false;
        result = runLoginDialog(*connection, owner, systemName, version, proposed);
        return result.isValid();
    };
    services.accountChecks = [](ConnectionMan& man, const User& user, const std::string& password) {
        ConnectionDB* connection = man.getConnection();
        if (!connection) return false;
        const std::string reason = accountRefusal(*connection, user, password);
        if (reason.empty()) return true;
        // This path is silent for the operator: the reason goes to the log with the operator's
        // name, and the caller gets only false.
        reportRefusal("Operator '" + user.getName() + "': " + reason, false);
        return false;
    };
    services.changePassword = [](ConnectionMan& man, User& user, const std::string& owner,
                                 const std::string& systemName, const std::string& version) {
        ConnectionDB* connection = man.getConnection();
        // A password can be changed only for a valid user on an open connection; otherwise no
        // dialog appears.
        if (!connection || !user.isValid()) return false;
        return changeUserPassword(*connection, user, owner, systemName, version);
    };
    ConnectionMan::setUserServices(services);
}

}  // namespace mng
