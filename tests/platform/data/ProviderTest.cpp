// Queries, providers and the resolver against a real embedded Firebird database.
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/DataSource.h"
#include "data/Query.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace data;
using core::Variant;

namespace {

// The tests' expected ids follow from these start values: the first GEN_ID(..., 1) gives 101 for a
// person, 501 for an address and 901 for a phone. The foreign keys have no cascade, so parents
// must be inserted before their children and deleted after them. CHK_MIASTO is there to make the
// server refuse a row. SET TERM moves the terminator to ^ so that the semicolon inside the trigger
// body does not end CREATE TRIGGER.
const char* kSchema = R"(
CREATE TABLE OSOBA (ID_OSOBY INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40) NOT NULL, KOD CHAR(2));
CREATE TABLE ADRES (ID_ADRESU INTEGER NOT NULL PRIMARY KEY,
  ID_OSOBY INTEGER NOT NULL REFERENCES OSOBA(ID_OSOBY),
  MIASTO VARCHAR(40), CONSTRAINT CHK_MIASTO CHECK (MIASTO <> 'ZŁE'));
CREATE TABLE TELEFON (ID_TEL INTEGER NOT NULL PRIMARY KEY,
  ID_ADRESU INTEGER NOT NULL REFERENCES ADRES(ID_ADRESU), NUMER VARCHAR(20) NOT NULL,
  TYP CHAR(1) DEFAULT 'S');
CREATE GENERATOR GEN_OSOBA;
CREATE GENERATOR GEN_ADRES;
CREATE GENERATOR GEN_TEL;
SET GENERATOR GEN_OSOBA TO 100;
SET GENERATOR GEN_ADRES TO 500;
SET GENERATOR GEN_TEL TO 900;
SET TERM ^ ;
CREATE TRIGGER TELEFON_BI FOR TELEFON BEFORE INSERT AS
BEGIN
  IF (NEW.ID_TEL IS NULL) THEN NEW.ID_TEL = GEN_ID(GEN_TEL, 1);
END^
SET TERM ; ^
CREATE TABLE POZYCJA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30), KWOTA NUMERIC(15,2));
INSERT INTO OSOBA VALUES (1, 'Kowalski Jan', 'PL');
INSERT INTO ADRES VALUES (10, 1, 'Gdańsk');
INSERT INTO TELEFON VALUES (100, 10, '58 000 00 00', 'S');
)";

// Reads the first column of the first row in a transaction of its own, so a test sees what has
// been committed and not what another transaction still holds. The -1 stands for no row as well as
// for a null, which suits counts and other values that cannot be negative.
int64_t scalar(TestDatabase& tdb, const std::string& sqlText)
{
    sql::Transaction tr(tdb.db());
    tr.start();
    sql::Statement st(tdb.db(), tr);
    st.prepare(sqlText);
    st.open();
    // The order matters: fetch() has to supply a row before column 0 can be tested for null or
    // read.
    int64_t v = st.fetch() && !st.isNull(0) ? st.value(0).toInt64() : -1;
    st.close();
    tr.commit();
    return v;
}

std::string text(TestDatabase& tdb, const std::string& sqlText)
{
    sql::Transaction tr(tdb.db());
    tr.start();
    sql::Statement st(tdb.db(), tr);
    st.prepare(sqlText);
    st.open();
    std::string v = st.fetch() ? st.value(0).toString() : "<none>";
    st.close();
    tr.commit();
    return v;
}

