/*
 * Inserts change-log entries with one parameterised statement, built when the writer is
 * constructed and reused by each write. The constructors differ only in whether the query joins a
 * given transaction, and both fix the parameter types. A failure during a write ends in the
 * notifier shared by all writers, or on standard error.
 */
#include "manager/logExt/LogWriter.h"

#include <iostream>

#include "core/DateTime.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/User.h"
#include "manager/logExt/LogItem.h"

namespace mng {

namespace {
// A local static is created on first use, so a notifier can be installed from another module's
// start-up code whatever the initialisation order.
LogWriter::Notifier& notifier() {
    static LogWriter::Notifier n;
    return n;
}
}  // namespace

void LogWriter::setFailureNotifier(Notifier n) { notifier() = std::move(n); }

namespace {
const char* const logWriterInsert =
    "INSERT INTO LZ_LOG(DATA,KOD_OPERATORA,ID_DANYCH,OPIS,ID_SYSTEMU,KOD_OPERACJI) "
    "VALUES(:DATA,:KOD_OPERATORA,:ID_DANYCH,:OPIS,:ID_SYSTEMU,:KOD_OPERACJI)";
}  // namespace

LogWriter::LogWriter() : query_(std::make_unique<QueryDB>(logWriterInsert, nullptr)) { typyParametrow(); }

LogWriter::LogWriter(TransactionDB& transaction)
    : query_(std::make_unique<QueryDB>(transaction, logWriterInsert, nullptr)) {
    typyParametrow();
}

// Without a connection manager the types stay unset and construction still goes on.
void LogWriter::typyParametrow() {
    ConnectionMan* man = ManagerDB::instance().getConnectionMan();
    if (!man) return;
    man->setParamType(fkTimeStamp, &query_->paramByName("DATA"));
    man->setParamType(fkString, &query_->paramByName("OPIS"));
    for (const char* p : {"KOD_OPERATORA", "ID_DANYCH", "ID_SYSTEMU", "KOD_OPERACJI"})
        man->setParamType(fkInteger, &query_->paramByName(p));
}

LogWriter::~LogWriter() = default;

void LogWriter::write(const LogItem& item) {
    try {
        query_->paramByName("DATA").SetValue(core::Variant::fromDateTime(core::Now()));
        // The user is read at each write, so a writer that lives long records whoever is logged in
        // at that moment.
        query_->paramByName("KOD_OPERATORA").SetValue(core::Variant(ManagerDB::instance().getUser().getID()));
        query_->paramByName("ID_DANYCH").SetValue(core::Variant(item.getDataID()));
        query_->paramByName("OPIS").SetValue(core::Variant(item.getDescription()));
        query_->paramByName("ID_SYSTEMU").SetValue(core::Variant(item.getSystemID()));
        query_->paramByName("KOD_OPERACJI").SetValue(core::Variant(item.getOperation()));
        query_->execute();
    } catch (...) {
        const std::string text = "Zapisanie do bazy Dziennika Zdarzeń nie powiodło się";
        // The notifier may throw too; the inner try swallows that, so a failed report can't break
        // the operation being logged.
        try {
            if (notifier())
                notifier()(text, "Uwaga");
            else
                std::cerr << text << '\n';
        } catch (...) {
        }
    }
}

}  // namespace mng
