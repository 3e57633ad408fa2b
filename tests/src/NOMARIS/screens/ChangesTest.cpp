// Change information and the owner change on a real database: owners and their change-log
// rows written together, nothing written when nothing changed, and a change-log failure
// rolling the owner change back instead of confirming it.
#include <gtest/gtest.h>

#include "ScreensDb.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "NOMARIS/screens/TNMChanges.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

// Person 1 belongs to operator 5 and address 10 has no owner, so each test starts from the owner
// pair "5/0". Dialogs are answered through the hook, while reported errors are collected in a list
// for the test to compare.
class ChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź", "5");
        // The manager is a single shared instance, so this handler replaces the error dialog for
        // the whole process. It keeps only the title: the one passed in, or the exception's own
        // when none is passed.
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& i, const std::string* title, const std::string*) {
                errors.push_back(title ? *title : i.getTitle());
            });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed;
    // a later error would otherwise write to a dead list.
    void TearDown() override { mng::Manager::getInstance().setErrorDialog({}); }
    static void choose(ui::ComboBox* box, const std::string& name) {
        // A missing name fails the assertion and leaves this helper before the index is set, but
        // the calling lambda goes on and still clicks its buttons.
        const int i = box->IndexOf(name);
        ASSERT_GE(i, 0) << name;
        box->SetItemIndex(i);
    }
    std::string log() {
        // Each row becomes code:id:description and the rows are joined with a bar, ordered by
        // operation code. With no rows the aggregate is null, which the text helper returns as
        // "<null>".
        return s.db.text("select list(r, '|') from (select KOD_OPERACJI || ':' || ID_DANYCH || ':' || OPIS as r "
                         "from LZ_LOG where ID_SYSTEMU = 9999 order by KOD_OPERACJI)");
    }
    // Gives person owner, slash, address owner. A null owner is turned into 0, since concatenating
    // a null would make the whole result null.
    std::string owners() { return s.db.text("select coalesce(m.OPER_OSB, 0) || '/' || coalesce(a.OPER_ADR, 0) from NM_MAIN m "
                                            "join NM_ADRES a on a.ID_OSOBY = m.ID_OSOBY where m.ID_OSOBY = 1"); }
    ScreensDb s;
    // A dialog that no test has prepared an answer for ends up here and fails the test with its
    // message.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(ChangesTest, NewOwnersAreWrittenWithTheirChangeLogRows) {
    // Answers are used in the order the dialogs open: the owner form takes this one, and the
    // confirmation raised by the write button takes the next.
    hook.Answer([](ui::Form& f) {
        auto& d = dynamic_cast<TNMChangeOwner&>(f);
        EXPECT_EQ(d.Caption(), "Zmiana własności (id osoby: 1, id adresu: 10)");
        EXPECT_EQ(d.cbOwnerOsb->Caption(), "JAN");
        EXPECT_EQ(d.cbOwnerAdr->Caption(), "");
        // The empty entry is a real choice that clears the owner. The person goes from 5 to none
        // and the address from none to 6, which gives "0/6".
        choose(d.cbOwnerOsb, "");  // the person data gets no owner
        choose(d.cbOwnerAdr, "EWA");
        d.bbWrite->Click();
    });
    hook.AnswerResult(ui::mrOk);
    PodmiotGUI gui(s.connection());
    EXPECT_TRUE(gui.changeOwner(mng::PodmiotID(1, 10)));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].caption, "Zapis");
    EXPECT_EQ(hook.Shown()[1].text, "Zmiany zostały zapisane w bazie danych");
    EXPECT_EQ(owners(), "0/6");
    // Operation 13 carries the person id and 14 the address id. An empty side of the arrow means
    // no owner, so "JAN -> " is a removal and " -> EWA" a first assignment.
    EXPECT_EQ(log(), "13:1:JAN -> |14:10: -> EWA");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ChangesTest, NothingChangedWritesNothingAndStillConfirms) {
    // The write button is clicked with both boxes as they were loaded. The call still succeeds and
    // confirms, but the owners stay "5/0" and the log stays empty.
    hook.Answer([](ui::Form& f) { dynamic_cast<TNMChangeOwner&>(f).bbWrite->Click(); });
    hook.AnswerResult(ui::mrOk);
    PodmiotGUI gui(s.connection());
    EXPECT_TRUE(gui.changeOwner(mng::PodmiotID(1, 10)));
    EXPECT_EQ(owners(), "5/0");
    EXPECT_EQ(log(), "<null>");
}

TEST_F(ChangesTest, AChangeLogFailureRollsTheOwnerBackAndIsReported) {
    s.db.exec("create exception E_NO_LOG 'dziennik niedostępny'");
    // The trigger makes each insert into the change log fail, so the error comes up after the
    // dialog has begun its write, and the owner update has to be undone with it.
    s.db.exec("create trigger LZ_LOG_NO_INSERT for LZ_LOG before insert as begin exception E_NO_LOG; end");
    hook.Answer([](ui::Form& f) {
        auto& d = dynamic_cast<TNMChangeOwner&>(f);
        choose(d.cbOwnerOsb, "EWA");
        d.bbWrite->Click();
        EXPECT_EQ(d.ModalResult(), ui::mrNone);  // stays open, nothing confirmed
        d.bbCancel->Click();
    });
    PodmiotGUI gui(s.connection());
    EXPECT_FALSE(gui.changeOwner(mng::PodmiotID(1, 10)));
    // Only the owner form was shown. The failure went to the error handler and not to a message
    // box, and no confirmation followed.
    EXPECT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"Błąd podczas próby utrwalenia zmian w bazie danych"});
    EXPECT_EQ(owners(), "5/0");
}