// The entity module's shape: a person, its addresses, their phones, linked through data
// sources and delivered as nested datasets of one client dataset.
struct Entity {
    // The queries form a chain: main feeds addr through mainSource, and addr feeds tel through
    // addrSource. Each detail's parameter carries the name of its master's key field and takes its
    // value from the master's current row, so open() sets a parameter on main alone. The provider
    // is given just the top query and reaches the details through the links.
    explicit Entity(TestDatabase& tdb)
        : tr(tdb.db()), main(tdb.db(), tr, "mainQuery"), addr(tdb.db(), tr, "addressQuery"),
          tel(tdb.db(), tr, "phoneQuery"), mainSource("mainSource", &main), addrSource("addrSource", &addr)
    {
        main.SetSQL("select * from OSOBA where id_osoby = :ID_OSOBY");
        addr.SetSQL("select * from ADRES where id_osoby = :ID_OSOBY order by id_adresu");
        addr.SetDataSource(&mainSource);
        tel.SetSQL("select * from TELEFON where id_adresu = :ID_ADRESU order by id_tel");
        tel.SetDataSource(&addrSource);
        // The key flags are set after opening, when the fields exist. With upWhereKeyOnly the
        // resolver identifies a row by its flagged fields, so each level has to mark its own key.
        // The flags travel to the client dataset with the data.
        main.AfterOpen = [](DataSet& d) { markKey(d, "ID_OSOBY"); };
        addr.AfterOpen = [](DataSet& d) { markKey(d, "ID_ADRESU"); };
        tel.AfterOpen = [](DataSet& d) {
            markKey(d, "ID_TEL");
            // ID_TEL is NOT NULL in the table, yet a new phone is posted on the client with no id.
            // The trigger fills it in because the value arrives as null.
            d.FieldByName("ID_TEL").SetRequired(false);   // the trigger gives it
        };
        provider.SetDataSet(&main);
        provider.SetUpdateMode(UpdateMode::upWhereKeyOnly);
        provider.SetOptions(poCascadeDeletes | poCascadeUpdates | poPropogateChanges | poAutoRefresh);
        // Swaps temporary keys for generated ones just before a row is inserted; updates and
        // deletes pass through untouched. The source pointer tells which level the row belongs to.
        // The lambda keeps this and a reference to tdb, so an Entity must stay at its address and
        // the test database must outlive it.
        provider.BeforeUpdateRecord = [this, &tdb](DataSet* source, DataSet& delta, UpdateKind kind, bool&) {
            if (kind != UpdateKind::ukInsert)
                return;
            // Phones get a null key here and skip the block below, since their trigger numbers
            // them. For them the generator name chosen on the next line is not used.
            const char* key = source == &main ? "ID_OSOBY" : source == &addr ? "ID_ADRESU" : nullptr;
            const char* gen = source == &main ? "GEN_OSOBA" : "GEN_ADRES";
            // A negative key marks a temporary id, so a real positive key given by the caller is
            // kept. For example, address -1001 becomes 501. Generators stand outside transaction
            // control, so a rolled back apply leaves a gap in the numbers.
            if (key && delta.FieldByName(key).AsInteger() < 0) {
                delta.Edit();
                delta.FieldByName(key).SetAsLargeInt(tdb.db().genId(gen, 1, &tr));
                delta.Post();
            }
        };
        cds.SetProvider(&provider);
        // Tag serves as the counter of temporary ids. The handlers lower it before use, so the
        // first new row gets -1001 and the next -1002. Each dataset counts for itself; a person
        // and an address may both be -1001, as they are keys of different tables.
        cds.Tag = -1000;
        cdsAdr.Tag = -1000;
        cds.OnNewRecord = [](DataSet& d) {
            d.Tag -= 1;
            d.FieldByName("ID_OSOBY").SetAsInteger(d.Tag);
        };
        cdsAdr.OnNewRecord = [](DataSet& d) {
            d.Tag -= 1;
            d.FieldByName("ID_ADRESU").SetAsInteger(d.Tag);
        };
    }
    // Adds the key flag to those already set, so the field keeps its part in updates and where
    // clauses.
    static void markKey(DataSet& d, const char* name)
    {
        Field& f = d.FieldByName(name);
        f.SetProviderFlags(f.GetProviderFlags() | pfInKey);
    }
    // The order is fixed: the parameter must be set before the client opens the query, and the
    // nested fields exist once their parent dataset is open. The addresses are therefore attached
    // before the phones, whose field lives in cdsAdr. The field names are the names given to the
    // detail queries in the constructor.
    void open(int id)
    {
        main.ParamByName("ID_OSOBY").SetAsInteger(id);
        cds.Open();
        cdsAdr.SetDataSetField(cds.FindField("addressQuery"));
        cdsTel.SetDataSetField(cdsAdr.FindField("phoneQuery"));
    }

