// Datasets over queue tables and the local SQL the queue windows and the ledger run; new
// rows applied together are written all or none.
#include "dbf/DbfFile.h"
#include "dbf/EDBEngineError.h"
#include "dbf/Query.h"
#include "dbf/Table.h"

#include "../core/TempFolder.h"
#include "DbfFixtures.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

using dbf::DbfFile;
using dbf::EDBEngineError;
using core::Variant;

namespace {

struct QueueRow {
    const char* nazwa;
    int y, m, d;
    const char* opis;
    const char* oper;
    const char* kwota;
};

// A VM_KOL queue: statement rows, collector rows, cash-desk rows (one without operator)
// and a deleted row that no query may see.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = tmp.file("VM_KOL.DBF");
        DbfFile::create(path, dbftest::vmKolFields());
        DbfFile f(path, DbfFile::ReadWrite);
        const QueueRow rows[] = {
            {"Bank 1", 2026, 3, 15, "Opłata skarbowa", "WB-AUTO", "17"},
            {"Bank 2", 2026, 3, 16, "pełnomocnictwo", "WB-AUTO", "17"},
            {"Inkasent", 2026, 3, 15, "OPŁATA targowa", "INK-AUTO", "5.5"},
            {"Kasa 1", 2026, 3, 15, "zwrot", "KASA1", "-10"},
            {"Kasa 2", 2026, 3, 16, "opłata", "", "82"},
            {"Usunięty", 2026, 3, 15, "opłata", "KASA1", "1"},
        };
        for (const QueueRow& r : rows)
            f.append(DbfFile::NamedValues{{"NAZWA", Variant(r.nazwa)}, {"DATA", Variant::fromDateTime(core::EncodeDate(r.y, r.m, r.d))},
                                          {"OPIS", Variant(r.opis)}, {"OPERATOR", Variant(r.oper)},
                                          {"KWOTA", Variant(core::Currency::parse(r.kwota))}, {"ID_OPLATY", Variant(5)}});
        f.setDeleted(5, true);
    }

    std::vector<std::string> names(data::DataSet& ds)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NAZWA").AsString());
        return out;
    }

    int count(const std::string& where, const std::string& opis = {})
    {
        dbf::Query q;
        q.SetSQL("SELECT COUNT(*) AS TOT FROM '" + path + "' " + where);
        if (q.Params().FindParam("OPIS"))
            q.ParamByName("OPIS").SetAsString(opis);
        q.Open();
        return q.FieldByName("TOT").AsInteger();
    }

    TempFolder tmp;
    std::string path;
};

} // namespace

TEST_F(QueueTest, SelectionsOfTheImportWindow)
{
    struct Case {
        std::string where;
        std::string opis;   // value of :OPIS
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"", "", {"Bank 1", "Bank 2", "Inkasent", "Kasa 1", "Kasa 2"}},
        {"WHERE OPERATOR = 'WB-AUTO'", "", {"Bank 1", "Bank 2"}},
        {"WHERE OPERATOR = 'INK-AUTO'", "", {"Inkasent"}},
        {"WHERE NOT OPERATOR LIKE '%AUTO'", "", {"Kasa 1", "Kasa 2"}},   // an empty operator is a cash desk's
        {"WHERE DATA = '03/15/2026'", "", {"Bank 1", "Inkasent", "Kasa 1"}},
        {"WHERE DATA = '03/15/2026' AND UPPER(OPIS) LIKE :OPIS", "%OPŁATA%", {"Bank 1", "Inkasent"}},
        {"WHERE UPPER(OPIS) LIKE :OPIS AND NOT OPERATOR LIKE '%AUTO'", "%OPŁATA%", {"Kasa 2"}},
        {"WHERE OPIS LIKE :OPIS", "%OPŁATA%", {"Inkasent"}},                   // LIKE is case-sensitive
        {"WHERE KWOTA < 0", "", {"Kasa 1"}},
    };
    for (const Case& c : cases) {
        dbf::Query q;
        q.SetSQL("SELECT * FROM '" + path + "' " + c.where);
        if (!c.opis.empty())
            q.ParamByName("OPIS").SetAsString(c.opis);
        q.Open();
        EXPECT_EQ(names(q), c.rows) << c.where;
        EXPECT_EQ(count(c.where, c.opis), int(c.rows.size())) << c.where;
    }
}