TEST_F(ChangesTest, ChangeInformationShowsTheStampsAndTheOwners) {
    // The owner is set by direct SQL, which leaves the address without a change date or operator;
    // the caption then holds just the separator between two empty parts.
    s.db.exec("update NM_ADRES set OPER_ADR = 6 where ID_ADRESU = 10");
    hook.Answer([this](ui::Form& f) {
        auto& d = dynamic_cast<TNMChangesInfo&>(f);
        EXPECT_EQ(d.Caption(), "Informacja o zmianach (id osoby: 1, id adresu: 10)");
        EXPECT_EQ(d.edOwnerOsb->Caption(), "JAN");
        EXPECT_EQ(d.edOwnerAdr->Caption(), "EWA");
        EXPECT_EQ(d.edDataZmAdr->Caption(), ", ");  // an address never changed
        EXPECT_EQ(d.edNazwaPop->Caption(), "");
        d.bbClose->Click();
    });
    PodmiotGUI gui(s.connection());
    gui.changesInfo(mng::PodmiotID(1, 10));
    EXPECT_EQ(hook.Shown().size(), 1u);
}

// Renamed and moved through the register's own save: each change keeps what was there
// before it, and a save that leaves the name or the address alone keeps the earlier value.
TEST_F(ChangesTest, ChangeInformationShowsThePreviousNameAndAddress) {
    PodmiotDB p(s.connection());
    // The first number of each entry picks the data set: 0 holds the common data, 1 the data of
    // the person's kind and 2 the address.
    auto save = [&](int id, int adres, const std::vector<std::pair<int, std::pair<const char*, const char*>>>& values) {
        p.edit(mng::PodmiotID(id, adres));
        for (const auto& [ds, v] : values) {
            data::DataSet* d = p.getDataSet(ds);
            // Several values may go to the same data set, and it is already in edit after the
            // first of them, so Edit is called only from the browse state.
            if (d->State() == data::DataSetState::dsBrowse) d->Edit();
            d->FieldByName(v.first).SetAsString(v.second);
        }
        p.applyUpdates();
    };
    // The first save turns Kowalski into Nowak and moves the address from Długa 1 to Krótka 7/2.
    save(1, 10, {{1, {"NAZWISKO", "Nowak"}}, {2, {"ULICA", "Krótka"}}, {2, {"DOM", "7"}}, {2, {"LOKAL", "2"}}});
    // This save changes the first name but not the address. The previous name therefore becomes
    // "Nowak Jan", while the previous address must still be Długa 1 from the save before.
    save(1, 10, {{1, {"IMIE", "Janusz"}}, {0, {"TELEFON", "42 600 00 00"}}});
    s.db.addPrw(2, "Alfa", "", "", 20, "Gdańsk");
    // Changing only the street type is enough to count as an address change, so the old address is
    // kept for this entity too.
    save(2, 20, {{1, {"NAZWA", "Alfa i Syn"}}, {2, {"TYP_ULICY", "al."}}});

    auto info = [&](int id, int adres, const std::string& name, const std::string& address) {
        // The answer captures the expected texts by reference. That holds because the dialog opens
        // and closes inside the changesInfo call below, before the lambda returns.
        hook.Answer([&](ui::Form& f) {
            auto& d = dynamic_cast<TNMChangesInfo&>(f);
            EXPECT_EQ(d.edNazwaPop->Caption(), name);
            EXPECT_EQ(d.edAdresPop->Caption(), address);
            // Only the last five characters are compared, ", JAN", so the test does not depend on
            // the time of the save. A caption shorter than that makes substr throw.
            EXPECT_EQ(d.edDataZmAdr->Caption().substr(d.edDataZmAdr->Caption().size() - 5), ", JAN");
            d.bbClose->Click();
        });
        PodmiotGUI(s.connection()).changesInfo(mng::PodmiotID(id, adres));
    };
    info(1, 10, "Nowak Jan", "00-950 Warszawa, Łódź, Długa 1");
    info(2, 20, "Alfa", "00-950 Warszawa, Gdańsk, Długa 1");
    EXPECT_EQ(s.db.text("select NAZWISKO || ' ' || IMIE from NM_FIZ where ID_OSOBY = 1"), "Nowak Janusz");
    EXPECT_TRUE(errors.empty());
}

TEST(ChangesRights, OwnerChangeNeedsTheAdministrationRight) {
    // The rights given here leave out the one the owner change needs.
    ScreensDb s("$NMIF;$NMOS");
    s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź");
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);  // the rights message
    PodmiotGUI gui(s.connection());
    EXPECT_FALSE(gui.changeOwner(mng::PodmiotID(1, 10)));
    ASSERT_EQ(hook.Shown().size(), 1u);
    // The single box shown is the rights message, so the owner form was not opened at all.
    EXPECT_EQ(hook.Shown()[0].formName, "MessageDlg");
}
