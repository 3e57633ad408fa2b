// The owner dialog on the owners list of the account editor: a new owner from the entity
// register, a person already on the list, an edit keeping its end date, the representative.
#include <gtest/gtest.h>

#include "EdycjaDb.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "obgui/EDYCJA/VIEW/WlascRow.h"
#include "obgui/EDYCJA/CTRL/WybWlascCtrl.h"
#include "obgui/EDYCJA/VIEW/T_WybWlascFRM.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Form.h"

namespace {

// Fixture around an in-memory owners list. The dialog's controller edits the list's current row,
// and the entity register is replaced by scripted choices in ekrany.wybory.
class WybWlasc : public EdycjaDb {
protected:
    WybWlasc() {
        lista.FieldDefs() = obgui::polaWlasciciela();
        lista.CreateDataSet();
    }
    // Appends and posts one owner with share 1/2 from 2020-01-01, which leaves it as the current
    // row. The OLD_ fields repeat the ids, as for an owner whose person hasn't been changed;
    // dataDo adds the end date 2030-06-30.
    void dodajDoListy(int os, int ad, const char* status, const char* stan, bool dataDo = false) {
        lista.Append();
        lista.FieldByName("ID_OSOBY").SetAsInteger(os);
        lista.FieldByName("ID_ADRESU").SetAsInteger(ad);
        lista.FieldByName("OLD_ID_OSOBY").SetAsInteger(os);
        lista.FieldByName("OLD_ID_ADRESU").SetAsInteger(ad);
        lista.FieldByName("STATUS").SetAsString(status);
        lista.FieldByName("STAN").SetAsString(stan);
        lista.FieldByName("NAZWA").SetAsString("Stary " + std::to_string(os));
        lista.FieldByName("UDZIAL_L").SetAsInteger(1);
        lista.FieldByName("UDZIAL_M").SetAsInteger(2);
        lista.FieldByName("DATA_OD").SetAsDateTime(core::EncodeDate(2020, 1, 1));
        if (dataDo) lista.FieldByName("DATA_DO").SetAsDateTime(core::EncodeDate(2030, 6, 30));
        lista.Post();
    }
    std::string s(const char* f) { return lista.FieldByName(f).AsString(); }

    data::ClientDataSet lista;
};

TEST_F(WybWlasc, ANewOwnerFromTheRegisterIsAppendedWithItsPeriodAndShare) {
    // The register's answers are used in order, one per click on the person button: -1/-1 stands
    // for a cancelled choice, then person 5 with address 50.
    ekrany.wybory = {mng::PodmiotID(-1, -1), mng::PodmiotID(5, 50)};
    obgui::WybWlascCtrl c;
    c.setNew(true);
    c.setDS(&lista);
    // The callback reaches the form through the controller, because the named controls and the
    // edit dataset belong to the concrete form type.
    hook.Answer([&](ui::Form&) {
        T_WybWlascFRM& f = c.form();
        EXPECT_EQ(f.m_EditCD.FieldByName("STATUS").AsString(), "G") << "an empty list: a main owner";
        EXPECT_FALSE(f.bbWrite->Enabled()) << "no person yet";
        f.m_OsobaBT->Click();  // the register's dialog cancelled: nothing changes
        EXPECT_FALSE(f.bbWrite->Enabled());
        f.m_OsobaBT->Click();
        EXPECT_TRUE(f.bbWrite->Enabled());
        EXPECT_EQ(f.m_EditCD.FieldByName("NAZWA").AsString(), "Firma Alfa");
        EXPECT_FALSE(f.m_DoDTP->Checked()) << "open-ended at start";
        EXPECT_FALSE(f.m_PelBT->Enabled());
        // The start date is set on the control, not in the dataset, so the later check of DATA_OD
        // shows that the control's value reaches the list.
        f.m_OdDTP->SetDate(core::EncodeDate(2024, 3, 1));
        zdjecieOkna(f, "T_WybWlascFRM_nowy");
        f.bbWrite->Click();
    });
    EXPECT_EQ(c.showModal(), 1);
    // One letter for each opening of the register, so two clicks give "NN"; the cancelled one
    // counts too.
    EXPECT_EQ(ekrany.rodzaje, "NN");
    // showModal copies the values but leaves the row unposted, so the caller must finish with
    // Post, or with Cancel after a result of 2.
    lista.Post();
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName("ID_OSOBY").AsInteger(), 5);
    EXPECT_EQ(lista.FieldByName("ID_ADRESU").AsInteger(), 50);
    // Name and address come from the register's data for 5/50 and are compared in one string.
    EXPECT_EQ(s("NAZWA") + "|" + s("ULICA") + "|" + s("DOM") + "|" + s("LOKAL") + "|" + s("KOD") + "|" + s("MIEJSCOWOSC"),
              "Firma Alfa|Długa|5|2|19-300|Ełk");
    EXPECT_EQ(s("STATUS"), "G");
    EXPECT_EQ(s("STAN"), "") << "a row added in this editing";
    EXPECT_EQ(lista.FieldByName("UDZIAL_L").AsInteger(), 0) << "an empty numerator arrives as 0";
    EXPECT_TRUE(lista.FieldByName("UDZIAL_M").IsNull()) << "an empty denominator stays empty";
    EXPECT_EQ(lista.FieldByName("DATA_OD").AsDateTime(), core::EncodeDate(2024, 3, 1));
    EXPECT_TRUE(lista.FieldByName("DATA_DO").IsNull());
    EXPECT_TRUE(lista.FieldByName("NAZWA_P").IsNull() || s("NAZWA_P").empty());
}

