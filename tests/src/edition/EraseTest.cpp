// Deleting a person or one of its addresses through the register's GUI helper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScreensDb.h"
#include "NOMARIS/screens/PodmiotGUI.h"
#include "manager/Manager.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

// Closes the next box with the result, rendering it first when a name is given.
void answer(ui::ModalHook& hook, int result, const std::string& shotName = {}) {
    // The answer runs later, when the box opens, so result and shotName are captured by value;
    // references would dangle once this helper has returned. The shot comes before SetModalResult,
    // which ends the box.
    hook.Answer([result, shotName](ui::Form& f) {
        if (!shotName.empty()) shot(f, shotName);
        f.SetModalResult(result);
    });
}

// Two subjects cover both outcomes of a deletion: person 1 has the single address 10, so losing it
// means losing the person, while entity 2 has addresses 20 and 21 and survives the loss of one.
class EraseTestBase : public ::testing::Test {
protected:
    // The rights string must be passed here because s is built with it before SetUp runs; the
    // derived fixtures differ in nothing else.
    explicit EraseTestBase(const std::string& rights) : s(rights) {}
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "", 10, "Łódź");
        s.db.addPrw(2, "Zakład Łączności", "5260250995", "610188201", 20, "Kraków");
        s.db.addAdres(21, 2, "Gdańsk", "Krótka");
        // The handler captures this fixture while the Manager is a singleton that outlives it, so
        // TearDown has to replace the handler. A title or details passed by pointer wins over the
        // exception's own, and each entry reads "title: details".
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info& i, const std::string* title, const std::string* details) {
                errors.push_back((title ? *title : i.getTitle()) + ": " + (details ? *details : i.getDescription()));
            });
    }
    void TearDown() override { mng::Manager::getInstance().setErrorDialog({}); }
    // Built on first use and then kept, so consecutive calls in one test go through the same
    // helper object and its connection.
    PodmiotGUI& gui() {
        if (!gui_) gui_ = std::make_unique<PodmiotGUI>(s.connection());
        return *gui_;
    }
    long long rows(const std::string& table, int idOsoby) {
        return s.db.count(table, "ID_OSOBY = " + std::to_string(idOsoby));
    }
    // Members are destroyed in reverse order, so gui_ goes before the hook and before the database
    // whose connection it was given. Keep s declared first.
    ScreensDb s;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    std::unique_ptr<PodmiotGUI> gui_;
    std::vector<std::string> errors;
};

class EraseTest : public EraseTestBase {
protected:
    EraseTest() : EraseTestBase("$NMIF;$NMAD;$NMOS;$NMAM") {}
};

class EraseOwnerTest : public EraseTestBase {
protected:
    // With these rights data assigned to another operator is refused before any question is asked.
    EraseOwnerTest() : EraseTestBase("$NMIF;$NMDL") {}
};

// The parts share no bits, so they add up: 0x30 + 4 + 0x100 = 0x134 here and 0x131 for the
// confirmation below. A refusal box has the bare 0x30.
constexpr int kYesNoNoDefault = 0x30 | 4 | 0x100;
constexpr int kOkCancelCancelDefault = 0x30 | 1 | 0x100;

}  // namespace

// Three attempts on the same person run in sequence: yes then cancel, no, and yes then OK. The
// first two must leave the rows untouched or the last one has nothing to delete.
TEST_F(EraseTest, OnlyAddressTakesThePersonAfterTwoQuestionsAndCancelKeeps) {
    answer(hook, ui::mrYes, "Usuwanie_pytanie1");
    answer(hook, ui::mrCancel, "Usuwanie_pytanie2");
    // Answers are queued before the call because erase does not return until its boxes are closed.
    EXPECT_FALSE(gui().erase(mng::PodmiotID(1, 10)));
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Usuwanie danych");
    EXPECT_EQ(hook.Shown()[0].text, "Czy na pewno usunąć wybraną osobę z bazy?");
    EXPECT_EQ(hook.Shown()[0].style, kYesNoNoDefault);
    EXPECT_EQ(hook.Shown()[1].text, "Proszę potwierdzić usunięcie danych wybranej osoby");
    EXPECT_EQ(hook.Shown()[1].style, kOkCancelCancelDefault);
    EXPECT_EQ(rows("NM_MAIN", 1), 1);

    hook.AnswerResult(ui::mrNo);
    EXPECT_FALSE(gui().erase(mng::PodmiotID(1, 10)));
    // Shown() accumulates over the test: two boxes from the first attempt plus one now. A "no" to
    // the first question therefore ends the deletion without the second one.
    EXPECT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(rows("NM_ADRES", 1), 1);

    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    EXPECT_TRUE(gui().erase(mng::PodmiotID(1, 10)));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(rows("NM_MAIN", 1), 0);
    EXPECT_EQ(rows("NM_FIZ", 1), 0);
    EXPECT_EQ(rows("NM_ADRES", 1), 0);
    // The change log gets one row per deleted thing: code 12 carries the address id (10), code 11
    // the person id (1). The descriptions have to be composed from data that is gone once the
    // deletion is done.
    EXPECT_EQ(s.db.text("select OPIS from LZ_LOG where ID_SYSTEMU = 9999 and KOD_OPERACJI = 12 and ID_DANYCH = 10"),
              "Usunięty adres: 00-950 Warszawa, Łódź, Długa 1");
    EXPECT_EQ(s.db.text("select OPIS from LZ_LOG where ID_SYSTEMU = 9999 and KOD_OPERACJI = 11 and ID_DANYCH = 1"),
              "Usunięta osoba: Kowalski Jan");
}

