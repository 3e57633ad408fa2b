// "Ksiegowanie Przelewu" offscreen over the real database: the header, owner, totals and
// dates; the date kept on every close; a form without a payment; "&Księguj" for a credit
// line only and, for another amount, after the operator confirms; the manual booking in the
// posting window with the links of what was posted tied to the line's split.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ImportManager/Ob2Vxl.h"
#include "ImportManager/Wyciag.h"
#include "ImportManager/forms/T_PrzelewDet.h"
#include "KsiegManager/KsiegPrzOBLIGCtrl.h"
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"
#include "KsiegManager/T_ListaPrzFRM.h"
#include "KsiegPrzDb.h"
#include "NOMARIS/PlatformNM.h"
#include "baseforms/CustomPars.h"
#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "data/ClientDataSet.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "rdk/Master.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Memo.h"
#include "ui/Types.h"
#include "utils/kyutils/TMyIni.h"

namespace {

// Fixture for the transfer dialog: it seeds an owner and address for account 120, two charges, a
// form that covers them and a form asking for nothing. Each window gets plain pointers to the
// members line and rec, so a test can change the line while the dialog is open and read afterwards
// what the dialog put into rec.
class KsiegPrzDialog : public KsiegPrzDb {
protected:
    KsiegPrzDialog() {
        // The owner's name is stored with blanks around it on purpose: '  Firma Alfa ' must come
        // out as "Firma Alfa" in the dialog.
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', '  Firma Alfa ')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, '  Firma Alfa ', 'FA')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 120, 5, 6, 'G')",
             })
            exec(s);
        nms::init(true);
        // The two charges and the costs make up the total of form 1: 100.00 + 50.00 + 2.40 =
        // 152.40.
        przypis(101, "100.00", "2024-03-15", 1, 14);
        przypis(102, "50.00", "2024-06-15", 2, 20);
        blankiet(1, "152.40", "2.40", "0");
        pozycja(11, 1, 101, "100.00");
        pozycja(12, 1, 102, "50.00");
        // Form 2 has a total of zero and a row asking 0, which gives the test without a payment
        // its case.
        blankiet(2, "0");
        pozycja(21, 2, 101, "0");
        line.setZnacObc("C");
        line.setTytulem("NR1VK podatek od nieruchomości");
        // The fraction is a time of day, 0.6 of a day being 14:24, so the dialog's date text is
        // checked with its hour and not just the day.
        line.setDataWal(core::EncodeDate(2024, 4, 4) + 0.6);
        line.setDataKsieg(core::EncodeDate(2024, 4, 5));
        line.setNazwaAdresKontr("Firma Alfa Ełk");
        // The split equals the total of form 1, so booking it raises no question about a different
        // amount. Its id 55 comes back in the rows that tie posted links to the split.
        vxl::PrzelewDet det(vxl::kSysOblig, 'T');
        det.setId(55);
        det.setKwota(zl("152.40"));
        line.addDet(det);
        rec = konta::TKsiegowanie();
        rec.SetUwagi(line.getTytulem());
        rec.SetDataWyk(line.getDataWal());
    }
    // The link buffer is shared by the whole process, so links left here would reach the next
    // test.
    ~KsiegPrzDialog() override {
        rdk::LinkBufor::instance().clear();
        nms::close();
    }

    // Builds the dialog for a form id without showing it; the test queues its answers first and
    // then calls ShowModal.
    std::unique_ptr<vxl::T_KsiegPrzOBLIGFRM> okno(int id) {
        auto f = std::make_unique<vxl::T_KsiegPrzOBLIGFRM>();
        f->setId(id);
        f->setPrzelew(&line);
        f->setKsg(&rec);
        return f;
    }
    // Writes a picture only when VELMORA_FORM_SHOTS names a directory; otherwise the call does
    // nothing.
    static void zdjecie(ui::Form& f, const char* nazwa) {
        if (const char* dir = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng((std::filesystem::path(dir) / nazwa).string());
    }

    vxl::Przelew line;
    konta::TKsiegowanie rec;
};

