// The account card read back from its PDF: the header from the database, the owners, the
// chosen list and the summary in order; instalments with their payments in one row and a
// footer only under an instalment of several rows; a system the register lacks stops it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../LedgerDb.h"
#include "data/ClientDataSet.h"
#include "obgui/GUI/WydrSerCtrl.h"
#include "konta/OSOBY/OsobyDS.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKonto.h"
#include "print/PageList.h"
#include "print/PreviewForm.h"
#include "swm/WlascReader.h"

namespace fs = std::filesystem;

namespace {

// The id serves both the person and the address, and the address is the same for everybody. On the
// card, owners can therefore be told apart only by name.
nms::Podmiot osoba(int id, const std::string& nazwa)
{
    nms::OsobaPrw o;
    o.setId(OsobaID(id));
    o.setNazwaPln(nazwa);
    nms::Adres a;
    a.setId(AdresID(id));
    a.setMiasto("Gniezno");
    a.setPoczta("Gniezno");
    a.setUlica("Polna");
    a.setDom("3");
    a.setKod("62-200");
    return nms::Podmiot(o, a);
}

// The owners of system 8's accounts: a co-owner read before the main owner.
struct CardOwners : swm::CzytnikWlascicieli {
    // The co-owner, marked 1, is returned ahead of the main owner, marked 0. The card is expected
    // to print the main owner first, so its order cannot simply be the order of reading. Each of
    // the two holds a half.
    swm::Wlasciciele read(const mng::EntityID&, int) override
    {
        swm::Wlasciciel wsp(osoba(11, "Kowalska Anna"), 1);
        wsp.setUdzial(1, 2);
        swm::Wlasciciel gl(osoba(10, "Kowalski Jan"), 0);
        gl.setUdzial(1, 2);
        return {wsp, gl};
    }
};

// Systems 8 and 4096 are in the register and 33 is deliberately not inserted, which the test of
// the missing system relies on. Account 77 has two liabilities, 12 and 14, so the header has a
// list to join.
struct AccountCard : LedgerDb {
    AccountCard()
    {
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (8, 'OBLIGON', "
             "'Księgowość zobowiązań', '000001', 2026)");
        exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (4096, 'PODATKI', "
             "'Podatek od nieruchomości', '000001', 2026)");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (12, 'PN', 'Podatek od nieruchomości')");
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (14, 'PR', 'Podatek rolny')");
        exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, UWAGI, UWAGI_KSG) VALUES (8, 77, 'Działka 12/3', "
             "'Rozłożone na raty')");
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 12, 100001)");
        exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 77, 14, 100002)");
        // The reader is registered first, so it is in place when the owners of account 8/77 are
        // opened on the next line.
        swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<CardOwners>(); });
        owners.open(konta::TIdKW(8, 77), "GIP");
    }
    ~AccountCard() override
    {
        // The registration is kept outside the fixture; an empty factory replaces it so that later
        // tests do not read these two owners.
        swm::rejestrujCzytnikWlascicieli(8, {});
        fkdict::SlZob::zwolnij();
        fkdict::SlRejestr::zwolnij();
    }

    // Builds one posting dated in March 2026, with the same day for execution and booking. The
    // counter is static, so ids keep growing across the tests of one run and no two postings share
    // one.
    static konta::TKsiegowanie ksg(int rata, int idZobow, long long grosze, char typ, int dzien)
    {
        static int id = 1;
        konta::TKsiegowanie k;
        k.setIdKsg(id++);
        k.SetRata(rata);
        // The account number is derived from the liability: 12 gives 100012. It differs from the
        // 100001 stored in OB_KONTA_W, so the two are not confused in the text.
        k.setIdKK(konta::TIdKK(idZobow, 100000 + idZobow));
        // Raw currency has four decimal places and the argument two, hence the factor 100: 30000
        // becomes 3000000 raw, which is 300.00.
        k.SetKwota(core::Currency::fromRaw(grosze * 100));
        k.setTyp(typ);
        k.SetDataWyk(core::EncodeDate(2026, 3, dzien));
        k.SetDataKsg(core::EncodeDate(2026, 3, dzien));
        return k;
    }

    // Straight into a per-instalment group, as the account's balancing leaves its postings.
    static void put(konta::TGrupyKsg& g, const konta::TKsiegowanie& k) { g.emplace(konta::TKeyGrupyKsg(k), k); }

    obgui::WydrSerHD header(int system, int account, const char* title)
    {
        obgui::WydrSerHD h;
        h.setIdKW(konta::TIdKW(system, account));
        h.setTytul(title);
        h.setData(core::EncodeDate(2026, 3, 10));
        h.setRok(2026);
        return h;
    }

    // Composes the form, saves it as a PDF and turns that into text with the external pdftotext,
    // which must be on the path. The layout option keeps the columns of a row on one line, so
    // position in the text follows the order on the page. File names are fixed, so a second call
    // in the same test overwrites the first result.
    std::string pdfText(obgui::WydrSerCtrl& ctrl)
    {
        const fs::path pdf = fs::path(db_->folder()) / "karta.pdf";
        const fs::path txt = fs::path(db_->folder()) / "karta.txt";
        prn::SavePdf(ctrl.form().compose(), pdf.string());
        // When the variable names a folder, the PDF is also copied there under the name of the
        // running test, replacing the copy from an earlier run.
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))  // to look at
            fs::copy_file(pdf, fs::path(shots) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf"),
                          fs::copy_options::overwrite_existing);
        const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
        // A failed conversion is reported without stopping, so the searches that follow will
        // usually fail as well.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(txt);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    konta::OsobyDS owners;
};

