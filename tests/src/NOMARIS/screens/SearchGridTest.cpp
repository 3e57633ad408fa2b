// The search frame's criteria and the browse grid's search on a real database.
#include <gtest/gtest.h>

#include "ScreensDb.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "manager/db/Query.h"
#include "ui/Action.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/RadioGroup.h"

using namespace nms;

namespace {

class SearchGridTest : public ::testing::Test {
protected:
    SearchGridTest() : grid(nullptr, s.connection()) {}
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "1234563218", 10, "Łódź");
        s.db.addFiz(2, "Kowalczyk", "Anna", "75122400139", "", 20, "Gdańsk");
        s.db.addPrw(4, "Zakład Łączności", "", "610188201", 40, "Łódź");
        s.db.addAdres(41, 4, "Kraków", "Wawelska");
        s.db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (7, 'M', 'N', 'Nowakowie')");
        s.db.exec("insert into NM_MALZ (ID_OSOBY, NAZWA) values (7, 'Nowakowie')");
        grid.setAllowAdd(false, 'N');  // an empty result would offer a new entity
    }
    TNMQueryEd& q() { return *grid.queryEd(); }
    int packet() { return static_cast<data::ClientDataSet*>(grid.dsOsoby.GetDataSet())->PacketRecords(); }
    std::string cell(int row, const char* field) {
        for (int i = 0; i < grid.dgrData->ColumnCount(); ++i)
            if (grid.dgrData->Columns(i).FieldName == field) return grid.dgrData->CellText(row, i);
        return "?";
    }
    ScreensDb s;
    TNMGridSelect grid;
};

}  // namespace

TEST_F(SearchGridTest, CriteriaTravelAsParametersNeverInTheSqlText) {
    q().rgRodzajOsb->SetItemIndex(0);
    q().edNazw->SetCaption("kow");
    q().edImie->SetCaption("ja_");
    q().edMiejsc->SetCaption("łódź");
    mng::Query query;
    q().addConditions(query);
    const std::string sql = query.getSQL();
    EXPECT_EQ(sql.find("KOW"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("ŁÓDŹ"), std::string::npos) << sql;
    // Sorted by name; a surname's rows come in that order from the name procedure, and the
    // same ORDER BY is not sent.
    EXPECT_EQ(query.getOrderBy(), "NM_TA_GLW.NAZWA");
    EXPECT_NE(sql.find(" FROM NM_OSOBY_WG_NAZWY(:"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("ORDER BY"), std::string::npos) << sql;
    std::vector<std::string> values;
    for (int i = 0; i < query.params().Count(); ++i) values.push_back(query.params().Items(i).AsString());
    EXPECT_NE(std::find(values.begin(), values.end(), "KOW%"), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), "JA_"), values.end());  // LIKE as typed, no '%'
    EXPECT_NE(std::find(values.begin(), values.end(), "ŁÓDŹ%"), values.end());
    grid.search();
    EXPECT_EQ(grid.getRecordCount(), 1);
    EXPECT_EQ(cell(0, "NAZWA"), "Kowalski Jan");
}

TEST_F(SearchGridTest, KindSwitchKeepsOrClearsTheNames) {
    q().rgRodzajOsb->SetItemIndex(0);
    EXPECT_EQ(q().laNazw->Caption(), "Nazwisko");
    q().edNazw->SetCaption("Abc");
    q().edImie->SetCaption("Def");
    q().rgRodzajOsb->SetItemIndex(3);
    EXPECT_EQ(q().edNazw->Caption(), "Abc Def");
    EXPECT_EQ(q().edImie->Caption(), "");
    q().rgRodzajOsb->SetItemIndex(1);
    EXPECT_EQ(q().edNazw->Caption(), "");
    EXPECT_EQ(q().laImie->Caption(), "Nazwa skrócona");
    q().edRegon->SetCaption("123");
    q().rgRodzajOsb->SetItemIndex(2);
    EXPECT_FALSE(q().edRegon->Visible());
    EXPECT_EQ(q().edRegon->Caption(), "");
    EXPECT_FALSE(q().edImie->Visible());
}

TEST_F(SearchGridTest, NewPersonFromAFullNameTypedUnderAllKinds) {
    q().edNazw->SetCaption("abc def ghi");
    const Podmiot p = q().makePodmiot('F', OsobaID());
    EXPECT_EQ(p.getOsobaFiz().getNazwisko().text(), "Abc def");
    EXPECT_EQ(p.getOsobaFiz().getImie().text(), "Ghi");
    EXPECT_FALSE(p.isDefined());
}

TEST_F(SearchGridTest, GridListsOneRowPerAddressWithTheKindsColumnsAndCount) {
    grid.search();  // kind N, no criteria: everything, by name
    EXPECT_EQ(grid.getRecordCount(), 5);
    EXPECT_EQ(packet(), -1);
    EXPECT_FALSE(grid.dgrData->FindColumn("PESEL")->Visible);
    EXPECT_EQ(grid.Caption(), "Wybór podmiotu (liczba odczytanych rekordów: 5)");
    // The married couple has no address: one row, address type "Inny".
    EXPECT_EQ(cell(2, "NAZWA"), "Nowakowie");
    EXPECT_EQ(cell(2, "MIASTO"), "");
    EXPECT_EQ(cell(2, "TYP_ADRESU"), "Inny");
    EXPECT_EQ(cell(0, "TYP_ADRESU"), "Meldunkowy");
    EXPECT_TRUE(grid.osbInfo->Enabled());

    q().rgRodzajOsb->SetItemIndex(0);
    grid.search();
    EXPECT_EQ(grid.getRecordCount(), 2);
    EXPECT_TRUE(grid.dgrData->FindColumn("PESEL")->Visible);
    EXPECT_EQ(cell(0, "PESEL"), "75122400139");
    q().rgRodzajOsb->SetItemIndex(1);
    grid.search();
    EXPECT_FALSE(grid.dgrData->FindColumn("PESEL")->Visible);

    q().edNazw->SetCaption("nikt");
    grid.search();
    EXPECT_EQ(grid.getRecordCount(), 0);
    EXPECT_FALSE(grid.osbInfo->Enabled());
    EXPECT_FALSE(grid.osbChanges->Enabled());
    EXPECT_FALSE(grid.osbModifyOwn->Enabled());
    EXPECT_FALSE(grid.osbAddAdr->Enabled());
}

TEST_F(SearchGridTest, AboveHundredRowsTheGridFetchesInPackets) {
    for (int i = 100; i < 196; ++i)
        s.db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (" + std::to_string(i) +
                  ", 'M', 'N', 'Para " + std::to_string(i) + "')");
    grid.search();
    EXPECT_EQ(grid.getRecordCount(), 101);
    EXPECT_EQ(packet(), 100);
    s.db.exec("delete from NM_MAIN where ID_OSOBY = 195");
    grid.search();
    EXPECT_EQ(grid.getRecordCount(), 100);
    EXPECT_EQ(packet(), -1);
}