// Opens the dialog twice, closing it first with Cancel and then with Esc. The inner block destroys
// the first window before the second is built, so the date can pass between them only through the
// stored setting.
TEST_F(KsiegPrzDialog, ShowsTheFormsAccountOwnerAndTotalsAndKeepsTheDateOnEveryClose) {
    {
        auto f = okno(1);
        // The handler is queued before ShowModal and runs while the window is up; code after
        // ShowModal sees the closed state.
        hook.Answer([&](ui::Form&) {
            EXPECT_EQ(f->Caption(), "Ksiegowanie Przelewu");
            EXPECT_EQ(f->m_KontoED->Text(), "120");
            EXPECT_EQ(f->m_NazwaED->Text(), "Firma Alfa");
            // Position 0 means the address starts with the street; what follows it is left open.
            EXPECT_EQ(f->m_AdresMM->Text().find("Długa 5"), 0u) << f->m_AdresMM->Text();
            EXPECT_EQ(f->m_OdsetkiNE->GetCurValue(), core::Currency());
            EXPECT_EQ(f->m_KosztyNE->GetCurValue(), zl("2.40"));
            EXPECT_EQ(f->m_RazemNE->GetCurValue(), zl("152.40"));
            EXPECT_EQ(f->m_DataKsgDTP->Date(), core::EncodeDate(2024, 4, 5));
            EXPECT_EQ(f->m_DataWykED->Text(), core::DateTimeToStr(core::EncodeDate(2024, 4, 4) + 0.6));
            EXPECT_EQ(f->m_ListaPrzFRM->m_ListaCD.RecordCount(), 2);
            EXPECT_EQ(f->m_ListaPrzFRM->m_ListaGR->Columns(0).TitleCaption, "Termin Płatności");
            zdjecie(*f, "T_KsiegPrzOBLIGFRM.png");
            // The date is changed just before Cancel, so finding it later proves that closing
            // keeps it without a booking.
            f->m_DataKsgDTP->SetDate(core::EncodeDate(2024, 4, 10));
            f->bbCancelClick(f->bbCancel);
        });
        EXPECT_NE(f->ShowModal(), ui::mrOk);
    }
    // The account and year are in rec even though the dialog was cancelled, while the ledger
    // gained no row.
    EXPECT_EQ(rec.getIdKW().getId1(), 8);
    EXPECT_EQ(rec.getIdKW().getId2(), 120);
    EXPECT_EQ(rec.GetRok(), 2024);
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
    // The default of 0 would come back if nothing had been stored, so a lost write fails here.
    EXPECT_EQ(kyutils::TMyIni().readDateTime("OBLIG", "DATAKSG2", 0), core::EncodeDate(2024, 4, 10));

    // The next line's dialog offers the date chosen last; Esc closes it too.
    line.setDataKsieg(core::EncodeDate(2024, 4, 20));
    auto f = okno(1);
    hook.Answer([&](ui::Form&) {
        EXPECT_EQ(f->m_DataKsgDTP->Date(), core::EncodeDate(2024, 4, 10));
        f->m_DataKsgDTP->SetDate(core::EncodeDate(2024, 4, 12));
        char32_t esc = U'\x1b';
        f->FormKeyPress(f.get(), esc);
    });
    f->ShowModal();
    EXPECT_EQ(kyutils::TMyIni().readDateTime("OBLIG", "DATAKSG2", 0), core::EncodeDate(2024, 4, 12));
}

TEST_F(KsiegPrzDialog, AFormWithoutAPaymentWarnsAndStaysOpen) {
    auto f = okno(2);
    bool otwarte = false;
    hook.Answer([&](ui::Form&) {
        f->bbWriteClick(f->bbWrite);
        // Read between the two clicks, since Cancel sets a result of its own. Zero means the
        // refused booking left the dialog open.
        otwarte = f->ModalResult() == 0;
        f->bbCancelClick(f->bbCancel);
    });
    hook.AnswerResult(ui::mrOk);
    f->ShowModal();
    EXPECT_TRUE(otwarte);
    // Shown lists windows and messages in order: index 0 is the dialog, index 1 the warning.
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Brak wpłat do zaksięgowania!");
    EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
    EXPECT_EQ(count("OB_KSIEG", "TYP <> 'P'"), 0);
}

// Clicks the booking button three times in one open dialog: a debit is refused, a differing amount
// is declined, then the same amount is confirmed.
TEST_F(KsiegPrzDialog, BooksACreditLineOnlyAndAnotherAmountOnlyOnceConfirmed) {
    // Read before the booking, because this is the number the payment is expected to take.
    const int nr = nastepny("OBNRWP", 2024);
    auto f = okno(1);
    std::vector<int> wyniki;
    hook.Answer([&](ui::Form&) {
        line.setZnacObc("D");
        f->bbWriteClick(f->bbWrite);  // a debit: refused
        wyniki.push_back(f->ModalResult());
        line.setZnacObc("C");
        // The details are replaced, not added to, so the line is worth 150.00 and not 302.40.
        line.clearDets();
        vxl::PrzelewDet det(vxl::kSysOblig, 'T');
        det.setKwota(zl("150.00"));
        line.addDet(det);
        f->bbWriteClick(f->bbWrite);  // 150.00 against 152.40: not confirmed
        wyniki.push_back(f->ModalResult());
        f->m_DataKsgDTP->SetDate(core::EncodeDate(2024, 4, 8));
        f->bbWriteClick(f->bbWrite);  // confirmed
        wyniki.push_back(f->ModalResult());
    });
    // One answer for each message, in the order they appear: the debit warning, the question
    // declined, the question confirmed, the number given. A message more or less would shift the
    // rest.
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrNo);
    hook.AnswerResult(ui::mrYes);
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    EXPECT_EQ(wyniki, (std::vector<int>{0, 0, ui::mrOk}));
    // The dialog itself plus the four messages.
    ASSERT_EQ(hook.Shown().size(), 5u);
    EXPECT_EQ(hook.Shown()[1].caption, "OSTRZEŻENIE");
    EXPECT_NE(hook.Shown()[2].text.find("150,00"), std::string::npos) << hook.Shown()[2].text;
    EXPECT_NE(hook.Shown()[2].text.find("152,40"), std::string::npos) << hook.Shown()[2].text;
    EXPECT_EQ(hook.Shown()[4].text, "Wpłata otrzymała nr: " + std::to_string(nr) + "/2024");
    // The amounts are read in hundredths as integers, so the texts don't depend on how decimals
    // are printed. The rows follow the form's charges: 100.00 and 50.00.
    EXPECT_EQ(wiersze("KONTRKSG, cast(KWOTA * 100 as integer), BIEZACE", "TYP = 'W'"),
              (std::vector<std::string>{"101|10000|T", "102|5000|T"}));
    // The costs are a row of their own, dated with the day picked in the dialog. With the two
    // payments this books the form's 152.40, although the line brought 150.00.
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'K' and KWOTA = 2.40 and DATA_KSG = '2024-04-08'"), 1);
}

