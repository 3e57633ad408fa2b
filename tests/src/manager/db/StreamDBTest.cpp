// The editable stream: cached edits written back in one transaction, misuse messages,
// refused rows, filters, indexes and packets.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/DataSetProvider.h"
#include "data/Field.h"
#include "manager/db/DbErrors.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"

using namespace mng;

namespace {

// The tests count on codes 3 and 25 being among these rows: 3 is edited, or repeated to provoke a
// key error, and 25 is erased or filtered out.
const char* kSelect = "select * from LZ_OPERACJE where ID_SYSTEMU = 512 order by KOD_OPERACJI";

// Runs f and requires a VKEStreamDB with exactly this title. An exception of another type is not
// caught here and makes the test fail, and so does a call that returns normally.
void expectStreamError(const std::function<void()>& f, const std::string& title) {
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << title;
    } catch (const VKEStreamDB& e) {
        EXPECT_EQ(e.getTitle(), title);
        EXPECT_EQ(e.className(), "VKEStreamDB");
    }
}

// Posts a complete row into the stream's cache, so nothing reaches the database before
// applyUpdates(). The stream must be open and not in edit mode, otherwise append() raises an
// error.
void appendRow(StreamDB& s, int system, int code, const std::string& text) {
    s.append();
    s.fieldByName("ID_SYSTEMU").SetAsInteger(system);
    s.fieldByName("KOD_OPERACJI").SetAsInteger(code);
    s.fieldByName("OPIS").SetAsString(text);
    s.post();
}

}  // namespace

using StreamTest = LibTest;
// Every test of this suite runs once with library kind 1 and once with kind 2, so what is expected
// below has to hold for both.
INSTANTIATE_TEST_SUITE_P(Libs, StreamTest, ::testing::Values(1, 2));

TEST_P(StreamTest, AppendEditEraseAreWrittenInOneApply) {
    start();
    StreamDB s;
    s.openSQL(kSelect);
    ASSERT_FALSE(s.isEmpty());
    appendRow(s, 512, 40, "Nowa operacja");
    EXPECT_TRUE(s.isModified());
    // fx.count() asks the database and not the stream. Row 40 is posted but not applied, so the
    // table does not have it yet.
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=40"), 0);
    // A fatal check, because after a failed locate() the edit below would change whatever row the
    // cursor happened to be on.
    ASSERT_TRUE(s.locate("KOD_OPERACJI", core::Variant(3)));
    s.edit();
    s.fieldByName("OPIS").SetAsString("Aktualizacja bazy – zmieniona");
    s.post();
    ASSERT_TRUE(s.locate("KOD_OPERACJI", core::Variant(25)));
    s.erase();
    s.applyUpdates();
    // A successful apply turns the cached changes into the accepted state, so nothing is left to
    // send again.
    EXPECT_FALSE(s.isModified());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=512 and KOD_OPERACJI=40"), 1);
    EXPECT_EQ(fx.scalar("select OPIS from LZ_OPERACJE where ID_SYSTEMU=512 and KOD_OPERACJI=3").toString(),
              "Aktualizacja bazy – zmieniona");
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=512 and KOD_OPERACJI=25"), 0);
    s.close();
    EXPECT_FALSE(s.isActive());
}

