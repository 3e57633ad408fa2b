// Tables written by the layer read with python3-dbfread, and tables written by python3-dbf
// read with the layer: both are independent of our code.
#include "dbf/DbfFile.h"
#include "dbf/Table.h"

#include "../core/TempFolder.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Process.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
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

std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line)
        if (c == '|')
            out.emplace_back();
        else
            out.back().push_back(c);
    return out;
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

// Tables written by other programs (data/README.md says where they come from), read by us
// and by python3-dbfread, record for record: a dBase III table whose last field repeats the
// first one's name (reached by position), and a dBase IV table with memos and a float
// field of 20 digits with 18 decimals.
TEST(IndependentReaderTest, PublicTablesReadAsDbfreadReadsThem)
{
    TempFolder tmp;
    auto text = [](const Variant& v) -> std::string {
        switch (v.type()) {
        case core::VarType::Null: return "NULL";
        case core::VarType::Bool: return v.toBool() ? "T" : "F";
        case core::VarType::DateTime: {
            int y = 0, m = 0, d = 0;
            core::DecodeDate(v.toDateTime(), y, m, d);
            char b[16];
            std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
            return b;
        }
        case core::VarType::Int: case core::VarType::Int64: case core::VarType::Double: case core::VarType::Currency: {
            char b[40];
            auto r = std::to_chars(b, b + sizeof b, v.toDouble());
            return std::string(b, r.ptr);
        }
        default: {
            std::string s;
            for (char c : v.toString())
                s += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
            return s;
        }
        }
    };
    for (const char* name : {"dbase_03.dbf", "dbase_8b.dbf"}) {
        const std::string path = script("data/") + name;
        run({script("dbfread_values.py"), path, tmp.file("theirs.txt")});
        DbfFile f(path);
        std::vector<std::string> ours;
        std::string head;
        for (const dbf::FieldDesc& d : f.fields())
            head += (head.empty() ? "" : "|") + d.name + ":" + d.type + std::to_string(d.length) + "," +
                    std::to_string(d.decimals);
        ours.push_back(head);
        std::vector<Variant> v;
        f.scan([&](uint32_t, bool deleted, const uint8_t* rec) {
            if (deleted)
                return true;
            f.decode(rec, v);
            std::string line;
            for (std::size_t i = 0; i < v.size(); ++i)
                line += (i ? "|" : "") + text(v[i]);
            ours.push_back(line);
            return true;
        });
        const auto theirs = linesOf(tmp.file("theirs.txt"));
        ASSERT_EQ(ours.size(), theirs.size()) << name;
        EXPECT_EQ(ours[0], theirs[0]) << name;
        for (std::size_t r = 1; r < ours.size(); ++r) {
            const auto a = cells(ours[r]), b = cells(theirs[r]);
            ASSERT_EQ(a.size(), b.size()) << name << " " << r;
            for (std::size_t c = 0; c < a.size(); ++c) {
                if (f.fields()[c].type != 'M') {
                    EXPECT_EQ(a[c], b[c]) << name << " " << r << "," << c;
                    continue;
                }
                // A dBase IV memo is as long as its block says; dbfread reads on to the
                // block's end mark, past the stated length, and gives no memo as None.
                EXPECT_EQ(b[c] == "NULL" ? "" : b[c].substr(0, a[c].size()), a[c]) << name << " " << r;
            }
        }
    }
    // The repeated name finds the first field; the second is there by position.
    DbfFile f(script("data/dbase_03.dbf"));
    ASSERT_EQ(f.fieldCount(), 31);
    EXPECT_EQ(f.fieldIndex("point_id"), 0);
    std::vector<Variant> v;
    ASSERT_TRUE(f.read(0, v));
    EXPECT_EQ(v[0].toString(), "0507121");
    EXPECT_EQ(v[30].toInt(), 401);
    dbf::Table t;
    t.SetTableName(script("data/dbase_03.dbf"));
    t.SetReadOnly(true);
    t.Open();
    ASSERT_EQ(t.FieldCount(), 31);
    EXPECT_EQ(t.FieldByName("Point_ID").Value().toString(), "0507121");
    EXPECT_EQ(t.Fields(30).Value().toInt(), 401);
}
