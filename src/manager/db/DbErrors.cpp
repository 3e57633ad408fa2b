/*
 * Builds the messages of the connection errors and recognises write conflicts by their engine
 * code. The constructors put the offending kind or dataset name into the text and pass the source
 * position on to the base class.
 */
#include "manager/db/DbErrors.h"

#include "sql/EIBInterBaseError.h"

namespace mng {

VKEConnectionType::VKEConnectionType(int libType, std::string sourceFile, std::string function,
                                     int line)
    : VKEConnectionDB("Próba użycia biblioteki bez określonej fabryki (LibType: " +
                          std::to_string(libType) + ")",
                      std::move(sourceFile), std::move(function), line) {}

// An empty name is shown as NULL, so the message still says that no dataset was given.
VKEUnknownDataSet::VKEUnknownDataSet(const std::string& dataSetName, std::string sourceFile,
                                     std::string function, int line)
    : VKEConnectionDB("Typ zbioru danych nie pasuje do używanej biblioteki (TDataSet: " +
                          (dataSetName.empty() ? std::string("NULL") : dataSetName) + ")",
                      std::move(sourceFile), std::move(function), line) {}

VKEUnknownDB::VKEUnknownDB(int dbKind, std::string sourceFile, std::string function, int line)
    : VKException("Próba ustawienia parametrów połączeniowych do bazy nieznanego rodzaju (DbKind: " +
                      std::to_string(dbKind) + ")",
                  std::move(sourceFile), std::move(function), line) {}

bool concurrentUpdate(const std::exception& e) {
    // Stays 0 for an exception of neither type below, which matches none of the codes and gives
    // false.
    int64_t code = 0;
    // Both types carry the engine code, so a conflict is recognised whether or not it was wrapped
    // on its way up.
    if (const auto* ib = dynamic_cast<const sql::EIBInterBaseError*>(&e))
        code = ib->iscCode();
    else if (const auto* db = dynamic_cast<const VKEDatabase*>(&e))
        code = db->iscCode();
    // deadlock (reported first for an update conflict), lock conflict, update conflict
    return code == 335544336 || code == 335544345 || code == 335544451;
}

}  // namespace mng
