// The account's enforcement titles: only that account's rows, each with its status name; the
// edit dialog shows the title's debtor, items and co-owners and writes only the status and
// annotation of that one row on "Zapisz", nothing on "Anuluj".
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "../LedgerDb.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "konta/TIdK.h"
#include "obgui/UPOM/ListaTyt.h"
#include "obgui/UPOM/T_EdTytForm.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBRadioGroup.h"
#include "ui/Form.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/UserInput.h"

namespace {

// Fixture with one debtor, two co-owners and five titles: numbers 1 to 4 on account 77 and number
// 5 on account 55. Some of the linked rows are left out on purpose, so that the dialog's joins
// have something to drop.
class ListaTytulow : public LedgerDb {
protected:
    ListaTytulow()
    {
        // Rows go in dependency order: dictionary, persons with addresses, then postings. Only
        // liability 12 enters the dictionary, and person 3 gets no address.
        for (const char* s : {
                 "INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (12, 'PN', 'Podatek od nieruchomości')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, REGON, TELEFON) "
                 "VALUES (1, 'P', 'N', 'Firma Łąka', '111-111-11-11', '123456785', '87 610 00 00')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, GMINA, ULICA, DOM, LOKAL, KOD, POCZTA, TYP_ADRESU) "
                 "VALUES (10, 1, 'Ełk', 'Ełk', 'Długa', '5', '2', '19-300', 'Ełk', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (2, 'P', 'N', 'Żaneta Współ')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) VALUES (20, 2, 'Gniezno', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (3, 'P', 'N', 'Bez Adresu')",
                 // Postings 501 (liability 12) and 502 (liability 99, not in the dictionary).
                 "INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                 "DATA_WYK, STATUS, ID_SYSTEMU) VALUES (501, 100012, 77, 12, 2011, 'N', 1, 100.00, '2011-03-15', "
                 "'2011-03-15', 'N', 8)",
                 "INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                 "DATA_WYK, STATUS, ID_SYSTEMU) VALUES (502, 100099, 77, 99, 2011, 'N', 1, 50.00, '2011-03-15', "
                 "'2011-03-15', 'N', 8)",
             })
            exec(s);
        // 'W' and 'A' have a status name, while 'X' and the empty status have none. The numbers
        // are unique across both accounts, so the checks can find a title by NUMER alone.
        tytul(77, 1, "W", "8/77/2011/1", "NULL");
        tytul(77, 2, "A", "8/77/2011/2", "'stara uwaga'");
        tytul(77, 3, "X", "8/77/2011/3", "NULL");
        tytul(77, 4, "", "8/77/2011/4", "NULL");
        // Belongs to another account and must appear neither in the list of account 77 nor among
        // the changed rows.
        tytul(55, 5, "D", "8/55/2011/5", "NULL");
        // Title 1: items of 501, of 502 (no liability) and of 503 (no posting); co-owner 2
        // and co-owner 3 whose stored address is gone.
        for (const char* s : {
                 "INSERT INTO OB_TYT2KSIEG (ID_KSG, ROK_KSG, NUMER, ROK_TYT, DATA_ODS, ODSETKI, ID_SYSTEMU, "
                 "ID_KONTA_W, KWOTA) VALUES (501, 2011, 1, 2011, '2011-03-15', 7.35, 8, 77, 100.00)",
                 "INSERT INTO OB_TYT2KSIEG (ID_KSG, ROK_KSG, NUMER, ROK_TYT, DATA_ODS, ODSETKI, ID_SYSTEMU, "
                 "ID_KONTA_W, KWOTA) VALUES (502, 2011, 1, 2011, '2011-03-15', 1.00, 8, 77, 50.00)",
                 "INSERT INTO OB_TYT2KSIEG (ID_KSG, ROK_KSG, NUMER, ROK_TYT, DATA_ODS, ODSETKI, ID_SYSTEMU, "
                 "ID_KONTA_W, KWOTA) VALUES (503, 2011, 1, 2011, '2011-03-15', 1.00, 8, 77, 20.00)",
                 "INSERT INTO OB_TYT2OS (NUMER, ROK, ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) "
                 "VALUES (1, 2011, 8, 77, 2, 20, 'I')",
                 "INSERT INTO OB_TYT2OS (NUMER, ROK, ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) "
                 "VALUES (1, 2011, 8, 77, 3, 30, 'I')",
             })
            exec(s);
    }

