// The deferral window and its new-charge dialog over a real database, offscreen: the sums
// that allow "&Księguj", the instalment and VAT the dialog proposes, the remembered
// settings, a refused write and a write whose confirmation fails after the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "KsiegowyDb.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrEditFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCtrl.h"
#include "components/NumEdit.h"
#include "core/Clock.h"
#include "data/Field.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/UserInput.h"
#include "utils/kyutils/TMyIni.h"

namespace {

class OknoOdroczenia : public KsiegowyDb {
protected:
    OknoOdroczenia() {
        exec("insert into OB_SLOWPO (RODZAJ_PO, NAZWA) values (3, 'Decyzja o odroczeniu')");
        exec("insert into OB_SLOWPO (RODZAJ_PO, NAZWA) values (4, 'Odroczenie terminu')");
    }
    // Queues the answer of the deferral window.
    void okno(std::function<void(ksiegowy::T_UOdrNalFRM&)> fn) {
        hook.Answer([fn = std::move(fn)](ui::Form& f) { fn(dynamic_cast<ksiegowy::T_UOdrNalFRM&>(f)); });
    }
    // Adds a new charge through its dialog: the amount typed, the VAT line chosen (-1: none),
    // and what the test does before "Zapisz".
    void dodaj(ksiegowy::T_UOdrNalFRM& w, const char* kwota, int liniaVat,
               std::function<void(ksiegowy::T_UOdrEditFRM&, data::DataSet&)> potem = {}) {
        hook.Answer([=](ui::Form& f) {
            auto& d = dynamic_cast<ksiegowy::T_UOdrEditFRM&>(f);
            data::DataSet& r = *d.dsOdr.GetDataSet();
            r.FieldByName("KWOTA").SetAsCurrency(zl(kwota));
            d.m_StawkaVCB->SetItemIndex(liniaVat);
            d.m_StawkaVCB->OnCloseUp(d.m_StawkaVCB);
            if (potem) potem(d, r);
            d.BitBtn1->Click();
        });
        w.m_DodajBB->Click();
    }
};

// 300.00 of dues against new charges of 100.00 + 200.00: the write is allowed; deleting
// the 200.00 forbids it again and "Razem:" follows at once. The dialog proposes the
// instalment after the INI's (none there: 2; then from the last saved charge), and the VAT
// contained in the amount at the chosen line, recomputed when the amount is left.
TEST_F(OknoOdroczenia, EqualSumsAllowTheWriteAndTheDialogProposesInstalmentAndVat) {
    core::FixedClock zegar(core::EncodeDate(2024, 3, 20));
    core::ClockOverride nadpisanie(zegar);
    przypis(1, "100.00", "2024-02-15", 1, 14);
    przypis(2, "200.00", "2024-03-15", 2, 20);
    ksg.SetRodzajPO(-1);
    ksiegowy::UOdrNalCtrl c;
    c.setKsg(ksg);
    okno([&](ksiegowy::T_UOdrNalFRM& w) {
        EXPECT_EQ(w.Caption(), "Odraczanie należności");
        EXPECT_EQ(w.getSumaNal(), zl("300.00"));
        EXPECT_FALSE(w.bbWrite->Enabled());
        EXPECT_FALSE(w.m_EdytujBB->Enabled());
        w.setRodzajPrz(3);
        dodaj(w, "123.00", 0, [&](ksiegowy::T_UOdrEditFRM& d, data::DataSet& r) {
            EXPECT_EQ(r.FieldByName("RATA").AsInteger(), 2);  // no "RATA" in the INI file
            EXPECT_EQ(r.FieldByName("RODZAJ_PO").AsInteger(), 3);
            EXPECT_EQ(r.FieldByName("BIEZACE").AsString(), "T");
            EXPECT_EQ(r.FieldByName("ID_ZOBOW").AsInteger(), 14);
            EXPECT_EQ(r.FieldByName("ID_KONTA_K").AsInteger(), 41);
            EXPECT_EQ(d.m_KontoKsgCB->Text(), "14-41");
            EXPECT_EQ(d.m_DataWykDTP->Date(), core::EncodeDate(2024, 3, 20));
            // 123.00 at 23 %: 23.00 contained.
            EXPECT_EQ(r.FieldByName("STAWKA_VAT").AsString(), "D");
            EXPECT_EQ(r.FieldByName("PROC_VAT").AsInteger(), 23);
            EXPECT_EQ(r.FieldByName("KWOTA_VAT").AsCurrency(), zl("23.00"));
            // 100.00 left in "Kwota": 18.70 (100 × 23 / 123 = 18.699...).
            d.m_KwotaDBE->SetFocus();
            d.m_KwotaDBE->SetText("100");
            d.m_NotesDBE->SetFocus();
            EXPECT_EQ(r.FieldByName("KWOTA").AsCurrency(), zl("100.00"));
            EXPECT_EQ(r.FieldByName("KWOTA_VAT").AsCurrency(), zl("18.70"));
            d.m_DataWykDTP->SetDate(core::EncodeDate(2024, 9, 30));
            if (const char* k = std::getenv("VELMORA_FORM_SHOTS")) d.RenderToPng(std::string(k) + "/T_UOdrEditFRM_dane.png");
        });
        EXPECT_TRUE(w.m_EdytujBB->Enabled());
        EXPECT_FALSE(w.bbWrite->Enabled());
        dodaj(w, "200.00", 7, [&](ksiegowy::T_UOdrEditFRM& d, data::DataSet& r) {
            EXPECT_EQ(r.FieldByName("RATA").AsInteger(), 3);  // after the saved 2
            EXPECT_EQ(d.m_DataWykDTP->Date(), core::EncodeDate(2024, 9, 30));
            EXPECT_EQ(r.FieldByName("PROC_VAT").AsInteger(), 0);  // "zw."
            EXPECT_EQ(r.FieldByName("KWOTA_VAT").AsCurrency(), zl("0"));
            d.m_KontoKsgCB->SelectItem(1);
            d.m_BiezaceLCB->SetKeyValue(core::Variant(std::string("N")));
            r.FieldByName("BIEZACE").SetAsString("N");
            r.FieldByName("RODZAJ_PO").SetAsInteger(4);
        });
        EXPECT_EQ(w.getSumaNal2(), zl("300.00"));
        EXPECT_TRUE(w.bbWrite->Enabled());
        // Each row with the name of its own kind and its own "Dotyczy".
        w.m_OdrCD.First();
        EXPECT_EQ(w.m_OdrCD.FieldByName("NAZ_RODZAJ_PO").AsString(), "Decyzja o odroczeniu");
        EXPECT_EQ(w.m_OdrCD.FieldByName("NAZ_BIEZACE").AsString(), "Księgowania bieżące");
        EXPECT_EQ(w.m_OdrCD.FieldByName("NAZ_ZOBOW").AsString(), "Podatek od nieruchomości");
        w.m_OdrCD.Last();
        EXPECT_EQ(w.m_OdrCD.FieldByName("NAZ_RODZAJ_PO").AsString(), "Odroczenie terminu");
        EXPECT_EQ(w.m_OdrCD.FieldByName("NAZ_BIEZACE").AsString(), "Księgowania do salda");
        EXPECT_EQ(w.m_OdrCD.FieldByName("KONTO_KSG").AsString(), "20-42");
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS")) w.RenderToPng(std::string(d) + "/T_UOdrNalFRM_lista.png");
        w.m_UsunBB->Click();
        EXPECT_EQ(w.getSumaNal2(), zl("100.00"));
        EXPECT_FALSE(w.bbWrite->Enabled());
        // Escape cancels a new row.
        hook.Answer([](ui::Form& f) { ui::SendKey(f, ui::VK_ESCAPE); });
        w.m_DodajBB->Click();
        EXPECT_EQ(w.m_OdrCD.RecordCount(), 1);
        w.SetModalResult(ui::mrCancel);
    });
    EXPECT_EQ(c.run(), ui::mrCancel);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
    kyutils::TMyIni ini;
    EXPECT_EQ(ini.readString("WARTOŚCI DOMYŚLNE", "Typ odroczenia", ""), "O");
    EXPECT_EQ(ini.readInteger("WARTOŚCI DOMYŚLNE", "Rodzaj przypisu odroczenia", 0), 3);
    EXPECT_EQ(ini.readInteger("WARTOŚCI DOMYŚLNE", "Rodzaj odpisu odroczenia", 0), -1);
    EXPECT_EQ(ini.readInteger("UOdrEditFRM", "RATA", -1), 0);

    // The next deferral numbers its first new charge 1, and writes as a remission.
    ksiegowy::UOdrNalCtrl c2;
    c2.setKsg(ksg);
    okno([&](ksiegowy::T_UOdrNalFRM& w) {
        EXPECT_EQ(w.getRodzajPrz(), 3);
        w.setTyp('M');
        dodaj(w, "300.00", -1, [](ksiegowy::T_UOdrEditFRM&, data::DataSet& r) {
            EXPECT_EQ(r.FieldByName("RATA").AsInteger(), 1);
        });
        ASSERT_TRUE(w.bbWrite->Enabled());
        w.bbWrite->Click();
        EXPECT_FALSE(w.bbWrite->Enabled());
    });
    EXPECT_EQ(c2.run(), ui::mrOk);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'M'"), 2);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'P' and KWOTA = 300 and RATA = 1 and RODZAJ_PO = 3 and "
                                "ID_RATY = 0 and KONTRKSG is null and DATA_WYK = '2024-09-30'"),
              1);
    EXPECT_EQ(kyutils::TMyIni().readString("WARTOŚCI DOMYŚLNE", "Typ odroczenia", ""), "M");
}

