#include "manager/db/DbErrors.h"

namespace mng {

VKEConnectionType::VKEConnectionType(int libType, std::string sourceFile, std::string function,
                                     int line)
    : VKEConnectionDB("Próba użycia biblioteki bez określonej fabryki (LibType: " +
                          std::to_string(libType) + ")",
                      std::move(sourceFile), std::move(function), line) {}

VKEUnknownDataSet::VKEUnknownDataSet(const std::string& dataSetName, std::string sourceFile,
                                     std::string function, int line)
    : VKEConnectionDB("Typ zbioru danych nie pasuje do używanej biblioteki (TDataSet: " +
                          (dataSetName.empty() ? std::string("NULL") : dataSetName) + ")",
                      std::move(sourceFile), std::move(function), line) {}

VKEUnknownDB::VKEUnknownDB(int dbKind, std::string sourceFile, std::string function, int line)
    : VKException("Próba ustawienia parametrów połączeniowych do bazy nieznanego rodzaju (DbKind: " +
                      std::to_string(dbKind) + ")",
                  std::move(sourceFile), std::move(function), line) {}

}  // namespace mng