    // Every title gets year 2011, person 1 and address 10. The status and signature are quoted
    // here, but uwagi is put into the SQL as given, so the caller passes NULL or a text with its
    // own quotes.
    void tytul(int konto, int numer, const char* status, const char* sygn, const char* uwagi)
    {
        exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, DATA_WYST, ID_OSOBY, ID_ADRESU, STATUS, "
             "SYGNATURA, UWAGI) VALUES (8, " +
             std::to_string(konto) + ", " + std::to_string(numer) + ", 2011, '2011-04-01', 1, 10, '" + status +
             "', '" + sygn + "', " + uwagi + ")");
    }
    // NUMER:status name of every row of the list, in NUMER order.
    static std::string wiersze(data::DataSet& ds)
    {
        // The map sorts by number, so the result does not depend on the order of the query. The
        // loop moves the cursor to the end, so a test that edits afterwards has to position it
        // again.
        std::map<int, std::string> w;
        for (ds.First(); !ds.Eof(); ds.Next())
            w[ds.FieldByName("NUMER").AsInteger()] = ds.FieldByName("NAZ_STATUS").DisplayText();
        std::string s;
        for (const auto& [n, nazwa] : w)
            s += std::to_string(n) + ":" + nazwa + " ";
        return s;
    }
    // Leaves the cursor on the title it finds, which is the row edit() then works on. When the
    // number is missing it returns false with the cursor at the end.
    static bool naNumer(data::DataSet& ds, int numer)
    {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("NUMER").AsInteger() == numer)
                return true;
        return false;
    }
    // STATUS|UWAGI of every stored title, in NUMER order.
    std::string zapisane()
    {
        // Reads the table directly, past the open list, so it shows only what was really saved. It
        // covers all five titles, including the one of the other account, so a write to a wrong
        // row shows up. A NULL annotation reads as empty text.
        std::string s;
        for (int n = 1; n <= 5; ++n)
            s += scalar("select STATUS from OB_TYTWYK where NUMER = " + std::to_string(n)).toString() + "|" +
                 scalar("select UWAGI from OB_TYTWYK where NUMER = " + std::to_string(n)).toString() + " ";
        return s;
    }
    static void zrzut(ui::Form& f, const std::string& nazwa)
    {
        if (const char* d = std::getenv("VELMORA_FORM_SHOTS"))
            f.RenderToPng(std::string(d) + "/" + nazwa + ".png");
    }

    // The untouched state as zapisane() returns it. Title 4's empty status comes back as a single
    // blank, hence the two spaces after "X|": one ends the entry of title 3 and one is the status
    // itself.
    const std::string poczatek = "W| A|stara uwaga X|  | D| ";
};

TEST_F(ListaTytulow, OnlyTheAccountsTitlesWithTheirStatusNames)
{
    konta::ListaTyt l;
    l.open(konta::TIdKW(8, 77));
    // Titles 3 and 4 stay in the list although their status has no name; only the text after the
    // colon is empty.
    EXPECT_EQ(wiersze(l.dataSet()), "1:Wysłany 2:Anulowany 3: 4: ");
    l.open(konta::TIdKW(8, 55));  // closes first
    EXPECT_EQ(wiersze(l.dataSet()), "5:Wydrukowany ");
    l.close();
    EXPECT_FALSE(l.dataSet().Active());
    // Six letters have a name. "T" and the empty text stand for everything outside the table and
    // give an empty name rather than an error.
    for (const char* s : {"W", "D", "O", "Z", "A", "P", "T", ""})
        EXPECT_EQ(konta::nazwaStatusuTytulu(s),
                  std::string(*s == 'W'   ? "Wysłany"
                              : *s == 'D' ? "Wydrukowany"
                              : *s == 'O' ? "Odebrany"
                              : *s == 'Z' ? "Zwrócony"
                              : *s == 'A' ? "Anulowany"
                              : *s == 'P' ? "Opłacony"
                                          : ""))
            << s;
}

