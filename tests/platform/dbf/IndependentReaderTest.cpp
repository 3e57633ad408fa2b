// Tables written by the layer read with python3-dbfread, and tables written by python3-dbf
// read with the layer: both are independent of our code.
#include "dbf/DbfFile.h"

#include "../core/TempFolder.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using dbf::DbfFile;
using core::Variant;

namespace {

const char* kPython = "/usr/bin/python3";

std::string script(const std::string& name)
{
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/platform/dbf/" + name;
}

std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

void run(const std::vector<std::string>& args)
{
    core::ProcessResult r = core::RunAndWait(kPython, args, 60000);
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0) << args[0];
}

} // namespace

TEST(IndependentReaderTest, DbfreadReadsOurTables)
{
    TempFolder tmp;
    for (uint8_t ld : {uint8_t(dbf::ldCp1250), uint8_t(dbf::ldCp852)}) {
        std::string path = tmp.file("OURS" + std::to_string(ld) + ".DBF");
        DbfFile::create(path, {{"nazwa", 'C', 20}, {"KWOTA", 'N', 12, 2}, {"ILE", 'N', 5}, {"DATA", 'D'},
                               {"OK", 'L'}, {"UWAGI", 'M'}}, ld);
        DbfFile f(path, DbfFile::ReadWrite);
        f.append(std::vector<Variant>{Variant("Zażółć gęślą jaźń"), Variant(core::Currency::parse("-12.5")), Variant(7),
                                      Variant::fromDateTime(core::EncodeDate(2026, 3, 15)), Variant(true),
                                      Variant("notatka ŁÓDŹ\r\ndruga")});
        f.append(DbfFile::NamedValues{{"NAZWA", Variant("usunięty")}});
        f.append(DbfFile::NamedValues{{"NAZWA", Variant("pusty")}});
        f.setDeleted(1, true);
        run({script("dbfread_dump.py"), path, tmp.file("out.txt")});
        EXPECT_EQ(linesOf(tmp.file("out.txt")),
                  (std::vector<std::string>{
                      "NAZWA:C20,0|KWOTA:N12,2|ILE:N5,0|DATA:D8,0|OK:L1,0|UWAGI:M10,0",
                      "'Zażółć gęślą jaźń'|-12.5|7|datetime.date(2026, 3, 15)|True|'notatka ŁÓDŹ\\r\\ndruga'",
                      "'pusty'|None|None|None|None|None",
                      "DELETED|'usunięty'|None|None|None|None|None",
                  }))
            << int(ld);
    }
}

TEST(IndependentReaderTest, WeReadTablesOfPythonDbf)
{
    TempFolder tmp;
    for (const char* cp : {"cp1250", "cp852"}) {
        std::string path = tmp.file(std::string("PY_") + cp + ".dbf");
        run({script("dbf_write.py"), path, cp});
        DbfFile f(path);
        ASSERT_EQ(f.fieldCount(), 6);
        EXPECT_EQ(f.cp852(), std::string(cp) == "cp852");
        std::vector<std::string> rows;
        std::vector<Variant> v;
        f.scan([&](uint32_t, bool deleted, const uint8_t* rec) {
            f.decode(rec, v);
            std::ostringstream s;
            s << (deleted ? "*" : "") << v[0].toString() << "|" << (v[1].isNull() ? "NULL" : v[1].toCurrency().toString())
              << "|" << (v[2].isNull() ? "NULL" : v[2].toString()) << "|"
              << (v[3].isNull() ? 0.0 : v[3].toDateTime()) << "|" << (v[4].isNull() ? "NULL" : v[4].toBool() ? "T" : "F")
              << "|" << v[5].toString();
            rows.push_back(s.str());
            return true;
        });
        EXPECT_EQ(rows, (std::vector<std::string>{
                            "Zażółć gęślą jaźń|12,34|7|" + std::to_string(int(core::EncodeDate(2026, 3, 15))) +
                                "|T|notatka ąę\r\ndruga linia",
                            "*Drugi|-0,5|NULL|0|NULL|",
                            "Trzeci ŁÓDŹ|1234567,89|-42|" + std::to_string(int(core::EncodeDate(1999, 12, 31))) + "|F|",
                        }))
            << cp;
        // Appending to their table keeps it readable for them.
        DbfFile w(path, DbfFile::ReadWrite);
        w.append(DbfFile::NamedValues{{"NAZWA", Variant("Czwarty")}, {"UWAGI", Variant("dopisany")}});
        run({script("dbfread_dump.py"), path, tmp.file("out.txt")});
        auto lines = linesOf(tmp.file("out.txt"));
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[3], "'Czwarty'|None|None|None|None|'dopisany'");
    }
}