// Gives the position of the first occurrence, for comparing order, or serves as a plain presence
// check when the result is ignored. A missing text fails the test but does not end it. The npos
// returned then is the largest possible value, so an order check with it on the right still
// passes; the failure to heed is the one reported here.
std::size_t at(const std::string& text, const std::string& what)
{
    const std::size_t p = text.find(what);
    EXPECT_NE(p, std::string::npos) << "no \"" << what << "\" in:\n" << text;
    return p;
}

}  // namespace

TEST_F(AccountCard, APostingsCardPrintsOwnersPostingsAndSummaryInOrder)
{
    data::ClientDataSet postings;
    for (const char* f : {"DATA_KSG", "DATA_WYK"})
        postings.AddField(f, data::FieldType::ftDate);
    for (const char* f : {"RATA", "NUMER_WPL"})
        postings.AddField(f, data::FieldType::ftInteger);
    postings.AddField("KWOTA", data::FieldType::ftCurrency);
    for (const char* f : {"NAZTYP", "NAZFORMY", "BIEZNAZ", "STATUS", "WYMIAR", "NAZ_OPER", "NOTES"})
        postings.AddField(f, data::FieldType::ftString, 40);
    postings.CreateDataSet();
    postings.Append();
    postings.FieldByName("DATA_KSG").SetAsDateTime(core::EncodeDate(2026, 3, 2));
    // 12345.6780 in raw form. The card is expected to show 12 345,68, so this amount covers both
    // the rounding to two places and the thousands separator.
    postings.FieldByName("KWOTA").SetAsCurrency(core::Currency::fromRaw(123456780));
    postings.FieldByName("NAZTYP").SetAsString("wpłata");
    postings.FieldByName("NOTES").SetAsString("Wyciąg 12");
    postings.Post();

    konta::TKonto konto;
    // This charge of 300.00 is in the account but not in the postings data set. Its amount is
    // searched for after the summary heading, which shows that the summary is computed from the
    // account.
    konto.m_PrzypisyBiez.Dodaj(ksg(1, 12, 30000, 'P', 15));
    obgui::WydrSerCtrl ctrl;
    // Only the postings section is switched on; the last two checks make sure that the headings of
    // the instalment and arrears lists stay out.
    ctrl.setSections(obgui::wsKsiegowania);
    ctrl.setHeader(header(8, 77, "Wykaz księgowań"));
    ctrl.setOwners(*owners.getDataSet());
    ctrl.setKonto(konto);
    ctrl.setPostings(&postings);
    ctrl.setArrears(nullptr);
    const std::string t = pdfText(ctrl);

    const std::size_t title = at(t, "Wykaz księgowań z dnia");
    EXPECT_LT(title, at(t, "Księgowość zobowiązań"));
    at(t, "Działka 12/3");
    at(t, "Rozłożone na raty");
    // The full names come from the dictionary, for the liabilities stored with the account; the
    // comma after the last one is part of the expected text.
    at(t, "Podatek od nieruchomości, Podatek rolny,");
    at(t, "12-100001 PN");
    at(t, "14-100002 PR");
    const std::size_t lista = at(t, "Lista właścicieli konta");
    const std::size_t glowny = at(t, "Kowalski Jan, Polna 3, 62-200 Gniezno");
    EXPECT_LT(lista, glowny);
    // The main owner comes first although the reader returned him second.
    EXPECT_LT(glowny, at(t, "Kowalska Anna, Polna 3, 62-200 Gniezno"));
    const std::size_t ksieg = at(t, "Lista Księgowań");
    EXPECT_LT(lista, ksieg);
    EXPECT_LT(ksieg, at(t, "12 345,68"));
    EXPECT_LT(ksieg, at(t, "Wyciąg 12"));
    const std::size_t pods = at(t, "Podsumowanie");
    EXPECT_LT(ksieg, pods);
    EXPECT_LT(pods, at(t, "300,00"));
    EXPECT_LT(pods, at(t, "<<Koniec wydruku>>"));
    EXPECT_EQ(t.find("Lista Rat"), std::string::npos);
    EXPECT_EQ(t.find("Lista Zaległości"), std::string::npos);
}