    // Members are built in this order and destroyed in reverse. The transaction must come before
    // the queries that take it, the queries before the sources that point to them, and the client
    // datasets last so that they go first.
    sql::Transaction tr;
    Query main, addr, tel;
    DataSource mainSource, addrSource;
    DataSetProvider provider{"dspMain"};
    ClientDataSet cds{"cdsMain"}, cdsAdr{"cdsAdresy"}, cdsTel{"cdsTelefony"};
};

// googletest builds a new fixture object for each test, so every test runs the schema on its own
// TestDatabase and the generators start from the same values.
class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override { tdb.runSql(kSchema); }
    TestDatabase tdb;
};

} // namespace

TEST_F(ProviderTest, NestedDetailsLoadWithTheirMaster)
{
    Entity e(tdb);
    e.open(1);
    EXPECT_EQ(e.cds.RecordCount(), 1);
    EXPECT_EQ(e.cds.FieldByName("NAZWA").AsString(), "Kowalski Jan");
    ASSERT_TRUE(e.cdsAdr.Active());
    EXPECT_EQ(e.cdsAdr.RecordCount(), 1);
    EXPECT_EQ(e.cdsAdr.FieldByName("MIASTO").AsString(), "Gdańsk");
    ASSERT_TRUE(e.cdsTel.Active());
    EXPECT_EQ(e.cdsTel.FieldByName("NUMER").AsString(), "58 000 00 00");
    EXPECT_EQ(e.cds.FieldByName("ID_OSOBY").GetProviderFlags() & pfInKey, pfInKey);
    EXPECT_FALSE(e.tr.isActive());   // the read transaction ended with the fetch
    e.cds.Close();
    EXPECT_FALSE(e.cdsAdr.Active());
}