// Opens the posting window twice from one dialog. Only the first posting leaves links in the
// buffer, so the test also shows that they are tied once.
TEST_F(KsiegPrzDialog, TheManualBookingTiesTheLinksOfWhatWasPostedToTheSplit) {
    auto f = okno(1);
    std::vector<std::string> widziane;
    std::vector<core::Currency> kwoty;
    int ksiegowan = 0;
    hook.Answer([&](ui::Form&) {
        // Each click runs a posting window to its end before the loop goes on, so the two handlers
        // queued below are used up here, before Cancel.
        for (int i = 0; i < 2; ++i) f->BitBtn1Click(f->BitBtn1);
        f->bbCancelClick(f->bbCancel);
    });
    // The posting window: preset with the split's amount, the line's details shown in it;
    // the first posts and hands two links to the register, the second posts nothing.
    for (int i = 0; i < 2; ++i)
        hook.Answer([&](ui::Form& w) {
            vxl::T_PrzelewDet& d = f->ctrl().detale();
            // Packs the checks into one text: caption, visible flag, parent flag, then type and
            // form. "|11|WB" reads as an empty caption, both flags 1, type W and form B.
            widziane.push_back(w.Caption() + "|" + std::to_string(d.Visible()) + std::to_string(d.ParentForm() == &w) + "|" +
                               obgui::CustomPars::instance().getTyp() + obgui::CustomPars::instance().getForma());
            kwoty.push_back(obgui::CustomPars::instance().getKwota());
            if (ksiegowan++ == 0) {
                zdjecie(w, "KsgFrm_DanePrzelewu.png");
                // The three ids differ by hundreds, so a swapped column would show in the result:
                // 701, 801, 901 for the first link.
                for (int n = 1; n <= 2; ++n) {
                    rdk::RLink l;
                    l.setIdLink(700 + n);
                    l.setIdLink1(800 + n);
                    l.setIdLink2(900 + n);
                    l.setRok(2024);
                    rdk::LinkBufor::instance().add(l);
                }
            }
            w.SetModalResult(ui::mrOk);
        });
    f->ShowModal();
    ASSERT_EQ(widziane.size(), 2u);
    EXPECT_EQ(widziane[0], "|11|WB");  // the line's details visible inside the window
    EXPECT_EQ(kwoty[0], zl("152.40"));
    EXPECT_EQ(rec.GetUwagi(), line.getTytulem());
    // Two rows and not four: the second click didn't tie the first posting's links again.
    EXPECT_EQ(count("VXL_PRZELEW2RDK"), 2);
    EXPECT_EQ(scalar("select list(ID_PRZELEW2RDK || ':' || ID_PRZELEWDET || ':' || ID_LINK || ':' || ID_LINK1 || ':' || "
                     "ID_LINK2 || ':' || ROK, ',') from (select * from VXL_PRZELEW2RDK order by ID_PRZELEW2RDK)")
                  .toString(),
              "1:55:701:801:901:2024,2:55:702:802:902:2024");
    // The counter stands at 2, in step with the row ids 1 and 2 above.
    EXPECT_EQ(scalar("select ZATWIERDZONA from LN_LICZNIKI where ID_SYSTEMU = 37 and KOD_LICZNIKA = 'Mr'").toInt(), 2);
}

TEST_F(KsiegPrzDialog, TheLineBookedThroughItsMarkerOpensTheDialog) {
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Ksiegowanie Przelewu");
        f.SetModalResult(ui::mrCancel);
    });
    vxl::Ob2Vxl ob;
    // The form's number is taken from the marker in the title, "NR1VK" leading to form 1. The
    // account reaches rec although the handler cancels the dialog.
    ob.bookTransferForm(ob.findNrVk(line.getTytulem()), line, rec);
    EXPECT_EQ(rec.getIdKW().getId2(), 120);
}

}  // namespace