TEST_F(WybWlasc, APersonAndAddressAlreadyOnTheListIsRefusedAnotherAddressIsNot) {
    dodajDoListy(5, 50, "G", "US");  // even a removed row counts
    // The first choice repeats the listed pair 5/50, the second is the same person at address 51:
    // the check is on person and address together, not on the person alone.
    ekrany.wybory = {mng::PodmiotID(5, 50), mng::PodmiotID(5, 51)};
    obgui::WybWlascCtrl c;
    c.setNew(true);
    c.setDS(&lista);
    hook.Answer([&](ui::Form&) {
        T_WybWlascFRM& f = c.form();
        EXPECT_EQ(f.m_EditCD.FieldByName("STATUS").AsString(), "G") << "the removed main owner does not count";
        f.m_OsobaBT->Click();
        // A refused choice must leave the edit row as it was, still without name and id, so saving
        // stays disabled.
        EXPECT_EQ(f.m_EditCD.FieldByName("NAZWA").AsString(), "");
        EXPECT_TRUE(f.m_EditCD.FieldByName("ID_OSOBY").IsNull());
        EXPECT_FALSE(f.bbWrite->Enabled());
        f.m_OsobaBT->Click();
        EXPECT_EQ(f.m_EditCD.FieldByName("ID_ADRESU").AsInteger(), 51);
        f.bbCancel->Click();
    });
    // Queued after the form's answer because the warning opens while that answer is still running;
    // in the other order this result would close the form itself.
    hook.AnswerResult(1);  // the warning, shown inside the form
    EXPECT_EQ(c.showModal(), 2);
    EXPECT_EQ(komunikaty(), (std::vector<std::string>{"Uwaga!|Ten właściciel jest już przypisany do konta wymiarowego!"}));
    // Cancel drops the row the controller had appended, leaving just the removed owner.
    lista.Cancel();
    EXPECT_EQ(lista.RecordCount(), 1);
}

TEST_F(WybWlasc, AnEditKeepsTheEndDateAndUntickingTheRepresentativeEmptiesIt) {
    dodajDoListy(6, 60, "G", "ED");
    // Added last, so this owner is the current row and the one that the controller edits; the main
    // owner 6 only stands beside it.
    dodajDoListy(5, 50, "I", "ED", true);
    lista.Edit();
    lista.FieldByName("NAZWA_P").SetAsString("Gamma SA");
    lista.FieldByName("ID_OSOBY_P").SetAsInteger(7);
    lista.FieldByName("ID_ADRESU_P").SetAsInteger(70);
    lista.Post();
    // Chooses the very person and address being edited, which the duplicate check also finds on
    // the list and refuses.
    ekrany.wybory = {mng::PodmiotID(5, 50)};
    obgui::WybWlascCtrl c;
    c.setNew(false);
    c.setDS(&lista);
    hook.Answer([&](ui::Form&) {
        T_WybWlascFRM& f = c.form();
        EXPECT_TRUE(f.m_DoDTP->Checked()) << "an owner with an end date opens with it ticked";
        EXPECT_EQ(f.m_DoDTP->Date(), core::EncodeDate(2030, 6, 30));
        EXPECT_TRUE(f.m_PelCB->Checked());
        EXPECT_TRUE(f.m_PelBT->Enabled());
        f.m_OsobaBT->Click();  // the edited row itself is on the list
        // Unticking empties the representative's name at once and disables its button, without
        // waiting for the save.
        f.m_PelCB->SetChecked(false);
        EXPECT_FALSE(f.m_PelBT->Enabled());
        EXPECT_TRUE(f.m_EditCD.FieldByName("NAZWA_P").AsString().empty());
        EXPECT_FALSE(f.bbWrite->Enabled()) << "the refused person left the name empty";
        f.bbCancel->Click();
    });
    hook.AnswerResult(1);
    EXPECT_EQ(c.showModal(), 2);
    EXPECT_EQ(komunikaty().size(), 1u);
    // The dialog works on its own edit dataset, so after Cancel the list still holds the
    // representative 7 that was emptied there.
    lista.Cancel();

    // Saved untouched: the end date stays, the representative too.
    obgui::WybWlascCtrl c2;
    c2.setNew(false);
    c2.setDS(&lista);
    // The second controller loads the row afresh and saves without any change, so whatever differs
    // afterwards would be lost in loading or writing back.
    hook.Answer([&](ui::Form&) { c2.form().bbWrite->Click(); });
    EXPECT_EQ(c2.showModal(), 1);
    lista.Post();
    EXPECT_EQ(lista.FieldByName("DATA_DO").AsDateTime(), core::EncodeDate(2030, 6, 30));
    EXPECT_EQ(lista.FieldByName("ID_OSOBY_P").AsInteger(), 7);
    EXPECT_EQ(s("STATUS"), "I");
    EXPECT_EQ(lista.RecordCount(), 2);
}

TEST_F(WybWlasc, ANewOwnerBesideAMainOwnerStartsAsACoOwner) {
    dodajDoListy(6, 60, "G", "ED");
    obgui::WybWlascCtrl c;
    c.setNew(true);
    c.setDS(&lista);
    // The status is proposed as soon as the list is set, so the form can be read without being
    // shown. With a main owner present it is "I", not the "G" given for an empty list.
    EXPECT_EQ(c.form().m_EditCD.FieldByName("STATUS").AsString(), "I");
}

}  // namespace