// Takes one entity through edit, insert and delete on all levels with the same client datasets.
// The later ids depend on the earlier steps: the counters in Tag and the generators go on from
// where the first apply left them.
TEST_F(ProviderTest, ThreeLevelEditIsAppliedInOneTransactionWithGeneratedIds)
{
    Entity e(tdb);
    e.open(1);
    e.cds.Edit();
    e.cds.FieldByName("NAZWA").SetAsString("Kowalski Jan Maria");
    e.cds.Post();
    e.cdsAdr.Append();
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_ADRESU").AsInteger(), -1001);
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_OSOBY").AsInteger(), 1);   // the master key propagates
    e.cdsAdr.FieldByName("MIASTO").SetAsString("Kraków");
    e.cdsAdr.Post();
    // The new address is still the current row, so both phones go under its temporary key -1001
    // and must follow it when it becomes 501.
    e.cdsTel.Append();
    e.cdsTel.FieldByName("NUMER").SetAsString("12 345 67 89");
    e.cdsTel.Post();
    EXPECT_EQ(e.cdsTel.FieldByName("ID_ADRESU").AsInteger(), -1001);
    e.cdsTel.Append();
    e.cdsTel.FieldByName("NUMER").SetAsString("600 000 000");
    e.cdsTel.Post();
    // The master's count includes the nested datasets: one edited person, one new address and two
    // new phones.
    EXPECT_EQ(e.cds.ChangeCount(), 4);

    EXPECT_EQ(e.cds.ApplyUpdates(0), 0);
    EXPECT_EQ(e.cds.ChangeCount(), 0);
    // Ids from the generators and from the trigger came back to the client.
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_ADRESU").AsInteger(), 501);
    EXPECT_EQ(e.cdsTel.RecordCount(), 2);
    // The cursor stands on the phone appended last. The phones are inserted in the order they were
    // added, so the first gets 901 and the second 902.
    e.cdsTel.First();
    EXPECT_EQ(e.cdsTel.FieldByName("ID_ADRESU").AsInteger(), 501);
    EXPECT_EQ(e.cdsTel.FieldByName("ID_TEL").AsInteger(), 901);
    EXPECT_EQ(e.cdsTel.FieldByName("TYP").AsString(), "S");   // the table's default, read back
    e.cdsTel.Next();
    EXPECT_EQ(e.cdsTel.FieldByName("ID_TEL").AsInteger(), 902);

    EXPECT_EQ(text(tdb, "select NAZWA from OSOBA where ID_OSOBY = 1"), "Kowalski Jan Maria");
    EXPECT_EQ(text(tdb, "select MIASTO from ADRES where ID_ADRESU = 501"), "Kraków");
    EXPECT_EQ(scalar(tdb, "select count(*) from TELEFON where ID_ADRESU = 501"), 2);

    // Statements carry every value as a parameter.
    for (const std::string& s : e.provider.LastStatements()) {
        EXPECT_EQ(s.find("Krak"), std::string::npos) << s;
        EXPECT_EQ(s.find("600"), std::string::npos) << s;
    }

    // A whole new entity: master, detail and sub-detail, all with temporary ids.
    e.cds.Append();
    // This is the first new person, so cds counts from its own Tag and gives -1001, although
    // cdsAdr has already used that number for an address.
    EXPECT_EQ(e.cds.FieldByName("ID_OSOBY").AsInteger(), -1001);
    e.cds.FieldByName("NAZWA").SetAsString("Nowak Anna");
    e.cdsAdr.Append();   // posts the master first
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_OSOBY").AsInteger(), -1001);
    e.cdsAdr.FieldByName("MIASTO").SetAsString("Łódź");
    e.cdsAdr.Post();
    e.cdsTel.Append();
    e.cdsTel.FieldByName("NUMER").SetAsString("42 111 11 11");
    e.cdsTel.Post();
    EXPECT_EQ(e.cds.ApplyUpdates(0), 0);
    EXPECT_EQ(e.cds.FieldByName("ID_OSOBY").AsInteger(), 101);
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_OSOBY").AsInteger(), 101);
    EXPECT_EQ(e.cdsAdr.FieldByName("ID_ADRESU").AsInteger(), 502);
    EXPECT_EQ(e.cdsTel.FieldByName("ID_ADRESU").AsInteger(), 502);
    EXPECT_EQ(text(tdb, "select a.MIASTO from ADRES a join OSOBA o on o.ID_OSOBY = a.ID_OSOBY where o.NAZWA = 'Nowak Anna'"),
              "Łódź");
    EXPECT_EQ(scalar(tdb, "select count(*) from TELEFON t join ADRES a on a.ID_ADRESU = t.ID_ADRESU where a.ID_OSOBY = 101"), 1);

    // Deleting the master removes its details first.
    e.cds.Delete();
    // The foreign keys would refuse to delete person 101 while address 502 exists, and that
    // address while its phone exists, so the apply has to work from the lowest level upwards.
    EXPECT_EQ(e.cds.ApplyUpdates(0), 0);
    EXPECT_EQ(scalar(tdb, "select count(*) from OSOBA where ID_OSOBY = 101"), 0);
    EXPECT_EQ(scalar(tdb, "select count(*) from ADRES where ID_OSOBY = 101"), 0);
}