// Equal sums that are not above 0 leave "&Księguj" disabled: nothing chosen and nothing
// entered, or −50.00 against −50.00 (the list holds no negative due, so its sum is set).
TEST_F(OknoOdroczenia, EqualSumsNotAboveZeroLeaveTheWriteDisabled) {
    przypis(1, "50.00", "2024-02-15", 1, 14);
    ksiegowy::UOdrNalCtrl c;
    c.setKsg(ksg);
    okno([&](ksiegowy::T_UOdrNalFRM& w) {
        ksiegowy::T_ListaNalFRA& l = *w.m_ListaNalFRA;
        l.m_WplCD.First();
        l.m_WplGR->OnCellClick(l.m_WplGR, *l.m_WplGR->FindColumn("WYBOR"));  // unticked
        EXPECT_EQ(w.getSumaNal(), zl("0"));
        EXPECT_EQ(w.getSumaNal2(), zl("0"));
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.setSumaNal(zl("-50.00"));
        dodaj(w, "-50.00", -1);
        EXPECT_EQ(w.getSumaNal(), zl("-50.00"));
        EXPECT_EQ(w.getSumaNal2(), zl("-50.00"));
        EXPECT_FALSE(w.bbWrite->Enabled());
        w.SetModalResult(ui::mrCancel);
    });
    EXPECT_EQ(c.run(), ui::mrCancel);
}

