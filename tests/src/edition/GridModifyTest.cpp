// The modify grid: caption with the rows found, rows that follow edits, appends and deletes.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "ScreensDb.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMQueryEd.h"
#include "NOMARIS/screens/TfmOsobaEdit.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "edition/TNMGridModify.h"
#include "manager/Manager.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"
#include "ui/RadioGroup.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/UserInput.h"
#include "NOMARIS/screens/TNMFrameAdres.h"

using namespace nms;

namespace {

class GridModifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "", 10, "Łódź");
        s.db.addFiz(2, "Kowalczyk", "Anna", "75122400139", "", 20, "Gdańsk");
        s.db.addFiz(3, "Nowak", "Ewa", "02270803624", "", 30, "Kraków");
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& i, const std::string* title, const std::string*) {
                errors.push_back(title ? *title : i.getTitle());
            });
    }
    void TearDown() override {
        mng::Manager::getInstance().setErrorDialog({});
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // The add dialog answered with a person of Opole.
    void answerNewPerson(const std::string& surname, const std::string& name, const std::string& pesel = {}) {
        hook.Answer([=](ui::Form& f) {
            auto& d = dynamic_cast<TfmOsobaEdit&>(f);
            auto& fr = dynamic_cast<TNMFrameFizSimple&>(*d.getFrame());
            fr.dedNazwisko->SetCaption(surname);
            fr.dedImie->SetCaption(name);
            if (!pesel.empty()) fr.dedPesel->SetCaption(pesel);
            d.frmAdres->dcbMiejsc->SetFocus();
            ui::TypeText(*d.frmAdres->dcbMiejsc, "Opole");
            d.frmAdres->dedKodP->SetFocus();
            QApplication::processEvents();
            d.bbWrite->Click();
        });
    }
    std::string field(TNMGridModify& g, const char* name) { return g.dsOsoby.GetDataSet()->FieldByName(name).AsString(); }
    int rows(TNMGridModify& g) { return g.dsOsoby.GetDataSet()->RecordCount(); }
    ScreensDb s;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(GridModifyTest, OpensEmptyThenRowsFollowEditsAppendsAndDeletes) {
    TNMGridModify g(nullptr, s.connection());
    g.Show();
    QApplication::processEvents();
    EXPECT_EQ(g.Caption(), "Modyfikowanie zawartości Nomaris (liczba odczytanych rekordów: 0)");
    EXPECT_FALSE(g.osbEdit->Enabled());
    EXPECT_FALSE(g.osbErase->Enabled());
    EXPECT_FALSE(g.osbUdostepnienia->Enabled());
    shot(g, "TNMGridModify_start");

    g.queryEd()->rgRodzajOsb->SetItemIndex(0);
    g.queryEd()->edNazw->SetCaption("kowal");
    g.search();
    EXPECT_EQ(g.Caption(), "Modyfikowanie zawartości Nomaris (liczba odczytanych rekordów: 2)");
    EXPECT_TRUE(g.osbEdit->Enabled());
    EXPECT_TRUE(g.osbUdostepnienia->Enabled());
    shot(g, "TNMGridModify_wynik");

    // Edit: the row shows the new name and PESEL at once; a cancelled dialog changes nothing.
    const std::string before = field(g, "NAZWA");
    hook.Answer([](ui::Form& f) { dynamic_cast<TfmOsobaEdit&>(f).bbCancel->Click(); });
    g.osbEdit->Execute();
    EXPECT_EQ(field(g, "NAZWA"), before);
    hook.Answer([](ui::Form& f) {
        auto& d = dynamic_cast<TfmOsobaEdit&>(f);
        auto& fr = dynamic_cast<TNMFrameFizSimple&>(*d.getFrame());
        fr.dedNazwisko->SetCaption("Kowalewska");
        d.bbWrite->Click();
    });
    g.osbEdit->Execute();
    EXPECT_NE(field(g, "NAZWA").find("Kowalewska"), std::string::npos) << field(g, "NAZWA");
    EXPECT_EQ(rows(g), 2);

    // Append: the new person's row with its PESEL.
    answerNewPerson("Kowalik", "Piotr", "85010112345");
    g.osbAddFiz->Execute();
    EXPECT_EQ(rows(g), 3);
    EXPECT_EQ(field(g, "NAZWA"), "Kowalik Piotr");
    EXPECT_EQ(field(g, "PESEL"), "85010112345");

    // Delete every row: the last one gone leaves edit, delete and disclosure off.
    while (rows(g) > 0) {
        hook.AnswerResult(ui::mrYes);
        hook.AnswerResult(ui::mrOk);
        g.osbErase->Execute();
    }
    EXPECT_EQ(s.db.count("NM_MAIN", "NAZWA starting with 'Kowal'"), 0);
    EXPECT_EQ(s.db.count("NM_MAIN", "ID_OSOBY = 3"), 1);
    EXPECT_FALSE(g.osbEdit->Enabled());
    EXPECT_FALSE(g.osbErase->Enabled());
    EXPECT_FALSE(g.osbUdostepnienia->Enabled());
    g.Close();
}

// Before the first search "Dodaj" is off; a person added from the grid's menu then is stored
// with no error (there is no result to show it in); the search's result, even an empty one,
// turns "Dodaj" on.
TEST_F(GridModifyTest, APersonAddedBeforeAnySearchIsStoredWithoutAnError) {
    TNMGridModify g(nullptr, s.connection());
    g.Show();
    QApplication::processEvents();
    EXPECT_FALSE(g.bbAppend->Enabled());
    answerNewPerson("Zieliński", "Adam");
    g.osbAddFiz->Execute();
    EXPECT_EQ(s.db.count("NM_MAIN", "NAZWA starting with 'Zieli'"), 1);
    EXPECT_FALSE(g.dsOsoby.GetDataSet()->Active());
    EXPECT_FALSE(g.bbAppend->Enabled());

    g.queryEd()->rgRodzajOsb->SetItemIndex(0);
    g.queryEd()->edNazw->SetCaption("nikt taki");
    g.search();
    EXPECT_EQ(rows(g), 0);
    EXPECT_TRUE(g.bbAppend->Enabled());
    g.Close();
}

// An operator without the add right sees "Dodaj", and pressing it gives the register's refusal
// instead of the add menu; the add actions stay off.
TEST(GridModifyRightsTest, DodajWithoutTheAddRightIsRefused) {
    ScreensDb s("$NMIF");
    s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "", 10, "Łódź");
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    TNMGridModify g(nullptr, s.connection());
    g.Show();
    QApplication::processEvents();
    EXPECT_TRUE(g.bbAppend->Visible());
    EXPECT_FALSE(g.osbAddFiz->Enabled());
    g.search();
    hook.AnswerResult(ui::mrOk);
    g.bbAppend->Click();
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Kontrola uprawnień (Nomaris)");
    EXPECT_EQ(hook.Shown()[0].text.rfind("Brak uprawnień do ", 0), 0u) << hook.Shown()[0].text;
    g.Close();
}