TEST_F(QueueTest, LiveResultDeletesAndAppendsWhenUpdatesAreApplied)
{
    dbf::Query q;
    q.SetSQL("SELECT * FROM '" + path + "' WHERE OPERATOR = 'WB-AUTO'");
    q.SetCachedUpdates(true);
    q.Open();
    q.Last();
    EXPECT_EQ(q.FieldByName("KWOTA").AsCurrency(), core::Currency::parse("17"));
    EXPECT_EQ(q.FieldByName("DATA").AsDateTime(), core::EncodeDate(2026, 3, 16));
    q.First();
    q.Delete();
    // A statement row, as the statement window appends it.
    q.Append();
    q.FieldByName("NAZWA").SetAsString("Nowy z wyciągu");
    q.FieldByName("OPERATOR").SetAsString("WB-AUTO");
    q.FieldByName("KWOTA").SetAsFloat(12.5);
    q.FieldByName("DATA").SetAsDateTime(core::EncodeDate(2026, 3, 17));
    q.Post();
    EXPECT_EQ(count(""), 5);   // nothing written yet
    q.ApplyUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(count(""), 5);
    EXPECT_EQ(count("WHERE NAZWA = 'Bank 1'"), 0);
    EXPECT_EQ(count("WHERE NAZWA = 'Nowy z wyciągu' AND DATA = '03/17/2026' AND KWOTA = 12.5"), 1);
    q.Refresh();
    EXPECT_EQ(names(q), (std::vector<std::string>{"Bank 2", "Nowy z wyciągu"}));
    // The count result is not editable.
    dbf::Query c;
    c.SetSQL("SELECT COUNT(*) FROM '" + path + "'");
    c.Open();
    EXPECT_EQ(c.Fields(0).FieldName(), "COUNT");
    EXPECT_FALSE(c.CanModify());
}

TEST_F(QueueTest, NewRowsThatCannotAllBeWrittenLeaveNoneInTheTableAndStayPending)
{
    dbf::Query q;
    q.SetSQL("SELECT * FROM '" + path + "'");
    q.SetCachedUpdates(true);
    q.Open();
    for (const char* nazwa : {"Wyciąg 1", "Wyciąg 2", "Wyciąg 3"}) {
        q.Append();
        q.FieldByName("NAZWA").SetAsString(nazwa);
        q.FieldByName("OPERATOR").SetAsString("WB-AUTO");
        q.Post();
    }
    // Room for one and a half records: the second one's write fails part way.
    const uint64_t record = DbfFile(path).header().recordLength;
    rlimit was {};
    ::getrlimit(RLIMIT_FSIZE, &was);
    const rlimit full{rlim_t(std::filesystem::file_size(path) + record + record / 2), was.rlim_max};
    void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    EXPECT_THROW(q.ApplyUpdates(), EDBEngineError);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, handler);
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(count("WHERE OPERATOR = 'WB-AUTO'"), 2);
    // Nor does a reader that reads up to the table's end mark instead of the header's count.
    const std::string dumped = tmp.file("dump.txt");
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    core::ProcessResult r = core::RunAndWait(
        "/usr/bin/python3", {std::string(src ? src : ".") + "/tests/platform/dbf/dbfread_dump.py", path, dumped}, 60000);
    ASSERT_EQ(r.exitCode, 0);
    std::ifstream in(dumped);
    int live = 0;
    for (std::string l; std::getline(in, l);)
        live += l.find("'WB-AUTO'") != std::string::npos && l.rfind("DELETED|", 0) != 0;
    EXPECT_EQ(live, 2);

    q.ApplyUpdates();  // with room again: each once
    EXPECT_EQ(count("WHERE OPERATOR = 'WB-AUTO'"), 5);
    EXPECT_EQ(count("WHERE NAZWA = 'Wyciąg 2'"), 1);
}

TEST_F(QueueTest, TableWritesEachPostAndDeleteAtOnce)
{
    dbf::Table t;
    t.SetDatabaseName(tmp.path());
    t.SetTableName("VM_KOL.DBF");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 5);
    t.Last();
    EXPECT_EQ(t.RecordIndex(), 4);
    t.Edit();
    t.FieldByName("OPIS").SetAsString("poprawiony");
    t.Post();
    t.First();
    t.Delete();
    t.Append();
    t.FieldByName("NAZWA").SetAsString("Dopisany");
    t.Post();
    EXPECT_EQ(t.RecordIndex(), 6);
    EXPECT_EQ(count("WHERE OPIS = 'poprawiony' AND NAZWA = 'Kasa 2'"), 1);
    EXPECT_EQ(count("WHERE NAZWA = 'Bank 1'"), 0);
    EXPECT_EQ(count("WHERE NAZWA = 'Dopisany'"), 1);
    EXPECT_EQ(count(""), 5);
}