TEST_P(StreamTest, RefusedRowRaisesKeepsTheChangesAndWritesNothing) {
    start();
    StreamDB s;
    s.openSQL(kSelect);
    // The valid row goes first and the repeated key 3 second. If rows were committed one by one,
    // 41 would be in the table after the failure.
    appendRow(s, 512, 41, "Pierwsza");
    appendRow(s, 512, 3, "Powtórzony klucz");
    try {
        s.applyUpdates();
        FAIL();
    } catch (const VKEStreamDB& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas utrwalania zmian w bazie danych");
        // The title is the stream's own, while the message carries the database's text, recognised
        // here by the name of the violated key.
        EXPECT_NE(e.getMessage().find("PK_LZ_OPERACJE"), std::string::npos) << e.getMessage();
        // The error reports the select that the stream was opened with, not the insert that was
        // refused.
        EXPECT_EQ(e.getQuery(), kSelect);
    }
    // The failed apply must not cost the operator any work: the database is left without either
    // row, and the cache still holds both changes.
    EXPECT_TRUE(s.isModified());
    EXPECT_GT(s.dataSet().ChangeCount(), 0);
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=41"), 0);
    // The operator corrects the row and applies again.
    ASSERT_TRUE(s.locate("OPIS", core::Variant(std::string("Powtórzony klucz"))));
    s.edit();
    s.fieldByName("KOD_OPERACJI").SetAsInteger(42);
    // There is no post() before this call: applyUpdates() takes along the row that is still being
    // edited.
    s.applyUpdates();
    // A count of 2 shows that row 41, kept since the failed attempt, was sent together with the
    // corrected row 42.
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI in (41,42)"), 2);
}

TEST_P(StreamTest, AnUpdateErrorTakenByTheHandlerLetsTheRestCommit) {
    start();
    // Counts the errors and replies with whatever answer holds at the time, so one object serves
    // both halves of the test. By returning true it tells the stream that the error has been taken
    // care of.
    struct Tolerant : StreamDB::EventsDefault {
        int errors = 0;
        data::ResolverResponse answer = data::ResolverResponse::rrIgnore;
        bool updateError(StreamDB&, data::DataSet&, data::EUpdateError&, data::UpdateKind,
                         data::ResolverResponse& response) override {
            ++errors;
            response = answer;
            return true;
        }
    } events;
    StreamDB s;
    // The handler has to be set before opening, because an open stream refuses it. It is declared
    // ahead of the stream and so outlives it.
    s.setEventsHandler(&events, false);
    s.openSQL(kSelect);
    appendRow(s, 512, 43, "Dobra");
    appendRow(s, 512, 3, "Zła");
    // With rrIgnore the apply passes over the repeated key 3 and goes on, so row 43 is committed
    // although one row failed.
    EXPECT_NO_THROW(s.applyUpdates());
    EXPECT_EQ(events.errors, 1);
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=43"), 1);
    EXPECT_TRUE(s.isModified());  // the skipped row keeps its change
    // Drops the change that the refused row still carries. Otherwise it would be sent again with
    // the next apply and add to the two rows of the second half.
    s.cancelUpdates();
    // A handler that takes the error but lets the apply stop: nothing was written, and
    // the stream does not report success.
    events.answer = data::ResolverResponse::rrSkip;
    appendRow(s, 512, 46, "Dobra");
    appendRow(s, 512, 3, "Zła");
    EXPECT_THROW(s.applyUpdates(), VKEStreamDB);
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=46"), 0);
}