// A write the database refuses leaves the window open with nothing written, so the dues
// can be written off once by the next "&Księguj"; after it no further write is possible.
TEST_F(OknoOdroczenia, RefusedWriteWritesNothingAndTheNextWritesTheDuesOffOnce) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    psujInsert(11);  // every attempt of the first row
    ksiegowy::UOdrNalCtrl c;
    c.setKsg(ksg);
    std::string blad;
    okno([&](ksiegowy::T_UOdrNalFRM& w) {
        dodaj(w, "100.00", -1);
        try {
            w.bbWrite->Click();
        } catch (const mng::VKException& e) {
            blad = e.message();
        }
        EXPECT_EQ(w.ModalResult(), 0);
        EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 0);
        EXPECT_TRUE(w.bbWrite->Enabled());
        w.bbWrite->Click();
        EXPECT_EQ(w.ModalResult(), ui::mrOk);
        c.commit();  // a second write from the same window
    });
    EXPECT_EQ(c.run(), ui::mrOk);
    const std::string koniec = "\rvoid __fastcall T_UOdrNalFRM::bbWriteClick(TObject *Sender)";
    ASSERT_GE(blad.size(), koniec.size());
    EXPECT_EQ(blad.substr(blad.size() - koniec.size()), koniec);
    EXPECT_NE(blad.find("Zapis odrzucony"), std::string::npos) << blad;
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'O' and KONTRKSG = 1"), 1);
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000 and TYP = 'P'"), 1);
    EXPECT_EQ(nastepny("OBIDKS", 1), 1002);
}

// The confirmation of the ids failing after the commit: the rows stand, the error is shown
// alone, the window closes with 1 and no id comes back for reuse.
TEST_F(OknoOdroczenia, ConfirmationFailingAfterTheCommitIsReportedAlone) {
    przypis(1, "100.00", "2024-02-15", 1, 14);
    db_->runSql("SET TERM ^ ;\n"
                "CREATE EXCEPTION E_ZATW 'Zatwierdzenie odrzucone'^\n"
                "CREATE TRIGGER LK_ZATW FOR LK_LICZNIKI BEFORE UPDATE AS\n"
                "BEGIN IF (NEW.ZATWIERDZONA IS DISTINCT FROM OLD.ZATWIERDZONA) THEN EXCEPTION E_ZATW; END^\n"
                "SET TERM ; ^\n");
    ksiegowy::UOdrNalCtrl c;
    c.setKsg(ksg);
    okno([&](ksiegowy::T_UOdrNalFRM& w) {
        dodaj(w, "100.00", -1);
        w.bbWrite->Click();
        EXPECT_FALSE(w.bbWrite->Enabled());
    });
    EXPECT_EQ(c.run(), ui::mrOk);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("Zatwierdzenie odrzucone"), std::string::npos) << bledy[0];
    EXPECT_EQ(count("OB_KSIEG", "ID_KSG >= 1000"), 2);
    exec("drop trigger LK_ZATW");
    EXPECT_EQ(nastepny("OBIDKS", 1), 1002);
}

}  // namespace