TEST_F(AccountCard, InstalmentsAddPaymentsInOneRowAndFootOnlySeveralRows)
{
    konta::TKonto konto;
    put(konto.m_Naleznosci, ksg(1, 12, 10000, 'P', 15));   // instalment 1: one row
    put(konto.m_Wplaty, ksg(1, 12, 4000, 'W', 5));
    put(konto.m_Wplaty, ksg(1, 12, 2500, 'W', 8));         // two payments: 65.00 in one row
    put(konto.m_Naleznosci, ksg(2, 12, 3100, 'P', 16));    // instalment 2: two rows
    put(konto.m_Naleznosci, ksg(2, 14, 5200, 'P', 16));
    put(konto.m_Wplaty, ksg(3, 12, 7700, 'W', 9));         // paid without a due
    obgui::WydrSerCtrl ctrl;
    ctrl.setSections(obgui::wsRaty);
    ctrl.setHeader(header(8, 77, "Wykaz rat"));
    ctrl.setOwners(*owners.getDataSet());
    ctrl.setKonto(konto);
    ctrl.setPostings(nullptr);
    ctrl.setArrears(nullptr);
    // One row for instalment 1, two for instalment 2 because it has two liabilities, and one for
    // instalment 3, which has a payment but no due: four in all. The second payment of instalment
    // 1 adds no row.
    EXPECT_EQ(ctrl.form().raty().RecordCount(), 4);
    const std::string t = pdfText(ctrl);

    const std::size_t raty = at(t, "Lista Rat");
    EXPECT_LT(raty, at(t, "Podsumowanie"));
    at(t, "65,00");
    EXPECT_EQ(t.find("40,00"), std::string::npos);  // the payments are not shown apart
    EXPECT_EQ(t.find("25,00"), std::string::npos);
    at(t, "83,00");                                  // the footer of instalment 2 (31.00 + 52.00)
    // Instalment 1 and 3 have no footer: their sums would repeat their one row.
    std::size_t n = 0;
    // Counts occurrences, moving on by one character after each hit so that the search ends. The
    // due of instalment 1 is 100.00; a footer under its single row would print it again and make
    // the count two. The same reasoning applies to the 77.00 paid on instalment 3.
    for (std::size_t p = t.find("100,00"); p != std::string::npos; p = t.find("100,00", p + 1))
        ++n;
    EXPECT_EQ(n, 1u);
    n = 0;
    for (std::size_t p = t.find("77,00"); p != std::string::npos; p = t.find("77,00", p + 1))
        ++n;
    EXPECT_EQ(n, 1u);
}

TEST_F(AccountCard, AJointPropertyTaxAccountNamesTheJointLiability)
{
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (4096, 12)");
    // Both rows point to the same account 100000, one with liability 12 and one with 0. The header
    // is then expected to give the joint name instead of the dictionary name of liability 12.
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, DATA_OD) VALUES "
         "(4096, 12, 12, 100000, '2024-01-01')");
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K, DATA_OD) VALUES "
         "(4096, 12, 0, 100000, '2024-01-01')");
    obgui::WydrSerCtrl ctrl;
    // Setting the header is enough to read the database and fill the fields, so this test neither
    // composes nor prints the card.
    ctrl.setHeader(header(4096, 12, "Wykaz zaległości"));
    EXPECT_EQ(ctrl.form().header().getZobowiazania(), "Łączne zobowiązanie pieniężne");
    EXPECT_EQ(ctrl.form().header().getOpisSystemu(), "Podatek od nieruchomości");
}

TEST_F(AccountCard, ASystemMissingFromTheRegisterStopsTheCard)
{
    // The account itself exists, so the only thing lacking is the register row of system 33. The
    // error comes out of setHeader, before any composing.
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (33, 5)");
    obgui::WydrSerCtrl ctrl;
    try {
        ctrl.setHeader(header(33, 5, "Wykaz rat"));
        FAIL() << "no error";
    } catch (const core::Exception& e) {
        EXPECT_NE(e.message().find("Nie znaleziono systemu o podanym identyfikatorze"), std::string::npos)
            << e.message();
    }
}

TEST_F(AccountCard, PrintShowsTheComposedCardInThePreview)
{
    int pages = 0;
    // The handler receives the composed pages, and the test keeps only their count. It captures a
    // local variable by reference, so it has to be removed before the test returns, as is done
    // right after print.
    prn::PreviewForm::SetPreviewHandler([&](const prn::PageList& p, prn::Report*, bool) { pages = p.Count(); });
    konta::TKonto konto;
    obgui::WydrSerCtrl ctrl;
    ctrl.setSections(obgui::wsZaleglosci);
    ctrl.setHeader(header(8, 77, "Wykaz zaległości"));
    ctrl.setOwners(*owners.getDataSet());
    ctrl.setKonto(konto);
    ctrl.print();
    prn::PreviewForm::SetPreviewHandler(nullptr);
    // The account is empty, yet the arrears section still takes a page of its own.
    EXPECT_EQ(pages, 3);  // owners, arrears, summary
}