// With no errors allowed, one refused row undoes the whole apply. The person's change is valid by
// itself, but it must be rolled back together with the address that breaks the check.
TEST_F(ProviderTest, RefusedRowKeepsTheChangesAndReportsTheServersMessage)
{
    Entity e(tdb);
    e.open(1);
    e.cds.Edit();
    e.cds.FieldByName("NAZWA").SetAsString("Zmieniony");
    e.cds.Post();
    e.cdsAdr.Edit();
    e.cdsAdr.FieldByName("MIASTO").SetAsString("ZŁE");
    e.cdsAdr.Post();
    std::string fromEvent;
    // Starts with a kind other than the expected ukModify, so the later check proves that the
    // handler was called and set it.
    UpdateKind kindSeen = UpdateKind::ukInsert;
    e.provider.OnUpdateError = [&](DataSet&, EUpdateError& err, UpdateKind kind, ResolverResponse& r) {
        fromEvent = err.message();
        kindSeen = kind;
        r = ResolverResponse::rrAbort;
    };
    EXPECT_EQ(e.cds.ApplyUpdates(0), 1);
    EXPECT_NE(fromEvent.find("CHK_MIASTO"), std::string::npos) << fromEvent;
    EXPECT_EQ(kindSeen, UpdateKind::ukModify);
    ASSERT_EQ(e.cds.LastApplyErrors().size(), 1u);
    EXPECT_EQ(e.cds.LastApplyErrors()[0], fromEvent);
    // Nothing reached the database; the cached changes are all still there.
    EXPECT_EQ(text(tdb, "select NAZWA from OSOBA where ID_OSOBY = 1"), "Kowalski Jan");
    EXPECT_EQ(e.cds.ChangeCount(), 2);
    EXPECT_EQ(e.cds.FieldByName("NAZWA").AsString(), "Zmieniony");
    EXPECT_EQ(e.cdsAdr.FieldByName("MIASTO").AsString(), "ZŁE");
    // A refresh would replace the rows and lose the two pending changes, so it is refused until
    // they are applied. The same call succeeds at the end of the test.
    EXPECT_THROW(e.cds.Refresh(), core::EDatabaseError);

    // Corrected and applied again.
    e.cdsAdr.Edit();
    e.cdsAdr.FieldByName("MIASTO").SetAsString("Sopot");
    e.cdsAdr.Post();
    EXPECT_EQ(e.cds.ApplyUpdates(0), 0);
    EXPECT_EQ(text(tdb, "select NAZWA from OSOBA where ID_OSOBY = 1"), "Zmieniony");
    EXPECT_EQ(text(tdb, "select MIASTO from ADRES where ID_ADRESU = 10"), "Sopot");
    e.cds.Refresh();
    EXPECT_EQ(e.cds.FieldByName("NAZWA").AsString(), "Zmieniony");
}

