// The title's panes of basic data, debtor and co-debtors over a real entity register: what
// they show of a title and what they write back, the office keys of the INI file, the
// signature check, the address choice and the co-debtors' ticks.
#include <gtest/gtest.h>

#include "../TytulyDb.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/GUI/TDANEIDEN.h"
#include "Obligon/TYTULY/GUI/TDANEIDENWSP.h"
#include "Obligon/TYTULY/GUI/TDANEPDS.h"
#include "core/DateTime.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "utils/kyutils/TMyIni.h"

namespace {

// Seeds one entity of each kind the debtor pane tells apart. Only person 2 has a second address,
// 21 of type K, so it is the one debtor whose correspondence address can be chosen. The panes are
// tested without their dialog: each is placed on a bare form, filled by readTytul() and read back
// by writeTytul().
class TytRamki : public TytulyDb {
protected:
    TytRamki()
    {
        for (const char* s : {
                 // 1: a firm; 2: a natural person with a correspondence address (21); 3: a couple.
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, REGON, TELEFON) "
                 "VALUES (1, 'P', 'N', 'Firma Łąka', '111-111-11-11', '123456785', '61 111')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (1, 'Firma Łąka', 'FŁ')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, KRAJ, MIASTO, ULICA, DOM, LOKAL, KOD, POCZTA, TYP_ADRESU) "
                 "VALUES (10, 1, 'Polska', 'Ełk', 'Długa', '5', '2', '19-300', 'Ełk', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) "
                 "VALUES (2, 'F', 'T', 'Źdźbło Ala', '222-222-22-22')",
                 "INSERT INTO NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE) VALUES (2, '80010112345', 'Źdźbło', 'Ala')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, TYP_ADRESU) "
                 "VALUES (20, 2, 'Gniezno', 'Polna', '1', 'M')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, TYP_ADRESU) "
                 "VALUES (21, 2, 'Kłecko', 'Leśna', '7', '62-270', 'K')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) VALUES (3, 'M', 'T', 'Nowakowie')",
                 "INSERT INTO NM_MALZ (ID_OSOBY, NAZWA) VALUES (3, 'Nowakowie')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) VALUES (30, 3, 'Września', 'M')",
             })
            exec(s);
        nms::init(true);
    }
    // Closes the register before the form and the database base class are destroyed, as a
    // destructor's body runs ahead of its members and bases.
    ~TytRamki() override { nms::close(); }

    // Builds a list entry whose registered address is ten times the person, as in the seeded rows.
    // By default it is ticked and has no correspondence address, which -1 stands for.
    static TytulPodmiot dluznik(int osoba, const char* rola, const char* wybor = "T", int kor = -1)
    {
        TytulPodmiot p;
        p.setPodmiotID(mng::PodmiotID(osoba, osoba * 10));
        p.setStatus(rola);
        p.setWybor(wybor);
        p.setIdAdresuKor(kor);
        return p;
    }
    static std::string czytaj(const char* sekcja, const char* klucz)
    {
        // The default text tells a key that was never written from one stored empty.
        return kyutils::TMyIni().readString(sekcja, klucz, "(brak)");
    }

    // The host of the panes: they are constructed with it and placed into it, and the tests do not
    // delete them.
    ui::Form okno;
};

// ---------------------------------------------------------------- basic data

