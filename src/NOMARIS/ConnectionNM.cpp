/*
 * Ties the register to a connection manager that may be destroyed first. The constructor opens the
 * NM_SLKAT stream, reads the parameters in the reduced edition and registers an observer last;
 * when the manager goes, the observer calls sessionEnd, which drops the link, and methods guarded
 * by check throw from then on. Rights are answered in two ways: checkRights accepts any of several
 * codes and may also demand a personal authorisation, while hasRight tests a single code.
 */
#include "NOMARIS/ConnectionNM.h"

#include "NOMARIS/ParamsXML.h"
#include "NOMARIS/UtilsDB.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ConnectionObserver.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/UserLoader.h"

namespace nms {

namespace {
const char* kConnectionNMSource = "source\\db\\nm_connection";
}

// Passes the manager's destruction on to the owner. It holds a bare pointer, so the owner's
// destructor has to unregister it while the manager still exists.
class ConnectionObserverNM : public mng::ConnectionObserver {
public:
    explicit ConnectionObserverNM(ConnectionNM* owner) : owner_(owner) {}
    void onDestroyed(mng::ConnectionMan&) override { owner_->sessionEnd(); }

private:
    ConnectionNM* owner_;
};

ConnectionNM::ConnectionNM(mng::ConnectionMan* connection, bool reducedEdition)
    : connection_(connection), reduced_(reducedEdition), params_(std::make_unique<ParamsNM>()) {
    // A unique_ptr holds the observer while the dictionary and parameters are read, so an
    // exception there frees it. Registration comes last, so the manager cannot call back into a
    // half-built object.
    auto observer = std::make_unique<ConnectionObserverNM>(this);
    formyPrawne_ = connection_->createStream();
    formyPrawne_->setSQL("select * from NM_SLKAT");
    formyPrawne_->open(-1);
    formyPrawne_->setIndexFieldNames("NAZWA");
    if (reducedEdition) readParams();
    observer_ = observer.release();
    connection_->addObserver(observer_);
}

ConnectionNM::~ConnectionNM() {
    formyPrawne_.reset();
    // After sessionEnd both pointers are null, so a manager that is already gone is not touched.
    if (connection_ && observer_) connection_->removeObserver(observer_);
}

void ConnectionNM::sessionEnd() {
    // An error while dropping the stream is swallowed so that the pointers below are still cleared
    // and nothing is thrown into the manager's destruction.
    try {
        formyPrawne_.reset();
    } catch (...) {
    }
    connection_ = nullptr;
    observer_ = nullptr;  // the manager deletes its observers
}

// Turns a call made after the manager's destruction into an exception that names the calling
// method, instead of a null dereference.
void ConnectionNM::check(const char* function) const {
    if (!connection_)
        throw VKExceptionNM("Łącze do bazy danych nie jest określone", kConnectionNMSource, function, __LINE__,
                            "ConnectionNM - łącze zostało zniszczone");
}

mng::ConnectionMan* ConnectionNM::getConnection() const {
    check("ConnectionNM::getConnection");
    return connection_;
}

mng::StreamDB* ConnectionNM::getFormyPrawne() const {
    check("ConnectionNM::getFormyPrawne");
    return formyPrawne_.get();
}

mng::User ConnectionNM::getUser() const {
    check("ConnectionNM::getUser");
    return connection_->getUser();
}

mng::User ConnectionNM::getUserById(mng::UserID id) const {
    // Unlike getUser, this does not throw on a lost link: it returns a default User, as it does
    // for an undefined id.
    if (id == mng::kUndefinedUserID || !connection_) return mng::User();
    return mng::UserLoader(*connection_->getConnection()).readUser(id);
}

std::string ConnectionNM::ownCode(int kind) {
    // The order must follow the RightKind values, as the kind is the index: rkDelete is 3 and
    // gives "$NMDL". Other numbers give an empty code.
    static const char* codes[] = {"$NMIF", "$NMAD", "$NMOS", "$NMDL", "$NMAM", "$NMMW"};
    return kind >= 0 && kind <= 5 ? codes[kind] : "";
}

std::string ConnectionNM::grantingCodes(int kind) {
    // "$NMAM" is in every list, so the administrator code grants each kind. Viewing is granted by
    // any of the six codes.
    switch (kind) {
        case rkView: return "$NMIF;$NMAD;$NMOS;$NMDL;$NMAM;$NMMW";
        case rkAdd: return "$NMAD;$NMAM";
        case rkEdit: return "$NMOS;$NMMW;$NMAM";
        case rkDelete: return "$NMDL;$NMAM";
        case rkAdmin: return "$NMAM";
        case rkOwnOnly: return "$NMMW;$NMAM";
        default: return {};
    }
}

std::string ConnectionNM::rightText(int kind) {
    switch (kind) {
        case rkView: return "wglądu do danych osobowych";
        case rkAdd: return "dodawania danych osobowych";
        case rkEdit: return "edycji danych osobowych";
        case rkDelete: return "usuwania danych osobowych";
        case rkAdmin: return "administrowania Nomaris";
        default: return {};
    }
}

bool ConnectionNM::checkRights(int kind, bool showMessage) const {
    check("ConnectionNM::checkRights");
    const mng::User user = getUser();
    bool answer = false;
    const std::string codes = grantingCodes(kind);
    std::size_t from = 0;
    // For "$NMAD;$NMAM" the first pass finds ';' at 5 and tests "$NMAD"; the next starts at 6,
    // finds no separator, tests "$NMAM" and stops. An unknown kind has no codes, so the loop is
    // skipped and the answer stays false.
    while (from <= codes.size() && !codes.empty()) {
        const std::size_t to = codes.find(';', from);
        const std::string code = codes.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (!code.empty() && user.hasRight(kSystemNM, code)) answer = true;
        if (to == std::string::npos) break;
        from = to + 1;
    }
    bool authorised = true;
    // The authorisation is looked up only when the right is held and the security parameter is on;
    // holders of "$NMAM" are exempt. It must be valid on today's date.
    if (answer && params_->security() && !user.hasRight(kSystemNM, "$NMAM")) {
        UtilsDB utils(connection_);
        authorised = utils.hasAuthorisation(user.getID(), core::Date());
        answer = authorised;
    }
    if (!answer && showMessage) {
        // The flag authorised turns false only when the right was there but the authorisation was
        // not, which is how the two messages are told apart.
        mng::showWarning(authorised ? "Brak uprawnień do " + rightText(kind)
                                    : std::string("Brak ważnego upoważnienia do przetwarzania danych osobowych"),
                         "Kontrola uprawnień (Nomaris)");
    }
    return answer;
}

bool ConnectionNM::hasRight(int kind) const {
    check("ConnectionNM::hasRight");
    // Only the kind's own code counts: a user with just "$NMAM" passes checkRights(rkEdit) but not
    // hasRight(rkEdit). isOwnerCheck relies on this to tell rkOwnOnly from rkAdmin.
    return connection_->getUser().hasRight(kSystemNM, ownCode(kind));
}

std::unique_ptr<mng::TransactionDB> ConnectionNM::createTransaction() const {
    check("ConnectionNM::createTransaction");
    return connection_->createTransaction();
}

std::unique_ptr<mng::QueryDB> ConnectionNM::createQuery() const {
    check("ConnectionNM::createQuery");
    return connection_->createQuery();
}

std::unique_ptr<mng::QueryDB> ConnectionNM::createQuery(const std::string& sqlText) const {
    check("ConnectionNM::createQuery");
    return connection_->createQueryFor(sqlText, nullptr);
}

void ConnectionNM::readParams() {
    // The row may be missing (defaults stay, nothing to report). A row that exists but
    // cannot be read must not switch the authorisation check off: it stays on and the
    // error is kept for the start-up to log and show once.
    std::string xml;
    bool found = false;
    try {
        auto tr = connection_->createTransaction();
        mng::TransactionMan<mng::TransactionDB> guard(*tr, 'D');
        auto q = tr->newQuery("SELECT * FROM VK_PARAMS WHERE (id_systemu = 9999) AND (set_id = 101)", nullptr);
        q->open();
        if (!q->isEmpty()) {
            found = true;
            data::Field& f = q->fieldByName("XML");
            // A null column becomes an empty text, which is then treated like a missing row. The
            // text is copied out before the query closes, so decoding runs after the commit.
            xml = f.IsNull() ? std::string() : f.AsString();
        }
        q->close();
        guard.commit();
    } catch (const std::exception& e) {
        paramsError_ = e.what();
        paramsException_ = std::current_exception();
        // With this on, checkRights demands an authorisation from everyone without "$NMAM".
        params_->setSecurity(true);
        return;
    }
    if (!found || xml.empty()) return;
    try {
        if (core::SameText(xml.substr(0, 5), "<?xml")) {
            // The XML reader takes the declaration only in lower case.
            xml.replace(0, 5, "<?xml");
        } else {
            // The column holds UTF-16 little-endian bytes; the driver read them as
            // Windows-1250 text, so they are taken back to bytes first.
            const std::string bytes = core::toCp1250(xml);
            // Each UTF-16 unit takes two bytes, so an odd count cannot be a complete text. The
            // exception is caught just below and ends as a stored parameter error.
            if (bytes.size() % 2 != 0) throw core::Exception("Parametry Nomaris: nieparzysta liczba bajtów tekstu UTF-16");
            xml = core::fromUtf16le(bytes);
        }
        *params_ = ParamsXML::read(xml);
    } catch (const std::exception& e) {
        // The parameters are assigned only once the whole text has been read, so a failure in
        // reading leaves the defaults, with security switched on.
        paramsError_ = e.what();
        paramsException_ = std::current_exception();
        params_->setSecurity(true);
    }
}

}  // namespace nms