TEST_F(EraseTest, OneOfTwoAddressesLeavesThePersonAndTheOther) {
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    EXPECT_TRUE(gui().erase(mng::PodmiotID(2, 21)));
    EXPECT_EQ(rows("NM_MAIN", 2), 1);
    EXPECT_EQ(rows("NM_PRAWNE", 2), 1);
    // list() joins the remaining ids into one text, so "20" proves both that 21 went and that
    // nothing else stayed.
    EXPECT_EQ(s.db.text("select list(ID_ADRESU) from NM_ADRES where ID_OSOBY = 2"), "20");
    EXPECT_EQ(s.db.count("LZ_LOG", "ID_SYSTEMU = 9999 and KOD_OPERACJI = 11"), 0);
    EXPECT_EQ(s.db.count("LZ_LOG", "ID_SYSTEMU = 9999 and KOD_OPERACJI = 12 and ID_DANYCH = 21"), 1);
}

// The address's own systems, or all the person's when the address id is undefined.
TEST_F(EraseTest, UsedPersonGetsOneQuestionNamingTheSystems) {
    // Systems 1 and 2 use address 20 and system 3 uses address 21. Asked with address -1 the count
    // is 3, asked with address 20 it is 2.
    s.db.exec("insert into NM_FLAGI (ID_SYSTEMU, ID_OSOBY, ID_ADRESU) values (1, 2, 20)");
    s.db.exec("insert into NM_FLAGI (ID_SYSTEMU, ID_OSOBY, ID_ADRESU) values (2, 2, 20)");
    s.db.exec("insert into NM_FLAGI (ID_SYSTEMU, ID_OSOBY, ID_ADRESU) values (3, 2, 21)");
    hook.AnswerResult(ui::mrNo);
    EXPECT_FALSE(gui().canDelete(mng::PodmiotID(2, -1)));
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text,
              "Dane wybranej osoby są wykorzystywane w innych systemach (liczba systemów: 3).\n"
              "Czy pomimo tego usunąć te dane?");
    EXPECT_EQ(hook.Shown()[0].style, kYesNoNoDefault);

    // A single answer is queued: for data in use the question with the system count replaces both
    // ordinary ones, and one "yes" deletes.
    hook.AnswerResult(ui::mrYes);
    EXPECT_TRUE(gui().erase(mng::PodmiotID(2, 20)));
    EXPECT_NE(hook.Shown().back().text.find("(liczba systemów: 2)"), std::string::npos);
    // The two flags of address 20 go with it, leaving 3 - 2 = 1, the flag of address 21.
    EXPECT_EQ(s.db.count("NM_FLAGI"), 1);
    EXPECT_EQ(rows("NM_ADRES", 2), 1);
}

TEST_F(EraseTest, PersonKeptByAForeignKeyIsReportedAndNothingGoes) {
    // The reference has no delete rule, so the server refuses to remove NM_MAIN row 1 while
    // T_UZYCIE points at it.
    s.db.exec("create table T_UZYCIE (ID_OSOBY integer references NM_MAIN (ID_OSOBY))");
    s.db.exec("insert into T_UZYCIE values (1)");
    // Counted beforehand and compared at the end, so the check holds whatever rows the set-up may
    // have logged.
    const long long logs = s.db.count("LZ_LOG");
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(gui().erase(mng::PodmiotID(1, 10)));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Błąd podczas usuwania danych osobowych: Wybranej osoby nie można usunąć z bazy (jej dane "
                         "mogą być wykorzystywane w innych systemach)");
    EXPECT_EQ(rows("NM_MAIN", 1), 1);
    EXPECT_EQ(rows("NM_FIZ", 1), 1);
    // The address must still be there too: the refusal undoes the whole deletion, not just the
    // step that hit the foreign key.
    EXPECT_EQ(rows("NM_ADRES", 1), 1);
    EXPECT_EQ(s.db.count("LZ_LOG"), logs);
}