TEST_F(QueueTest, InsertStatementsOfTheLedgerLayouts)
{
    std::string kolejka = tmp.file("kolejka.dbf");
    DbfFile::create(kolejka, dbftest::kolejkaFields());
    dbf::Query q;
    q.SetSQL("INSERT INTO '" + kolejka + "' (CZAS, RODZAJ, OPERATOR, KWOTA, NRWPLATY, IMIENAZW, ADRES, NUMER_EWID, "
             "KWOTAZAL, KWOTAODS, KWOTAKOS, DATA, NRRATY, NIP) VALUES (:CZAS, :RODZAJ, :OPERATOR, :KWOTA, :NRWPLATY, "
             ":IMIENAZW, :ADRES, :NUMER_EWID, :KWOTAZAL, :KWOTAODS, :KWOTAKOS, :DATA, :NRRATY, :NIP)");
    ASSERT_EQ(q.Params().Count(), 14);
    for (int i = 0; i < q.Params().Count(); ++i)
        q.Params().Items(i).SetAsString("");
    q.ParamByName("KWOTA").SetAsCurrency(core::Currency::parse("12.34"));
    q.ParamByName("DATA").SetAsDateTime(core::EncodeDate(2026, 5, 4) + 0.25);
    q.ParamByName("IMIENAZW").SetAsString("Jan Kowalski");
    q.Prepare();
    q.ExecSQL();
    q.ParamByName("IMIENAZW").SetAsString("Anna Nowak");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);

    // Without a column list, by position; NULL and literals among the values.
    std::string marvex = tmp.file("MARVQ.DBF");
    DbfFile::create(marvex, {{"IDENT", 'C', 12}, {"RAZEM", 'N', 12}, {"DATA", 'D'}, {"X", 'C', 3}, {"Z", 'N', 1}});
    dbf::Query m;
    m.SetSQL("INSERT INTO '" + marvex + "' VALUES (:IDENT, :RAZEM, '05/04/2026', NULL, 0)");
    m.ParamByName("IDENT").SetAsString("L 1234");
    m.ParamByName("RAZEM").SetAsFloat(178500);
    m.ExecSQL();

    DbfFile k(kolejka);
    std::vector<Variant> v;
    ASSERT_TRUE(k.read(1, v));
    EXPECT_EQ(v[5].toString(), "Anna Nowak");
    EXPECT_EQ(v[3].toCurrency(), core::Currency::parse("12.34"));
    EXPECT_EQ(v[11].toDateTime(), core::EncodeDate(2026, 5, 4));
    EXPECT_TRUE(v[8].isNull());   // an empty text into a number field
    DbfFile mv(marvex);
    ASSERT_TRUE(mv.read(0, v));
    EXPECT_EQ(v[0].toString(), "L 1234");
    EXPECT_EQ(v[1].toInt64(), 178500);
    EXPECT_EQ(v[2].toDateTime(), core::EncodeDate(2026, 5, 4));
    EXPECT_EQ(v[3].toString(), "");
    EXPECT_EQ(v[4].toInt(), 0);
}

TEST_F(QueueTest, StatementsThatFailRaiseTheLayersError)
{
    struct Case {
        std::string sql;
        int code;
        bool exec;   // ExecSQL, else Open
    };
    const std::string p = "'" + path + "'";
    const std::vector<Case> cases = {
        {"DELETE FROM " + p, dbf::dbiErrSyntax, true},
        {"SELECT NAZWA FROM " + p, dbf::dbiErrSyntax, false},
        {"SELECT * FROM VM_KOL", dbf::dbiErrSyntax, false},
        {"SELECT * FROM " + p + " WHERE", dbf::dbiErrSyntax, false},
        {"SELECT * FROM " + p + " WHERE BRAK = 1", dbf::dbiErrSyntax, false},
        {"SELECT * FROM " + p + " WHERE DATA = '15.03.2026x'", dbf::dbiErrSyntax, false},
        {"SELECT * FROM " + p + " WHERE NAZWA = :NIEUSTAWIONY", dbf::dbiErrSyntax, false},
        {"SELECT * FROM '" + tmp.file("BRAK.DBF") + "'", dbf::dbiErrNotFound, false},
        {"INSERT INTO " + p + " VALUES (1, 2)", dbf::dbiErrSyntax, true},
        {"INSERT INTO " + p + " (NAZWA, BRAK) VALUES (1, 2)", dbf::dbiErrNoField, true},
        {"INSERT INTO " + p + " (NAZWA) VALUES (1, 2)", dbf::dbiErrSyntax, true},
        {"INSERT INTO " + p + " (ID_OPLATY) VALUES (12345678)", dbf::dbiErrValueFit, true},
        {"INSERT INTO " + p + " (NAZWA) VALUES ('a'", dbf::dbiErrSyntax, true},
        {"SELECT * FROM " + p, dbf::dbiErrSyntax, true},
    };
    for (const Case& c : cases) {
        dbf::Query q;
        q.SetSQL(c.sql);
        try {
            c.exec ? q.ExecSQL() : q.Open();
            ADD_FAILURE() << c.sql;
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.sql << ": " << e.message();
        }
        EXPECT_FALSE(q.Active());
    }
    // Prepare checks the table before any row is written.
    dbf::Query q;
    q.SetSQL("INSERT INTO '" + tmp.file("kolejka.dbf") + "' (NAZWA) VALUES (:NAZWA)");
    try {
        q.Prepare();
        ADD_FAILURE();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), dbf::dbiErrNotFound);
        EXPECT_NE(e.message().find("kolejka.dbf"), std::string::npos);
    }
    EXPECT_FALSE(q.Prepared());
    EXPECT_EQ(count(""), 5);
}