// No update mode is set at first, so this part runs with the provider's default, which puts the
// old value of every field in the where clause. The steps build on each other's rows.
TEST_F(ProviderTest, TolerantApplyCommitsGoodRowsAndWhereAllDetectsOthersChanges)
{
    sql::Transaction tr(tdb.db());
    Query q(tdb.db(), tr, "quPoz");
    q.SetSQL("select * from POZYCJA order by ID");
    DataSetProvider p("dspPoz");
    p.SetDataSet(&q);
    ClientDataSet cds("cdsPoz");
    cds.SetProvider(&p);
    cds.Open();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_EQ(cds.FieldCount(), 3);   // metadata of an empty result
    EXPECT_EQ(cds.FieldByName("KWOTA").DataType(), FieldType::ftBCD);
    EXPECT_EQ(cds.FieldByName("NAZWA").Size(), 30);
    // Currency text is parsed and printed with a decimal comma, as in the values compared below.
    cds.AppendRecord({Variant(1), Variant(std::string("jeden")), Variant(core::Currency::parse("1,50"))});
    cds.AppendRecord({Variant(2), Variant(std::string("dwa")), Variant(core::Currency::parse("2,25"))});
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(p.LastStatements().front(), "INSERT INTO POZYCJA (ID, NAZWA, KWOTA) VALUES (:P0, :P1, :P2)");

    // Where-all: the old values of every field identify the row.
    cds.First();
    cds.Edit();
    cds.FieldByName("KWOTA").SetAsCurrency(core::Currency::parse("1,75"));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    // KWOTA appears twice: P0 is the new 1,75 and P3 the old 1,50 that the row must still hold.
    EXPECT_EQ(p.LastStatements().back(), "UPDATE POZYCJA SET KWOTA = :P0 WHERE ID = :P1 AND NAZWA = :P2 AND KWOTA = :P3");
    EXPECT_EQ(text(tdb, "select KWOTA from POZYCJA where ID = 1"), "1,75");

    // Someone else changes row 2; our update of it finds nothing, row 1 still goes in.
    tdb.exec("UPDATE POZYCJA SET NAZWA = 'obcy' WHERE ID = 2");
    cds.First();
    cds.Edit();
    cds.FieldByName("NAZWA").SetAsString("pierwszy");
    cds.Post();
    cds.Next();
    cds.Edit();
    cds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(9));
    cds.Post();
    cds.AppendRecord({Variant(1), Variant(std::string("duplikat"))});   // primary key violation
    // -1 sets no limit on errors, so the apply goes on past refused rows and commits the rest. Of
    // three changes, the rename of row 1 succeeds, while the update of row 2 and the second ID 1
    // fail. Those two stay pending.
    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(cds.ChangeCount(), 2);
    EXPECT_EQ(text(tdb, "select NAZWA from POZYCJA where ID = 1"), "pierwszy");
    EXPECT_EQ(text(tdb, "select KWOTA from POZYCJA where ID = 2"), "2,25");
    ASSERT_EQ(cds.LastApplyErrors().size(), 2u);
    EXPECT_NE(cds.LastApplyErrors()[0].find("nie został znaleziony"), std::string::npos);

    // The reconcile handler may drop a refused change.
    cds.OnReconcileError = [](ClientDataSet&, EUpdateError&, UpdateKind, ReconcileAction& a) { a = ReconcileAction::raCancel; };
    // Both changes are refused again, hence the 2, and then the handler cancels them. That takes
    // the appended duplicate off the client too, leaving rows 1 and 2.
    EXPECT_EQ(cds.ApplyUpdates(-1), 2);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(cds.RecordCount(), 2);

    // Key-only and where-changed modes.
    p.SetUpdateMode(UpdateMode::upWhereChanged);
    cds.Close();
    // Replaces the whole flag set, so pfInUpdate and pfInWhere are named along with the key. It is
    // installed while the client is closed because the flags are picked up on opening.
    q.AfterOpen = [](DataSet& d) { d.FieldByName("ID").SetProviderFlags(pfInKey | pfInUpdate | pfInWhere); };
    cds.Open();
    cds.Last();
    cds.Edit();
    cds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(3));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    // NAZWA did not change and is not compared. Another program's rename of the row would
    // therefore not stop this update, but a changed KWOTA would.
    EXPECT_EQ(p.LastStatements().back(), "UPDATE POZYCJA SET KWOTA = :P0 WHERE ID = :P1 AND KWOTA = :P2");

    // A handler can leave a field out of this row's update.
    p.SetUpdateMode(UpdateMode::upWhereKeyOnly);
    // Clears the flag on the delta's field, so the new name drops out of the SET list while KWOTA
    // is still written. The row in the table keeps 'obcy'.
    p.BeforeUpdateRecord = [](DataSet*, DataSet& delta, UpdateKind, bool&) {
        Field& f = delta.FieldByName("NAZWA");
        f.SetProviderFlags(f.GetProviderFlags() & ~pfInUpdate);
    };
    cds.Edit();
    cds.FieldByName("NAZWA").SetAsString("pominięta");
    cds.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromInt(4));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(p.LastStatements().back(), "UPDATE POZYCJA SET KWOTA = :P0 WHERE ID = :P1");
    EXPECT_EQ(text(tdb, "select NAZWA from POZYCJA where ID = 2"), "obcy");
}