TEST_P(StreamTest, MisuseIsRefusedWithThePartsMessages) {
    start();
    StreamDB s;
    // The stream has a query but is not opened. In this state edit, append, erase, apply and
    // refresh are all refused.
    s.setSQL(kSelect);
    expectStreamError([&] { s.edit(); }, "Próba edycji zamkniętego zbioru danych");
    expectStreamError([&] { s.append(); }, "Próba edycji zamkniętego zbioru danych");
    expectStreamError([&] { s.erase(); }, "Próba usunięcia rekordu z zamkniętego zbioru danych");
    expectStreamError([&] { s.applyUpdates(); },
                      "Utrwalenie zmian w bazie danych nie jest możliwe - zbiór danych jest zamknięty");
    expectStreamError([&] { s.refresh(); },
                      "Ponowne odczytanie danych nie jest możliwe - zbiór danych jest zamknięty");
    StreamDB empty;
    // No row has system -1, so this stream is open but empty. edit() and erase() need a current
    // row and report that with other messages than on a closed stream.
    empty.openSQL("select * from LZ_OPERACJE where ID_SYSTEMU = -1");
    expectStreamError([&] { empty.edit(); }, "Próba wprowadzenia w tryb edycji pustego zbioru danych");
    expectStreamError([&] { empty.erase(); }, "Próba usunięcia rekordu z pustego zbioru danych");
    s.open();
    expectStreamError([&] { s.setEventsHandler(nullptr, false); },
                      "Określanie obiektu do obsługi zdarzeń nie jest możliwe przy otwartym zbiorze danych");
    // The first edit() succeeds and the stream stays in edit mode until post(), so the four calls
    // that follow are refused for that reason.
    s.edit();
    expectStreamError([&] { s.edit(); }, "Zbiór danych jest już w trybie edycji");
    expectStreamError([&] { s.append(); }, "Zbiór danych jest już w trybie edycji");
    expectStreamError([&] { s.erase(); }, "Zbiór danych jest w trybie edycji (usunięcie nie jest możliwe)");
    expectStreamError([&] { s.refresh(); },
                      "Ponowne odczytanie danych nie jest możliwe - zbiór danych jest w trybie edycji");
    s.fieldByName("OPIS").SetAsString("zmiana");
    // Posting ends edit mode but leaves a change that is not applied. refresh() is still refused,
    // now because of that change, which reading the data again would lose.
    s.post();
    expectStreamError([&] { s.refresh(); },
                      "Ponowne odczytanie danych nie jest możliwe - zbiór danych ma niezapisane zmiany");
    // Once the change is dropped nothing stands in the way, and the same refresh() goes through.
    s.cancelUpdates();
    EXPECT_FALSE(s.isModified());
    EXPECT_NO_THROW(s.refresh());
    s.close();
    EXPECT_NO_THROW(s.setEventsHandler(nullptr, false));
}

TEST_P(StreamTest, FilterAndIndexChangeOnlyWhenTheTextDiffers) {
    start();
    StreamDB s;
    s.openSQL("select * from LZ_OPERACJE");
    s.setFilter(" ID_SYSTEMU = 1 ", true);
    EXPECT_EQ(s.filterText(), "ID_SYSTEMU = 1");
    EXPECT_TRUE(s.dataSet().Filtered());
    // After trimming this is the filter text already set, so the call has no effect at all: the
    // filter stays on although false is passed.
    s.setFilter("ID_SYSTEMU = 1", false);
    EXPECT_TRUE(s.dataSet().Filtered());
    int n = 0;
    for (s.first(); !s.isEof(); s.next()) {
        EXPECT_EQ(s.fieldByName("ID_SYSTEMU").AsInteger(), 1);
        ++n;
    }
    // The loop shows that no other system's row gets through, and the total shows that none of the
    // five rows of system 1 is missing.
    EXPECT_EQ(n, 5);
    s.setIndexFieldNames("OPIS");
    // Trimmed and compared without regard to case, this is the index already in use, so the name
    // stays in capitals as first given.
    s.setIndexFieldNames(" opis ");
    EXPECT_EQ(s.dataSet().IndexFieldNames(), "OPIS");
    expectStreamError([&] { s.setIndexFieldNames("NIE_MA_POLA"); },
                      "Błąd poczas określanie warunku indeksującego dane (wyrażenie: 'NIE_MA_POLA')");
}

TEST_P(StreamTest, CountCheckFetchesASmallResultAtOnce) {
    start();
    Query q("LZ_OPERACJE", "", false);
    StreamDB s;
    // The packet size asked for is 50, and true turns on the count check. The result is small
    // enough to be fetched whole, so the size becomes -1, which stands for all records, and no
    // transaction has to stay open for later packets.
    s.openQuery(q, 50, true);
    EXPECT_EQ(s.dataSet().PacketRecords(), -1);
    EXPECT_FALSE(s.query().inTransaction());
    s.close();
    // The table has more than 5 rows, so the packet size stays as given and the loop has to draw
    // further packets while it moves on.
    s.openQuery(q, 5, true);
    EXPECT_EQ(s.dataSet().PacketRecords(), 5);
    int n = 0;
    for (s.first(); !s.isEof(); s.next()) ++n;
    EXPECT_EQ(n, fx.count("LZ_OPERACJE"));  // several packets
    s.close();
    // However the rows were fetched, closing the stream must leave no transaction behind.
    EXPECT_FALSE(s.query().inTransaction());
}

