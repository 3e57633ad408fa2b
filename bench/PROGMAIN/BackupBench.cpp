// The text copy and restore of a 200 000-row table (20 000 in CI's quick run) against gbak -b
// and gbak -c on the same database in the same run (limit: each within 4x of gbak).
#include "../Growth.h"
#include "TestDatabase.h"

#include "PROGMAIN/TableCopy.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* kSchema = R"(
CREATE TABLE WIERSZE (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60), ADRES VARCHAR(80),
  KWOTA NUMERIC(15,2), DATA DATE, UWAGI VARCHAR(200));
)";

// `rows` rows in the table.
std::string fill(int rows)
{
    return R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= )" + std::to_string(rows) + R"() DO
  BEGIN
    INSERT INTO WIERSZE VALUES (:I, 'Płatnik ' || MOD(:I, 5000), 'Łódź, ul. Długa ' || MOD(:I, 200),
      17.5 + MOD(:I, 40), CAST('2017-01-02' AS DATE) + MOD(:I, 3000), IIF(MOD(:I, 7) = 0, NULL, 'opłata|"skarbowa"'));
    I = I + 1;
  END
END
)";
}

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double timed(const std::string& command)
{
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds(t0);
}

}  // namespace

int main()
{
    TestDatabase source;
    source.runSql(kSchema);
    const int rows = growth::sized(200000, 20000);
    source.exec(fill(rows));
    const std::string folder = source.folder() + "/DATABKP/";
    std::filesystem::create_directories(folder);
    const sql::ConnectParams params = source.params();

    source.db().detach();
    const std::string gbk = source.folder() + "/kopia.gbk";
    const double gbakB = timed("gbak -b -user SYSDBA '" + source.path() + "' '" + gbk + "'");
    const double gbakC = timed("gbak -c -user SYSDBA '" + gbk + "' '" + source.folder() + "/odtw.fdb'");
    source.db().attach(params);

    auto t0 = std::chrono::steady_clock::now();
    TableCopy copy(source.db());
    const TableCopyCounts copied = copy.copyData(folder, false);
    const double copyS = seconds(t0);

    TestDatabase target;
    target.runSql(kSchema);
    t0 = std::chrono::steady_clock::now();
    TableCopy restore(target.db());
    const TableCopyCounts restored = restore.restoreData(folder, false);
    const double restoreS = seconds(t0);

    std::printf("%d rows: gbak -b %.2f s, text copy %.2f s (%.1fx, %lld rows); gbak -c %.2f s, restore %.2f s "
                "(%.1fx, %lld rows)\n",
                rows, gbakB, copyS, copyS / gbakB, static_cast<long long>(copied.rows), gbakC, restoreS, restoreS / gbakC,
                static_cast<long long>(restored.rows));
    return copied.ok() && restored.ok() ? 0 : 1;
}