TEST_F(TytRamki, BasicDataRoundTripAndOfficeKeys)
{
    auto* f = new TDANEPDS(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    t.setId(TytulID(mng::SysID(8), 1234, 2011, core::EncodeDate(2011, 5, 1)));
    t.getId().setSygnatura("8/1234/2011/57");
    t.setNipWierz("999-000-00-00");
    t.setOrgan("Naczelnik US");
    t.setBank("Bank Ludowy");
    t.setKonto("12 3456");
    t.setDataWyst(core::EncodeDate(2011, 5, 2));
    t.setPattern("/wzorce/tyt.rtf");
    f->readTytul(t);
    EXPECT_EQ(f->edNrTyt->Caption(), "8/1234/2011/57");
    EXPECT_EQ(f->edOrgEgz->Caption(), "Naczelnik US");
    EXPECT_EQ(f->edPattern->Caption(), "/wzorce/tyt.rtf");
    EXPECT_EQ(f->dtpDataWyst->Date(), core::EncodeDate(2011, 5, 2));
    // Nothing reaches the INI before the frame is left or written.
    EXPECT_EQ(czytaj("URZĄD", "Bank"), "(brak)");

    f->edNIPW->SetCaption("555-000-00-00");
    f->edOrgEgz->SetCaption("Wójt Gminy Łąka");
    f->edBank->SetCaption("Bank Spółdzielczy");
    f->edNumerKt->SetCaption("99 8888");
    // The added 0.75 is 18:00 on that day. The written title must hold the bare date, so the time
    // part has to be cut off on the way.
    f->dtpDataWyst->SetDate(core::EncodeDate(2011, 6, 3) + 0.75);
    // A copy, so that fields the pane does not show, such as the account id, can be checked to
    // survive the write.
    Tytul w = t;
    f->writeTytul(w);
    EXPECT_EQ(w.getNipWierz(), "555-000-00-00");
    EXPECT_EQ(w.getOrgan(), "Wójt Gminy Łąka");
    EXPECT_EQ(w.getBank(), "Bank Spółdzielczy");
    EXPECT_EQ(w.getKonto(), "99 8888");
    EXPECT_EQ(w.getDataWyst(), core::EncodeDate(2011, 6, 3));  // the date only
    EXPECT_EQ(w.getId().getSygnatura(), "8/1234/2011/57");
    // Writing the signature changes just that part of the title's id; the account stays 1234.
    EXPECT_EQ(w.getId().getIdKontaW(), 1234);
    // writeTytul() has stored the office keys as well as filling the title.
    EXPECT_EQ(czytaj("URZĄD", "Bank"), "Bank Spółdzielczy");
    EXPECT_EQ(czytaj("URZĄD", "Konto"), "99 8888");
    EXPECT_EQ(czytaj("URZĄD", "NIP"), "555-000-00-00");
    EXPECT_EQ(czytaj("URZĄD", "Organ egzekucyjny"), "Wójt Gminy Łąka");

    // Leaving the frame writes the keys too, whatever the dialog does next.
    f->edBank->SetCaption("Inny Bank");
    // The exit handler is called directly and no writeTytul() follows, so the new bank can have
    // reached the INI only through it.
    f->OnExit(f);
    EXPECT_EQ(czytaj("URZĄD", "Bank"), "Inny Bank");
}

// Runs one pane through a table of settings. Typing is allowed for the value 1 alone; a missing
// key, 0 and 2 lock the field, and a locked field passes the check even when empty.
TEST_F(TytRamki, SignatureTypedOnlyWhenOwnSignatureIsOne)
{
    auto* f = new TDANEPDS(&okno);
    f->PlaceInto(&okno);
    struct Przypadek {
        const char* wartosc;  // nullptr: no key
        const char* sygnatura;
        bool wpisywana;
        bool poprawna;
    };
    // The case without a key must come first, because the later ones write the key and nothing
    // removes it.
    for (const Przypadek& p : {Przypadek{nullptr, "", false, true}, Przypadek{"0", "", false, true},
                               Przypadek{"2", "", false, true}, Przypadek{"1", "", true, false},
                               Przypadek{"1", "   ", true, true}, Przypadek{"1", "57", true, true}}) {
        SCOPED_TRACE(p.wartosc ? p.wartosc : "brak");
        if (p.wartosc) ini("TYT EDITOR", "Własna sygnatura", p.wartosc);
        Tytul t;
        t.getId().setSygnatura(p.sygnatura);
        f->readTytul(t);
        EXPECT_EQ(f->edNrTyt->Enabled(), p.wpisywana);
        // The warning is modal and needs an answer waiting; it is queued just for the case that is
        // refused.
        if (!p.poprawna) hook.AnswerResult(1);
        EXPECT_EQ(f->validate(), p.poprawna);
        if (!p.poprawna) {
            // Stops here if nothing was shown, since back() needs at least one record.
            ASSERT_FALSE(hook.Shown().empty());
            EXPECT_EQ(hook.Shown().back().text, "Należy wprowadzić sygnaturę");
            EXPECT_EQ(hook.Shown().back().caption, "UWAGA!");
        }
    }
    // One warning over all six cases, so the accepted ones showed none.
    EXPECT_EQ(hook.Shown().size(), 1u);
    // The typed signature is what the title gets.
    f->edNrTyt->SetCaption("FN/1/2011");
    // An empty title: its signature can come only from the field, still open for typing after the
    // last case.
    Tytul w;
    f->writeTytul(w);
    EXPECT_EQ(w.getId().getSygnatura(), "FN/1/2011");
}

// The chosen path travels in two steps. The button updates the field and the INI, and the title
// follows when it is written.
TEST_F(TytRamki, TemplateChosenGoesToTheIniAtOnceAndToTheTitleOnWrite)
{
    auto* f = new TDANEPDS(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    t.setPattern("/stare/tyt.rtf");
    f->readTytul(t);
    hook.AnswerPath("/nowe/tytul.rtf");
    f->sbPattern->Click();
    EXPECT_EQ(f->edPattern->Caption(), "/nowe/tytul.rtf");
    EXPECT_EQ(czytaj("TYT EDITOR", "Pattern"), "/nowe/tytul.rtf");
    // The pane does not hold on to the title it read, so choosing a template leaves it as it was.
    EXPECT_EQ(t.getPattern(), "/stare/tyt.rtf");
    f->writeTytul(t);
    EXPECT_EQ(t.getPattern(), "/nowe/tytul.rtf");
    // Cancelled: nothing changes.
    hook.AnswerPath("");
    f->sbPattern->Click();
    EXPECT_EQ(f->edPattern->Caption(), "/nowe/tytul.rtf");
}

// ---------------------------------------------------------------- debtor

TEST_F(TytRamki, DebtorShownWithItsDataAndKind)
{
    auto* f = new TDANEIDEN(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    t.addPodmiot(dluznik(1, "I"));
    // The main debtor is put second on purpose: the combo must find it by role G, not take the
    // first row.
    t.addPodmiot(dluznik(2, "G", "T", 21));
    t.addPodmiot(dluznik(3, "I"));
    f->readTytul(t);
    data::DataSet& d = f->cdsDane;
    EXPECT_EQ(d.RecordCount(), 3);
    EXPECT_EQ(f->cbWspolnicy->KeyValueInt(), 2);
    EXPECT_EQ(d.FieldByName("NAZWA").AsString(), "Źdźbło Ala");
    EXPECT_EQ(d.FieldByName("NAZWASTATUS").AsString(), "Główny właściciel");
    EXPECT_EQ(d.FieldByName("PESELREG").AsString(), "80010112345");
    // The plain address fields come from the registered address 20, those ending in _KOR from the
    // correspondence address 21.
    EXPECT_EQ(d.FieldByName("MIEJSCOWOSC").AsString(), "Gniezno");
    EXPECT_EQ(d.FieldByName("MIEJSCOWOSC_KOR").AsString(), "Kłecko");
    EXPECT_EQ(d.FieldByName("KODPOCZT_KOR").AsString(), "62-270");
    // The registered address is the one preselected, even though this debtor has another to offer.
    EXPECT_TRUE(f->m_AdrMelRB->Checked());
    EXPECT_TRUE(f->m_AdresKorRB->Enabled());

    // Kind code and the radio item of each kind of entity.
    struct Rodzaj {
        int osoba;
        const char* kod;
        int pozycja;
        const char* tekst;
        const char* peselReg;
        const char* status;
    };
    for (const Rodzaj& r : {Rodzaj{1, "osp", 2, "rosNone", "123456785", "Współwłaściciel"},
                            Rodzaj{2, "osf", 1, "rosFizyczna", "80010112345", "Główny właściciel"},
                            Rodzaj{3, "mal", 0, "rosMalzenstwo", "", "Współwłaściciel"}}) {
        SCOPED_TRACE(r.osoba);
        // Moving the dataset is enough to change the radio item, as the group is bound to the
        // current record. ASSERT stops the test if the person is not found, since the checks below
        // would read another row.
        ASSERT_TRUE(d.Locate("IDOS", core::Variant(r.osoba)));
        EXPECT_EQ(d.FieldByName("RODZAJZOB").AsString(), r.kod);
        EXPECT_EQ(d.FieldByName("PESELREG").AsString(), r.peselReg);
        EXPECT_EQ(d.FieldByName("NAZWASTATUS").AsString(), r.status);
        EXPECT_EQ(f->dbrRodzajPod->ItemIndex(), r.pozycja);
        EXPECT_EQ(f->rodzajZob(), r.tekst);
    }
    // The binding works the other way too: picking the fourth item writes its code into the
    // current record, here person 3, the last one located.
    f->dbrRodzajPod->SetItemIndex(3);
    EXPECT_EQ(f->rodzajZob(), "rosPrawna");
    EXPECT_EQ(d.FieldByName("RODZAJZOB").AsString(), "inn");
}

TEST_F(TytRamki, DebtorChosenBecomesMainDebtorWithTheChosenAddress)
{
    auto* f = new TDANEIDEN(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    // The main debtor is given twice, as the title's own and as a list entry; the pane builds its
    // rows from the list.
    t.setPodmiot(dluznik(1, "G"));
    t.addPodmiot(dluznik(1, "G"));
    t.addPodmiot(dluznik(2, "I", "T", 21));
    f->readTytul(t);
    EXPECT_EQ(f->cbWspolnicy->KeyValueInt(), 1);
    EXPECT_FALSE(f->m_AdresKorRB->Enabled());

    // Another debtor: the former main one becomes a co-owner.
    f->cbWspolnicy->SelectItem(1);
    EXPECT_EQ(f->cdsDane.FieldByName("IDOS").AsInteger(), 2);
    EXPECT_TRUE(f->m_AdresKorRB->Enabled());
    Tytul w = t;
    f->writeTytul(w);
    // Person 2 has a correspondence address, but the registered one, 20, is used until the other
    // is picked.
    EXPECT_EQ(w.getPodmiot(), mng::PodmiotID(2, 20));
    // The roles in the list are swapped along with the main debtor, so there is still just one G.
    EXPECT_EQ(w.getPodmiotAt(0).getStatus(), "I");
    EXPECT_EQ(w.getPodmiotAt(1).getStatus(), "G");
    EXPECT_EQ(w.getRodzajZob(), "rosFizyczna");

    // Its correspondence address.
    f->m_AdresKorRB->SetChecked(true);
    f->writeTytul(w);
    // Same person, other address: the id now carries 21, and so differs from the 20 in the list
    // entry.
    EXPECT_EQ(w.getPodmiot(), mng::PodmiotID(2, 21));

    // Back to a debtor without one: its registered address, never an undefined one.
    f->cbWspolnicy->SelectItem(0);
    EXPECT_TRUE(f->m_AdrMelRB->Checked());
    // The choice is forced although debtor 1 has no such address. The write must fall back to
    // address 10 and not give an id with -1.
    f->m_AdresKorRB->SetChecked(true);
    f->writeTytul(w);
    EXPECT_EQ(w.getPodmiot(), mng::PodmiotID(1, 10));
    EXPECT_FALSE(f->m_AdresKorRB->Enabled());
}

// Two borderline lists. Without a G the first entry in the order added is shown, here 3 before 1.
// With an empty list there is nothing to choose from.
TEST_F(TytRamki, DebtorListWithoutMainOrEmpty)
{
    auto* f = new TDANEIDEN(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    t.addPodmiot(dluznik(3, "I"));
    t.addPodmiot(dluznik(1, "I"));
    f->readTytul(t);
    EXPECT_EQ(f->cbWspolnicy->KeyValueInt(), 3);
    EXPECT_EQ(f->cdsDane.FieldByName("NAZWA").AsString(), "Nowakowie");

    Tytul pusty;
    pusty.setPodmiot(dluznik(1, "G"));
    f->readTytul(pusty);
    EXPECT_TRUE(f->cdsDane.IsEmpty());
    // With no row to take a debtor from, the write clears the main debtor the title had. The
    // co-debtor pane differs: without rows it writes nothing.
    f->writeTytul(pusty);
    EXPECT_FALSE(pusty.getPodmiot().isDefined());
    EXPECT_EQ(pusty.getPodmiot().getIdAdresu(), -1);
}

TEST_F(TytRamki, UnknownPersonStopsTheFill)
{
    auto* f = new TDANEIDEN(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    // Person 77 is not in the register. The read throws instead of showing a row without data.
    t.addPodmiot(dluznik(77, "G"));
    EXPECT_ANY_THROW(f->readTytul(t));
}

// ---------------------------------------------------------------- co-debtors

TEST_F(TytRamki, CoDebtorsAllTickedAndWrittenBackWithoutTheMainDebtor)
{
    auto* f = new TDANEIDENWSP(&okno);
    f->PlaceInto(&okno);
    Tytul t;
    t.setPodmiot(dluznik(1, "G"));
    t.addPodmiot(dluznik(1, "G"));
    // Stored unticked and with a correspondence address, to show that reading the pane keeps
    // neither: the row comes up ticked, and the written entry has -1 for that address.
    t.addPodmiot(dluznik(2, "I", "N", 21));
    t.addPodmiot(dluznik(3, "I"));
    f->readTytul(t);
    data::DataSet& d = f->cdsDaneWsp;
    // Three entries in the list, two rows in the pane: the main debtor is not offered as its own
    // co-debtor.
    ASSERT_EQ(d.RecordCount(), 2);
    for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(d.FieldByName("WYBOR").AsString(), "T");
    // The loop has left the dataset at its end, so it must go back before the fields are read.
    d.First();
    EXPECT_EQ(d.FieldByName("NAZWA").AsString(), "Źdźbło Ala");
    EXPECT_NE(d.FieldByName("ADRES").AsString().find("Gniezno"), std::string::npos);

    f->sbUncheck->Click();
    // After everything is unticked, the last row, person 3, is ticked by hand through the dataset.
    d.Last();
    d.Edit();
    d.FieldByName("WYBOR").SetAsString("T");
    d.Post();
    Tytul w = t;
    f->writeTytul(w);
    // The written list replaces the old one and lacks the main debtor. An unticked co-debtor stays
    // in it, marked N.
    ASSERT_EQ(w.getLiczbaPodmiotow(), 2);
    EXPECT_EQ(w.getPodmiotAt(0).getPodmiotID(), mng::PodmiotID(2, 20));
    EXPECT_EQ(w.getPodmiotAt(0).getWybor(), "N");
    EXPECT_EQ(w.getPodmiotAt(0).getIdAdresuKor(), -1);
    EXPECT_EQ(w.getPodmiotAt(1).getWybor(), "T");
    // getWspolnik() counts ticked entries only: 3 is at index 0 here although it stands second in
    // the list. Once both are ticked below, it moves to index 1.
    EXPECT_EQ(w.getWspolnik(0), mng::PodmiotID(3, 30));
    EXPECT_FALSE(w.getWspolnik(1).isDefined());

    f->sbCheck->Click();
    f->writeTytul(w);
    EXPECT_EQ(w.getWspolnik(1), mng::PodmiotID(3, 30));

    // A defined main debtor and no list: no row, nothing written.
    Tytul sam;
    sam.setPodmiot(dluznik(1, "G"));
    f->readTytul(sam);
    EXPECT_EQ(d.RecordCount(), 0);
    f->writeTytul(sam);
    EXPECT_EQ(sam.getLiczbaPodmiotow(), 0);
}

// The dialog's order when the debtor combo is left: the debtor pane writes, the co-debtor
// pane reads again. The new main debtor, named by its correspondence address, is not its
// own co-debtor; the former one is; every tick is set again.
TEST_F(TytRamki, MainDebtorChangedThenCoDebtorsRebuilt)
{
    auto* dluznicy = new TDANEIDEN(&okno);
    dluznicy->PlaceInto(&okno);
    auto* wspolnicy = new TDANEIDENWSP(&okno);
    wspolnicy->PlaceInto(&okno);
    // One title is passed between the two panes; what the debtor pane writes into it is what the
    // co-debtor pane reads.
    Tytul t;
    t.setPodmiot(dluznik(1, "G"));
    t.addPodmiot(dluznik(1, "G"));
    t.addPodmiot(dluznik(2, "I", "T", 21));
    t.addPodmiot(dluznik(3, "I"));
    dluznicy->readTytul(t);
    wspolnicy->readTytul(t);
    // Clears the ticks first, so that the T found in each row later proves that the list was built
    // again.
    wspolnicy->sbUncheck->Click();

    dluznicy->cbWspolnicy->SelectItem(1);
    dluznicy->m_AdresKorRB->SetChecked(true);
    dluznicy->writeTytul(t);
    // This read must follow the write above. The other way round, the list would still be built
    // for the former main debtor, giving 2 and 3 instead of 1 and 3.
    wspolnicy->readTytul(t);
    data::DataSet& d = wspolnicy->cdsDaneWsp;
    std::vector<int> osoby;
    for (d.First(); !d.Eof(); d.Next()) {
        osoby.push_back(d.FieldByName("OSOBAID").AsInteger());
        EXPECT_EQ(d.FieldByName("WYBOR").AsString(), "T");
    }
    // Person 2 is left out although the title names it with address 21 and its list entry with 20,
    // so the match cannot rest on the whole id.
    EXPECT_EQ(osoby, (std::vector<int>{1, 3}));

    wspolnicy->writeTytul(t);
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(2, 21));
    EXPECT_EQ(t.getLiczbaPodmiotow(), 2);
    EXPECT_EQ(t.getWspolnik(0), mng::PodmiotID(1, 10));
    EXPECT_EQ(t.getWspolnik(1), mng::PodmiotID(3, 30));
    // An index past the ticked co-debtors gives an undefined id and no error, which lets a caller
    // ask on until the first undefined one.
    EXPECT_FALSE(t.getWspolnik(2).isDefined());
}

}  // namespace