TEST_P(StreamTest, StreamInACallersTransactionLeavesTheEndToTheCaller) {
    start();
    TransactionDB tx;
    tx.startTransaction();
    {
        // The stream is built on the caller's transaction. Neither applyUpdates(), nor close(),
        // nor the end of this block, which destroys the stream, may commit it.
        StreamDB s(tx);
        s.openSQL(kSelect);
        appendRow(s, 512, 44, "W transakcji");
        s.applyUpdates();
        s.close();
    }
    EXPECT_TRUE(tx.isActive());
    // fx.count() reads from outside the transaction, so a 0 here means that the row was sent but
    // not committed.
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=44"), 0);
    tx.rollback();
    // Had the stream committed on its own, the rollback could not have removed the row and the
    // count would be 1.
    EXPECT_EQ(fx.count("LZ_OPERACJE", "KOD_OPERACJI=44"), 0);
}

TEST_P(StreamTest, EventsReachTheHandler) {
    start();
    struct Counting : StreamDB::EventsDefault {
        int opens = 0, posts = 0, newRecords = 0, filtered = 0;
        bool wantsFilterRecord(StreamDB&) override { return true; }
        void afterOpen(StreamDB&) override { ++opens; }
        void beforePost(StreamDB&) override { ++posts; }
        // Fills in the system of each appended row, so the test gives just the code and the text
        // and still ends up with a row for 512.
        void newRecord(StreamDB& s) override {
            ++newRecords;
            s.fieldByName("ID_SYSTEMU").SetAsInteger(512);
        }
        void filterRecord(StreamDB& s, bool& accept) override {
            ++filtered;
            // Hides code 25, which is why locate() fails on it although the table holds that row.
            accept = s.fieldByName("KOD_OPERACJI").AsInteger() != 25;
        }
        void getTableName(StreamDB&, data::DataSet*, std::string& table) override { table = "LZ_OPERACJE"; }
    } events;
    StreamDB s;
    s.setEventsHandler(&events, false);
    s.openSQL(kSelect);
    // No filter text was set, so the handler alone decides which rows are shown.
    s.setFiltered(true);
    EXPECT_FALSE(s.locate("KOD_OPERACJI", core::Variant(25)));
    s.append();
    s.fieldByName("KOD_OPERACJI").SetAsInteger(45);
    s.fieldByName("OPIS").SetAsString("Z domyślnym systemem");
    // The appended row has not been posted, so applyUpdates() posts it first. That is the one
    // beforePost() counted below.
    s.applyUpdates();
    EXPECT_EQ(events.opens, 1);
    EXPECT_EQ(events.posts, 1);
    EXPECT_EQ(events.newRecords, 1);
    EXPECT_GT(events.filtered, 0);
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=512 and KOD_OPERACJI=45"), 1);
}

TEST_P(StreamTest, KeyFieldsReceiveTheValuesTheServerGenerates) {
    start();
    StreamDB s;
    // The key is named while the stream has no fields yet. The flag is on ID_LOG once the stream
    // is open, and OPIS goes without it.
    s.setKeyFields("ID_LOG");
    s.openSQL("select * from LZ_LOG");
    EXPECT_TRUE(s.fieldByName("ID_LOG").HasProviderFlag(data::pfInKey));
    EXPECT_FALSE(s.fieldByName("OPIS").HasProviderFlag(data::pfInKey));
    // The trigger gives the key: the form lets the row go without it.
    s.fieldByName("ID_LOG").SetRequired(false);
    s.append();
    s.fieldByName("OPIS").SetAsString("Wpis ze strumienia");
    s.fieldByName("ID_SYSTEMU").SetAsInteger(512);
    s.applyUpdates();
    // The key made by the trigger comes back into the row that the stream holds, with no refresh()
    // in between, and it is the same number that the table has.
    EXPECT_FALSE(s.fieldByName("ID_LOG").IsNull());
    EXPECT_EQ(s.fieldByName("ID_LOG").AsInteger(),
              fx.scalar("select ID_LOG from LZ_LOG where OPIS='Wpis ze strumienia'").toInt());
}
