/*
 * Creates a database from the update scripts, then attaches to the new file itself and empties
 * three tables in one transaction, so that the deletes take hold together or not at all. The
 * creation's version is passed through.
 */
#include "KmtTarget.h"

#include "manager/db/DatabaseCreator.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

namespace trandor {

std::string createEmptyTarget(const std::string& path, const std::string& scripts, const std::string& password)
{
    const std::string version = mng::DatabaseCreator::create(path, scripts, password);
    sql::ConnectParams p;
    p.database = path;
    p.user = "SYSDBA";
    sql::Database db;
    db.attach(p);
    sql::Transaction tx(db);
    tx.start();
    for (const char* table : {"VM_REJESTR", "VM_ROZL", "VM_SLOW"}) {
        sql::Statement s(db, tx);
        s.prepare(std::string("delete from ") + table);
        s.execute();
    }
    tx.commit();
    db.detach();
    return version;
}

}  // namespace trandor