TEST_F(ListaTytulow, SaveWritesOnlyThatTitlesStatusAndAnnotation)
{
    konta::ListaTyt l;
    l.open(konta::TIdKW(8, 77));
    // edit() takes the current row of the list, so the cursor has to stand on title 1 first.
    // ASSERT ends the test here if the title is missing, as editing another row would make the
    // later checks meaningless.
    ASSERT_TRUE(naNumer(l.dataSet(), 1));
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Edycja danych tytułu wykonawczego");
        EXPECT_EQ(f.Find<ui::DBEdit>("edSygn")->Text(), "8/77/2011/1");
        // The signature is shown, but its panel is disabled, so it cannot be changed from the
        // dialog.
        EXPECT_FALSE(f.Find<ui::Panel>("m_SygnPA")->Enabled());
        EXPECT_EQ(f.Find<ui::DBEdit>("edNazwa")->Text(), "Firma Łąka");
        EXPECT_EQ(f.Find<ui::DBEdit>("edUlica")->Text(), "Długa");
        // Only the item whose posting and liability exist; only the co-owner with an address.
        auto& nal = *f.Find<ui::DBGrid>("m_NalGR");
        // Title 1 has three items. The one of posting 502 falls out because liability 99 is not in
        // the dictionary, and the one of 503 because there is no such posting, which leaves 501.
        // ASSERT guards the field reads below.
        ASSERT_EQ(nal.RowCount(), 1);
        EXPECT_EQ(nal.DataSource()->GetDataSet()->FieldByName("NAZWA").AsString(), "PN");
        EXPECT_EQ(nal.DataSource()->GetDataSet()->FieldByName("ODSETKI").DisplayText(), "7,35 zł");
        auto& wsp = *f.Find<ui::DBGrid>("m_WspGR");
        // Person 3 is linked through address 30, which does not exist, so only person 2 remains.
        ASSERT_EQ(wsp.RowCount(), 1);
        EXPECT_EQ(wsp.CellText(0, 0), "Żaneta Współ");
        auto& rg = *f.Find<ui::DBRadioGroup>("rgStatus");
        EXPECT_EQ(rg.Value(), "W");
        // Choosing the item puts its letter into the field, so index 5 is stored as "P".
        rg.SetItemIndex(5);  // "Opłacony"
        // The annotation of title 1 was NULL, so the typed text becomes the whole of it.
        ui::TypeText(*f.Find<ui::Control>("m_UwagiED"), "zapłacono w kasie");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    l.edit();
    // Only the first entry differs from poczatek.
    EXPECT_EQ(zapisane(), "P|zapłacono w kasie A|stara uwaga X|  | D| ");
    // The open list already shows the new status name, although the test did not open it again.
    EXPECT_EQ(wiersze(l.dataSet()), "1:Opłacony 2:Anulowany 3: 4: ");
}

TEST_F(ListaTytulow, CancelLeavesTheTitleAsStored)
{
    konta::ListaTyt l;
    l.open(konta::TIdKW(8, 77));
    ASSERT_TRUE(naNumer(l.dataSet(), 2));
    // Both editable fields are changed before cancelling, so neither the status nor the annotation
    // may leak into the table.
    hook.Answer([](ui::Form& f) {
        f.Find<ui::DBRadioGroup>("rgStatus")->SetItemIndex(0);
        ui::TypeText(*f.Find<ui::Control>("m_UwagiED"), " i nowa");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    l.edit();
    EXPECT_EQ(zapisane(), poczatek);
    // A letter outside the table chooses no item; the dialog shows the stored row again.
    ASSERT_TRUE(naNumer(l.dataSet(), 3));
    hook.Answer([](ui::Form& f) {
        // Title 3 has status 'X', so no button is chosen (-1). Saving in that state must keep the
        // 'X' and not replace it with an empty or first value.
        EXPECT_EQ(f.Find<ui::DBRadioGroup>("rgStatus")->ItemIndex(), -1);
        f.Find<ui::Button>("bbWrite")->Click();
    });
    l.edit();
    EXPECT_EQ(zapisane(), poczatek);
}

// Account 99 has no titles, yet edit() still opens the dialog. It must cope with having no current
// row, and saving must not add one: the table stays as it was and the list stays empty.
TEST_F(ListaTytulow, AnEmptyListShowsEmptyPanesAndWritesNothing)
{
    konta::ListaTyt l;
    l.open(konta::TIdKW(8, 99));
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::DBEdit>("edSygn")->Text(), "");
        EXPECT_EQ(f.Find<ui::DBEdit>("edNazwa")->Text(), "");
        EXPECT_EQ(f.Find<ui::DBGrid>("m_NalGR")->RowCount(), 0);
        EXPECT_EQ(f.Find<ui::DBGrid>("m_WspGR")->RowCount(), 0);
        f.Find<ui::Button>("bbWrite")->Click();
    });
    l.edit();
    EXPECT_EQ(zapisane(), poczatek);
    EXPECT_TRUE(l.dataSet().IsEmpty());
}

// Brings up each page of the dialog in turn. It has no checks on the content; the switching runs
// in every case, the pictures are written only when a folder is set.
TEST_F(ListaTytulow, DialogPagesRendered)
{
    konta::ListaTyt l;
    l.open(konta::TIdKW(8, 77));
    ASSERT_TRUE(naNumer(l.dataSet(), 1));
    hook.Answer([this](ui::Form& f) {
        // The page name is both the key for finding the tab and the end of the picture's file
        // name, so the four pictures do not overwrite each other.
        for (const char* strona : {"tsIdent", "tsNal", "tsWsp", "tsUwagi"}) {
            f.Find<ui::PageControl>("pcDane")->SetActivePage(f.Find<ui::TabSheet>(strona));
            zrzut(f, std::string("T_EdTytForm_") + strona);
        }
        // The dialog is modal, so it has to be closed here for edit() to return.
        f.Find<ui::Button>("bbCancel")->Click();
    });
    l.edit();
}

}  // namespace