TEST_F(ProviderTest, PacketsAreFetchedOnlyWhenNeeded)
{
    for (int i = 1; i <= 95; ++i)
        tdb.exec("INSERT INTO POZYCJA (ID, NAZWA) VALUES (" + std::to_string(i) + ", 'p" + std::to_string(i) + "')");
    sql::Transaction tr(tdb.db());
    Query q(tdb.db(), tr, "quPoz");
    q.SetSQL("select * from POZYCJA order by ID");
    DataSetProvider p;
    p.SetDataSet(&q);
    ClientDataSet cds;
    cds.SetProvider(&p);
    cds.SetPacketRecords(10);
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 10);
    EXPECT_EQ(q.RowsFetched(), 10);
    EXPECT_TRUE(tr.isActive());   // the cursor stays open for the next packets
    // Starting on row 1, ten steps lead to row 11, the first one outside the first packet. That
    // brings in exactly one more packet, so 20 rows are loaded.
    for (int i = 0; i < 10; ++i)
        cds.Next();
    EXPECT_EQ(cds.FieldByName("ID").AsInteger(), 11);
    EXPECT_EQ(cds.RecordCount(), 20);
    EXPECT_EQ(q.RowsFetched(), 20);
    // Row 60 would be reached after six packets, but a search loads everything that is left, so
    // the count goes straight to 95.
    EXPECT_TRUE(cds.Locate("ID", Variant(60)));
    EXPECT_EQ(cds.RecordCount(), 95);
    cds.Last();
    EXPECT_EQ(cds.FieldByName("ID").AsInteger(), 95);
    EXPECT_FALSE(tr.isActive());   // all read: the read transaction is over
    cds.Close();

    cds.SetPacketRecords(-1);
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 95);
}

TEST_F(ProviderTest, QueryColumnsParamsAndMasterSource)
{
    sql::Transaction tr(tdb.db());
    Query join(tdb.db(), tr, "quJoin");
    join.SetSQL("select * from OSOBA o join ADRES a on a.ID_OSOBY = o.ID_OSOBY where o.KOD = :KOD");
    join.ParamByName("KOD").SetAsString("PL");
    join.Open();
    EXPECT_NE(join.FindField("ID_OSOBY"), nullptr);
    // Both tables have an ID_OSOBY column. The second one gets the suffix _1 so that each field
    // can be found by name.
    EXPECT_NE(join.FindField("ID_OSOBY_1"), nullptr);
    EXPECT_EQ(join.FieldByName("ID_OSOBY_1").AsInteger(), 1);
    EXPECT_EQ(join.FieldByName("KOD").DataType(), FieldType::ftFixedChar);
    EXPECT_THROW(join.Edit(), core::EDatabaseError);   // queries are read-only
    join.Close();
    join.ParamByName("KOD").SetAsString("DE");
    join.Open();
    EXPECT_TRUE(join.IsEmpty());
    // Three columns from each table: the fields are described even when no row comes back.
    EXPECT_EQ(join.FieldCount(), 6);
    join.Close();

    tdb.exec("INSERT INTO OSOBA VALUES (2, 'Drugi', 'PL')");
    tdb.exec("INSERT INTO ADRES VALUES (20, 2, 'Puck')");
    tdb.exec("INSERT INTO ADRES VALUES (21, 2, 'Hel')");
    Query master(tdb.db(), tr, "quMaster");
    master.SetSQL("select * from OSOBA order by ID_OSOBY");
    DataSource src("src", &master);
    Query detail(tdb.db(), tr, "quDetail");
    detail.SetSQL("select * from ADRES where ID_OSOBY = :ID_OSOBY order by ID_ADRESU");
    detail.SetDataSource(&src);
    master.Open();
    detail.Open();
    EXPECT_EQ(detail.FieldByName("MIASTO").AsString(), "Gdańsk");
    // Moving the master runs the detail again with ID_OSOBY = 2, without a call on the detail
    // itself. It now holds addresses 20 and 21, and the last of them is Hel.
    master.Next();
    ASSERT_TRUE(detail.Active());
    detail.Last();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(detail.FieldByName("MIASTO").AsString(), "Hel");
    master.Close();
    EXPECT_FALSE(detail.Active());
}

