/*
 * Checks phone and mail texts and stores them per person in SM_ADRESACI. The constructor probes
 * the table, and if that fails saveContact silently does nothing. The enabled flag and the
 * parameters dialog are shared by the whole process.
 */
#include "NOMARIS/ManagerSMS.h"

#include <boost/regex.hpp>

#include "core/Variant.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/user/PodmiotID.h"

namespace nms {

namespace {

bool gEnabled = false;

// The hook is created on first use, so it can be set during static initialisation elsewhere.
ManagerSMS::ParametersDialog& dialogHook() {
    static ManagerSMS::ParametersDialog hook;
    return hook;
}

const boost::regex& pattern(int kind) {
    // validate matches the whole text, so "48123456789" with 11 digits passes, while 9 digits or a
    // leading plus do not.
    static const boost::regex phone("[0-9]{11,16}");
    static const boost::regex email("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9]+");
    return kind == ManagerSMS::kPhone ? phone : email;
}

}  // namespace

void ManagerSMS::setEnabled(bool on) { gEnabled = on; }
bool ManagerSMS::isEnabled() { return gEnabled; }
void ManagerSMS::setParametersDialog(ParametersDialog dialog) { dialogHook() = std::move(dialog); }

ManagerSMS::ManagerSMS(mng::ConnectionMan* connection) : connection_(connection) {
    try {
        std::unique_ptr<mng::QueryDB> q = connection_->createQuery();
        // Only whether the statement opens matters; its result is not read.
        q->setSQL("SELECT NULL FROM SM_ADRESACI WHERE ID_OSOBY IS NULL");
        q->open();
        q->close();
    } catch (...) {
        available_ = false;
        mng::Manager& m = mng::Manager::getInstance();
        if (m.isInitialised()) m.logError();
    }
}

bool ManagerSMS::validate(int kind, const std::string& text) {
    // An empty text is valid for any kind, even an unknown one, as this test comes first.
    if (text.empty()) return true;
    if (kind != kPhone && kind != kEmail) return false;
    return boost::regex_match(text, pattern(kind));
}

void ManagerSMS::saveContact(int kind, const std::string& text, const mng::PodmiotID& id,
                             mng::TransactionDB& transaction) {
    if (!available_) return;
    std::unique_ptr<mng::QueryDB> q = transaction.newQuery();
    // Each statement names one contact column, so saving a phone leaves the mail as it was. Any
    // kind other than kPhone goes to MAIL.
    q->setSQL(kind == kPhone ? "UPDATE OR INSERT INTO SM_ADRESACI(ID_OSOBY, TELEFON) VALUES(:ID_OSOBY,:VALUE)"
                             : "UPDATE OR INSERT INTO SM_ADRESACI(ID_OSOBY, MAIL) VALUES(:ID_OSOBY,:VALUE)");
    mng::TransactionMan<mng::TransactionDB> guard(transaction, 'D');
    q->prepare();
    connection_->setParamValue(mng::fkInteger, &q->paramByName("ID_OSOBY"), core::Variant(id.getIdOsoby()));
    connection_->setParamValue(mng::fkString, &q->paramByName("VALUE"), core::Variant(text));
    q->execute();
    guard.commit();
}

void ManagerSMS::showParameters(const mng::PodmiotID& id) {
    // Without a registered dialog the call does nothing.
    if (dialogHook()) dialogHook()(*connection_, id);
}

}  // namespace nms