// The deletion and its change-log rows are one transaction: no log, no deletion, and the
// deletion's error box.
TEST_F(EraseTest, ChangeLogFailureKeepsThePersonAndIsReported) {
    s.db.exec("create exception E_BEZ_LOGU 'dziennik zmian niedostępny'");
    // Every insert into LZ_LOG now raises, so the deletion fails on its log row even though
    // nothing references the person.
    s.db.exec("create trigger T_BEZ_LOGU for LZ_LOG before insert as begin exception E_BEZ_LOGU; end");
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(gui().erase(mng::PodmiotID(1, 10)));
    EXPECT_EQ(rows("NM_MAIN", 1), 1);
    EXPECT_EQ(rows("NM_FIZ", 1), 1);
    EXPECT_EQ(rows("NM_ADRES", 1), 1);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 is a starts-with test; the server's own wording after the title is
    // left open.
    EXPECT_EQ(errors[0].rfind("Błąd podczas usuwania danych osobowych: ", 0), 0u) << errors[0];
}

TEST_F(EraseOwnerTest, OtherOperatorsDataIsRefusedWordForWord) {
    struct Case {
        const char* name;
        const char* sql;
        int idOsoby, idAdresu;
        const char* text;
    };
    const Case cases[] = {
        {"address owner", "update NM_ADRES set OPER_ADR = 6 where ID_ADRESU = 21", 2, 21,
         "Usunięcie wybranych danych nie jest możliwe, ponieważ\ndane adresowe są przypisane do innego operatora"
         "\n\nWłaściciel danych adresowych: 'EWA'"},
        {"person owner of the only address", "update NM_MAIN set OPER_OSB = 6 where ID_OSOBY = 1", 1, 10,
         "Usunięcie wybranych danych nie jest możliwe, ponieważ\ndane osobowe są przypisane do innego operatora"
         "\n\nWłaściciel danych osobowych: 'EWA'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Updates stay in force between cases, which is harmless as each case takes a different
        // person. Address 21 still belongs to operator 6 after the loop, so the final check uses
        // address 20.
        s.db.exec(c.sql);
        // A fresh hook per case makes Shown() start at zero; the fixture's hook serves again after
        // the loop.
        ui::ModalHook h{[](const std::string& m) { ADD_FAILURE() << m; }};
        h.AnswerResult(ui::mrOk);
        EXPECT_FALSE(gui().erase(mng::PodmiotID(c.idOsoby, c.idAdresu)));
        ASSERT_EQ(h.Shown().size(), 1u);
        EXPECT_EQ(h.Shown()[0].caption, "Usuwanie danych");
        EXPECT_EQ(h.Shown()[0].text, c.text);
        EXPECT_EQ(h.Shown()[0].style, 0x30);
        EXPECT_EQ(rows("NM_ADRES", c.idOsoby), c.idOsoby == 2 ? 2 : 1);
    }
    // The person's owner does not matter while another address stays.
    s.db.exec("update NM_MAIN set OPER_OSB = 6 where ID_OSOBY = 2");
    // Reaching the question is the proof that the owner check passed; "no" then keeps the data.
    hook.AnswerResult(ui::mrNo);
    EXPECT_FALSE(gui().erase(mng::PodmiotID(2, 20)));
    EXPECT_EQ(hook.Shown().back().text, "Czy na pewno usunąć wybraną osobę z bazy?");
}

namespace {
class EditOwnerTest : public EraseTestBase {
protected:
    EditOwnerTest() : EraseTestBase("$NMIF;$NMOS;$NMMW") {}
};
}  // namespace

// An own-data-only operator edits when owning either part; the refusal names one owner
// when both parts have the same one, both otherwise.
TEST_F(EditOwnerTest, RefusalNamesTheOwners) {
    // Operator 7 has to exist for the last case, where the refusal looks up a second owner's name.
    s.db.addOperator(7, "OLA", "$NMIF");
    struct Case {
        int osb, adr;
        const char* tail;  // empty: allowed
    };
    const Case cases[] = {
        {6, 5, ""},
        {5, 6, ""},
        {6, 6, "Właściciel danych: 'EWA'"},
        {6, 7, "Właściciel danych osobowych: 'EWA'\nWłaściciel danych adresowych: 'OLA'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        s.db.exec("update NM_MAIN set OPER_OSB = " + std::to_string(c.osb) + " where ID_OSOBY = 1");
        s.db.exec("update NM_ADRES set OPER_ADR = " + std::to_string(c.adr) + " where ID_ADRESU = 10");
        ui::ModalHook h{[](const std::string& m) { ADD_FAILURE() << m; }};
        // An answer is queued only where a refusal is expected, so the allowed cases must open no
        // box.
        if (*c.tail) h.AnswerResult(ui::mrOk);
        // An empty tail makes *c.tail the terminating zero, so !*c.tail is true exactly for the
        // allowed cases. With {6, 5} the address is the operator's own, and owning one part is
        // enough.
        EXPECT_EQ(gui().canEdit(mng::PodmiotID(1, 10)), !*c.tail);
        if (*c.tail) {
            ASSERT_EQ(h.Shown().size(), 1u);
            EXPECT_EQ(h.Shown()[0].caption, "Kontrola uprawnień");
            EXPECT_EQ(h.Shown()[0].text, std::string("Operator może edytować tylko dane przez siebie wprowadzone\n"
                                                     "Wybrana osoba przypisana jest do innego operatora\n\n") +
                                             c.tail);
        }
    }
}