TEST_F(ProviderTest, HandWrittenStatementsWithOldKeysAndRefresh)
{
    tdb.exec("INSERT INTO POZYCJA (ID, NAZWA, KWOTA) VALUES (1, 'raz', 1)");
    sql::Transaction tr(tdb.db());
    Query q(tdb.db(), tr, "quPoz");
    q.SetSQL("select ID, NAZWA, KWOTA from POZYCJA order by ID");
    DataSetProvider p;
    p.SetDataSet(&q);
    // The statements are, in order, insert, update, delete and refresh. :OLD_ID takes the value
    // from before the edit and :ID the current one, so changing key 1 to 7 runs with ID = 7 and
    // OLD_ID = 1. The insert's upper() makes the stored name differ from the posted one, which
    // shows that the refresh reads it back.
    p.SetUpdateSQL({"insert into POZYCJA (ID, NAZWA) values (:ID, upper(:NAZWA))",
                    "update POZYCJA set ID = :ID, NAZWA = :NAZWA where ID = :OLD_ID",
                    "delete from POZYCJA where ID = :OLD_ID",
                    "select NAZWA, KWOTA from POZYCJA where ID = :ID"});
    ClientDataSet cds;
    cds.SetProvider(&p);
    cds.Open();
    cds.Edit();
    cds.FieldByName("ID").SetAsInteger(7);   // the key itself changes
    cds.FieldByName("NAZWA").SetAsString("siedem");
    cds.Post();
    cds.AppendRecord({Variant(8), Variant(std::string("osiem"))});
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(text(tdb, "select NAZWA from POZYCJA where ID = 7"), "siedem");
    EXPECT_EQ(scalar(tdb, "select count(*) from POZYCJA where ID = 1"), 0);
    EXPECT_EQ(cds.FieldByName("NAZWA").AsString(), "OSIEM");   // refreshed from the table
    cds.First();
    // After the apply, 7 counts as the old key. If OLD_ID were still 1, the delete would match
    // nothing and two rows would remain.
    cds.Delete();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(scalar(tdb, "select count(*) from POZYCJA"), 1);
}

TEST_F(ProviderTest, RowsAffectedOfTheLastExecInTheCallersTransactionAndAlone)
{
    tdb.exec("INSERT INTO POZYCJA VALUES (1, 'a', 1)");
    tdb.exec("INSERT INTO POZYCJA VALUES (2, 'b', 2)");
    sql::Transaction tr(tdb.db());
    Query q(tdb.db(), tr, "quUpd");
    q.SetSQL("update POZYCJA set NAZWA = 'x' where ID <= :ID");
    // In the caller's transaction: asked after later executions and after the commit.
    tr.start();
    q.ParamByName("ID").SetAsInteger(2);
    q.ExecSQL();
    q.ParamByName("ID").SetAsInteger(1);
    // Setting a parameter for the next run must not disturb the count of the last one: ID <= 2
    // changed both rows.
    EXPECT_EQ(q.RowsAffected(), 2);
    q.ExecSQL();
    tr.commit();
    EXPECT_EQ(q.RowsAffected(), 1);
    // A transaction of its own, and a new text: the count of the last run only.
    q.ParamByName("ID").SetAsInteger(0);
    // The caller's transaction has ended, so ExecSQL runs in one that it starts itself. No row has
    // ID <= 0, and the count must be 0 rather than the 1 left from the run before.
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 0);
    q.SetSQL("delete from POZYCJA");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
}
