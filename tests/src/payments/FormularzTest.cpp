// Slips printed to PDF and read back with pdftotext -bbox: every value of every slip of the
// eight sheets where the settings put it (positions worked out here in millimetres from the
// settings, not through the printing code), the deposit's cross and words, upper-casing,
// the tax fields, the test sheet, cut words, and failed and port-chosen prints.
#include "payments/Formularz.h"
#include "payments/Params.h"
#include "payments/Przelew.h"

#include "../../platform/core/TempFolder.h"
#include "core/CFloat.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Process.h"
#include "core/Text.h"
#include "print/Printer.h"
#include "ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using przelewy::Formularz;
using przelewy::TPrzelew;
using przelewy::ustawienia;

constexpr double kPtToMm = 25.4 / 72.0;

struct Slowo {
    std::string text;
    double x = 0, y = 0, x2 = 0, y2 = 0; // mm from the paper's corner
};

struct Strona {
    double width = 0, height = 0; // mm
    std::vector<Slowo> words;

    // The words of one text line that starts at (x, y), joined by blanks.
    std::string lineAt(double x, double y) const
    {
        const Slowo* first = at(x, y);
        if (!first)
            return {};
        std::vector<const Slowo*> line;
        for (const Slowo& w : words)
            if (std::abs(w.y - first->y) < 0.3 && w.x >= first->x - 0.01)
                line.push_back(&w);
        std::sort(line.begin(), line.end(), [](const Slowo* a, const Slowo* b) { return a->x < b->x; });
        std::string out;
        double right = first->x;
        for (const Slowo* w : line) {
            if (w->x - right > 5) // another value further along the row
                break;
            out += (out.empty() ? "" : " ") + w->text;
            right = w->x2;
        }
        return out;
    }
    // The word whose top-left corner lies within 1 mm of (x, y).
    const Slowo* at(double x, double y) const
    {
        for (const Slowo& w : words)
            if (std::abs(w.x - x) <= 1.0 && std::abs(w.y - y) <= 1.0)
                return &w;
        return nullptr;
    }
    int count(const std::string& text) const
    {
        return int(std::count_if(words.begin(), words.end(), [&](const Slowo& w) { return w.text == text; }));
    }
};

// Points of the PDF as millimetres.
double mm(const std::string& points)
{
    double v = 0;
    EXPECT_TRUE(core::ParseCFloat(points, v)) << points;
    return v * kPtToMm;
}

std::string unescape(std::string s)
{
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        s = core::StringReplaceAll(s, from, to);
    return s;
}

Strona czytajPdf(const std::string& pdf)
{
    const std::string html = pdf + ".html";
    const core::ProcessResult r = core::RunAndWait("pdftotext", {"-bbox", pdf, html}, 60000);
    EXPECT_TRUE(r.started && r.exitCode == 0) << "pdftotext (poppler-utils)";
    std::ifstream in(html);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    Strona s;
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"re(<page width="([\d.]+)" height="([\d.]+)")re"))) {
        s.width = mm(m[1]);
        s.height = mm(m[2]);
    }
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& w = *it;
        s.words.push_back({unescape(w[5]), mm(w[1]), mm(w[2]),
                           mm(w[3]), mm(w[4])});
    }
    return s;
}

// Settings as the constructor makes them, no file behind them, on the sheet of the index.
void ustaw(int indeks, const std::string& folder)
{
    ustawienia = przelewy::params();
    ustawienia.plik = folder + "REMITTA.INI";
    ustawienia.rodzaj = przelewy::kodRodzaju(indeks);
    if (indeks == 3 || indeks == 4)
        ustawienia.mrgLewy2 = 600; // the slips beside the confirmations stay on a portrait page
}

TPrzelew zlecenie()
{
    TPrzelew p;
    p.rodzaj = przelewy::PRZELEW;
    p.wierzyciel.setNazwa("Gmina Łódź");
    p.wierzyciel.setRachunek("12", "1010 1270 0008 2413 9130 0000");
    p.dluznik.setNazwa("Jan Kowalski");
    p.dluznik.setRachunek("34", "10203040-5060708090102030");
    p.kwota = 123.45;
    p.tytul = "Opłata skarbowa";
    p.data = core::EncodeDate(2026, 3, 1);
    return p;
}

TPrzelew podatek()
{
    TPrzelew p = zlecenie();
    p.rodzaj = przelewy::PRZELEW_US;
    p.tytul = "<NIP:1234567890><ID:N><OK:11.K.01><SF:PIT-4><TY:DEC-7><IN:abc>";
    return p;
}

struct Druk {
    TempFolder tmp;
    std::string pdf = tmp.file("slip.pdf");

    Strona drukuj(int indeks, const TPrzelew& p)
    {
        Formularz f(indeks);
        prn::Printer printer;
        printer.SetOutputFile(pdf);
        EXPECT_TRUE(f.drukuj(p, &printer)) << f.blad();
        return czytajPdf(pdf);
    }
};

// Where the values of a slip belong, in mm, by the settings.
struct Oczekiwane {
    std::string text;
    double x, y;
};

std::vector<Oczekiwane> przelewNaMiejscu(const przelewy::params& s, int ox, int oy, const TPrzelew& p, bool podatki)
{
    const double X = (ox + s.dxNazwa) / 10.0;
    auto kol = [&](int c) { return (ox + s.dxNazwa + c) / 10.0; };
    auto row = [&](int r) { return (oy + (r - 1) * s.wierszWys + s.wierszNapis) / 10.0; };
    std::vector<Oczekiwane> out = {
        {"Gmina", X, row(1)},
        {p.wierzyciel.lk, X, row(3)},
        {p.wierzyciel.nrBanku, kol(s.dxRach1), row(3)},
        {p.wierzyciel.reszta, kol(s.dxRach2), row(3)},
        {"X", kol(p.rodzaj == przelewy::WPLATA ? s.dxZnak + 55 : s.dxZnak), row(4)},
        {"**123,45**", kol(s.dxKwota), row(4)},
        {p.dluznik.lk, X, row(5)},
        {p.dluznik.nrBanku, kol(s.dxRach1), row(5)},
        {p.dluznik.reszta, kol(s.dxRach2), row(5)},
        {"Jan", X, row(6)},
        {core::DateToStr(p.data), (ox + s.dxRach1) / 10.0, row(10)},
    };
    if (podatki) {
        out.push_back({"1234567890", X, row(8)});
        out.push_back({"N", X + s.dxTypId / 10.0, row(8)});
        out.push_back({"11", X + s.dxOkresRok / 10.0, row(8)});
        out.push_back({"K", X + s.dxOkresTyp / 10.0, row(8)});
        out.push_back({"01", X + s.dxOkresNr1 / 10.0, row(8)});
        out.push_back({"PIT-4", X, row(9)});
        out.push_back({"DEC-7", X + s.dxZobow / 10.0, row(9)});
    } else {
        out.push_back({"Opłata", X, row(8)});
    }
    return out;
}

std::vector<Oczekiwane> potwierdzenieNaMiejscu(const przelewy::params& s, int ox, int oy)
{
    const double X = (ox + s.qLmarg) / 10.0;
    auto row = [&](int r) { return (oy + (r - 1) * s.qWierszWys + s.qWierszNapis) / 10.0; };
    return {{"101012700008241391300000", X, row(1)}, {"Gmina", X, row(3)}, {"**123,45**", X, row(5)}, {"Jan", X, row(6)}};
}

void sprawdz(const Strona& page, const std::vector<Oczekiwane>& values, const std::string& where)
{
    for (const Oczekiwane& v : values) {
        const Slowo* w = page.at(v.x, v.y);
        EXPECT_TRUE(w && w->text == v.text) << where << ": \"" << v.text << "\" expected at (" << v.x << ", "
                                            << v.y << ") mm, found " << (w ? "\"" + w->text + "\"" : "nothing");
    }
}

TEST(Formularz, EverySheetPutsEveryValueInItsPlace)
{
    struct Arkusz {
        int indeks;
        bool pejzaz;
        int slipy;
        int potwierdzenia;
    };
    const Arkusz arkusze[] = {{0, true, 4, 0}, {1, true, 2, 0}, {2, false, 2, 0}, {3, false, 2, 2},
                              {4, false, 2, 1}, {5, false, 1, 0}, {6, true, 4, 0}, {7, false, 2, 0}};
    for (const Arkusz& a : arkusze) {
        Druk d;
        ustaw(a.indeks, d.tmp.path());
        const przelewy::params s = ustawienia;
        const bool tax = a.indeks >= 6;
        const TPrzelew p = tax ? podatek() : zlecenie();
        const Strona page = d.drukuj(a.indeks, p);
        const std::string where = "sheet " + std::to_string(a.indeks);
        EXPECT_EQ(page.width > page.height, a.pejzaz) << where;
        EXPECT_NEAR(std::max(page.width, page.height), 297, 1) << where;

        const int l1 = s.mrgLewy1, l2 = s.mrgLewy2, g1 = s.mrgGorny1, g2 = s.mrgGorny2;
        std::vector<std::pair<int, int>> slips, confirmations;
        switch (a.indeks) {
        case 0: case 6: slips = {{l1, g1}, {l2, g1}, {l1, g2}, {l2, g2}}; break;
        case 1: slips = {{l1, g1}, {l2, g1}}; break;
        case 2: case 7: slips = {{l1, g1}, {l1, g2}}; break;
        case 3: confirmations = {{l1, g1}, {l1, g2}}; slips = {{l2, g1}, {l2, g2}}; break;
        case 4: confirmations = {{l1, g1}}; slips = {{l2, g1}, {l2, g2}}; break;
        case 5: slips = {{l1, g1}}; break;
        }
        ASSERT_EQ(int(slips.size()), a.slipy);
        ASSERT_EQ(int(confirmations.size()), a.potwierdzenia);
        for (auto [x, y] : slips)
            sprawdz(page, przelewNaMiejscu(s, x, y, p, tax), where);
        for (auto [x, y] : confirmations)
            sprawdz(page, potwierdzenieNaMiejscu(s, x, y), where + " confirmation");
        // Each value once per slip, nothing else: a tax slip shows no free title text.
        EXPECT_EQ(page.count("**123,45**"), a.slipy + a.potwierdzenia) << where;
        EXPECT_EQ(page.count("Gmina"), a.slipy + a.potwierdzenia) << where;
        EXPECT_EQ(page.count("abc"), 0) << where;
        EXPECT_EQ(page.count("PLN"), 0) << where; // DX_PLN -1
    }
}

TEST(Formularz, DepositCrossWordsAndZeroAmount)
{
    struct Case {
        double kwota;
        const char* words;
    };
    const Case cases[] = {{16.00, "szesnaście zł zero gr"},
                          {31000.00, "trzydzieści jeden tysięcy zł zero gr"},
                          {1234.56, "jeden tysiąc dwieście trzydzieści cztery zł pięćdziesiąt sześć gr"},
                          {0.0, ""}};
    for (const Case& c : cases) {
        Druk d;
        ustaw(5, d.tmp.path());
        const przelewy::params s = ustawienia;
        TPrzelew p = zlecenie();
        p.rodzaj = przelewy::WPLATA;
        p.kwota = c.kwota;
        const Strona page = d.drukuj(5, p);
        const double X = (s.mrgLewy1 + s.dxNazwa) / 10.0;
        auto row = [&](int r) { return (s.mrgGorny1 + (r - 1) * s.wierszWys + s.wierszNapis) / 10.0; };
        const double cross = (s.mrgLewy1 + s.dxNazwa + s.dxZnak + 55) / 10.0;
        const Slowo* x = page.at(cross, row(4));
        EXPECT_TRUE(x && x->text == "X") << c.kwota;
        EXPECT_EQ(page.lineAt(X, row(5)), c.words) << c.kwota;
        // No payer account on a deposit, and no amount at all for 0.
        EXPECT_EQ(page.count(p.dluznik.nrBanku), 0);
        EXPECT_EQ(page.count("**0,00**"), 0);
        if (c.kwota == 0) {
            for (const Slowo& w : page.words)
                EXPECT_EQ(w.text.find("**"), std::string::npos) << w.text;
        }
    }
}

TEST(Formularz, UpperCaseTaxPeriodAndTransferAccountsInOneRun)
{
    Druk d;
    ustaw(7, d.tmp.path());
    ustawienia.duzeLitery = true;
    const przelewy::params s = ustawienia;
    TPrzelew p = podatek();
    p.wierzyciel.setNazwa("ąćęłńóśźż gmina");
    p.tytul = "<NIP:1234567890><ID:n><OK:11.K.0><SF:pit-4><TY:dec-7>"; // a period of 6 characters
    const Strona page = d.drukuj(7, p);
    const double X = (s.mrgLewy1 + s.dxNazwa) / 10.0;
    auto row = [&](int r) { return (s.mrgGorny1 + (r - 1) * s.wierszWys + s.wierszNapis) / 10.0; };
    EXPECT_EQ(page.lineAt(X, row(1)), "ĄĆĘŁŃÓŚŹŻ GMINA");
    EXPECT_EQ(page.lineAt(X, row(8)), "1234567890");
    const Slowo* id = page.at(X + s.dxTypId / 10.0, row(8));
    EXPECT_TRUE(id && id->text == "N");
    EXPECT_EQ(page.count("11"), 0);
    EXPECT_EQ(page.count("K"), 0);
    EXPECT_EQ(page.count("0"), 0);
    EXPECT_EQ(page.lineAt(X, row(9)), "PIT-4");
    EXPECT_EQ(page.lineAt(X + s.dxZobow / 10.0, row(9)), "DEC-7");

    // Both accounts in one run at the bank number's column.
    Druk d2;
    ustaw(5, d2.tmp.path());
    ustawienia.odbRachDzielony = false;
    ustawienia.zlcRachDzielony = false;
    const Strona page2 = d2.drukuj(5, zlecenie());
    const double col = (s.mrgLewy1 + s.dxNazwa + s.dxRach1) / 10.0;
    EXPECT_EQ(page2.lineAt(col, row(3)), "101012700008241391300000");
    EXPECT_EQ(page2.lineAt(col, row(5)), "10203040-5060708090102030");
}

TEST(Formularz, LongNamesAreCutAtTheSlipWidth)
{
    Druk d;
    ustaw(5, d.tmp.path());
    const przelewy::params s = ustawienia;
    TPrzelew p = zlecenie();
    // One word wider than the slip, then words that need a third line.
    const std::string word(80, 'W');
    p.wierzyciel.setNazwa(word + " Zakład Gospodarki Komunalnej i Mieszkaniowej w Łodzi oddział drugi");
    std::string dlugi;
    for (int i = 0; i < 30; ++i)
        dlugi += "Kowalski" + std::to_string(i) + " ";
    p.dluznik.setNazwa(dlugi);
    const Strona page = d.drukuj(5, p);
    const double X = (s.mrgLewy1 + s.dxNazwa) / 10.0;
    const double right = (s.mrgLewy1 + s.szerokosc) / 10.0;
    auto row = [&](int r) { return (s.mrgGorny1 + (r - 1) * s.wierszWys + s.wierszNapis) / 10.0; };

    const Slowo* first = page.at(X, row(1));
    ASSERT_TRUE(first) << "the payee's name must be printed";
    EXPECT_EQ(first->text, word.substr(0, first->text.size()));
    EXPECT_GT(first->text.size(), 30u);
    const Slowo* second = page.at(X, row(2));
    ASSERT_TRUE(second);
    EXPECT_EQ(first->text + second->text, word);
    // The payer: two lines broken at blanks, the rest dropped.
    const std::string joined = page.lineAt(X, row(6)) + " " + page.lineAt(X, row(7));
    EXPECT_EQ(joined.substr(0, 10), "Kowalski0 ");
    EXPECT_EQ(dlugi.substr(0, joined.size()), joined);
    EXPECT_LT(joined.size(), dlugi.size() - 20);
    // Lines are as wide as the slip, measured from the text column.
    for (const Slowo& w : page.words)
        EXPECT_LE(w.x2, right + s.dxNazwa / 10.0 + 0.2) << w.text;
}

TEST(Formularz, TestSheetPrintsFramesAndCaptionsOnly)
{
    for (int indeks : {3, 6}) {
        Druk d;
        ustaw(indeks, d.tmp.path());
        const przelewy::params s = ustawienia;
        Formularz f(indeks);
        prn::Printer printer;
        printer.SetOutputFile(d.pdf);
        ASSERT_TRUE(f.drukujFormularze(&printer)) << f.blad();
        const Strona page = czytajPdf(d.pdf);
        EXPECT_EQ(page.count("**123,45**"), 0);
        EXPECT_EQ(page.count("Gmina"), 0);
        const int slips = indeks == 3 ? 2 : 4;
        if (indeks == 3) {
            EXPECT_EQ(page.count("odbiorcy"), 3 * slips + 4); // name, name cd., account; two per confirmation
            EXPECT_EQ(page.count("zleceniodawca:"), 2);
            EXPECT_EQ(page.lineAt(s.mrgLewy2 / 10.0 + 0.6, s.mrgGorny1 / 10.0), "nazwa odbiorcy");
        } else {
            EXPECT_EQ(page.count("01."), slips);
            EXPECT_EQ(page.count("13."), slips);
            EXPECT_EQ(page.lineAt(s.mrgLewy1 / 10.0 + 0.6, s.mrgGorny1 / 10.0), "01. nazwa i adres organu podatkowego");
        }
    }
}

TEST(Formularz, FailedPrintIsReportedAndAPortPrintsOnThePrinter)
{
    Druk d;
    ustaw(5, d.tmp.path());
    Formularz f(5);
    prn::Printer printer;
    printer.SetOutputFile(d.tmp.file("no/such/folder/slip.pdf"));
    EXPECT_FALSE(f.drukuj(zlecenie(), &printer));
    EXPECT_FALSE(f.blad().empty());
    EXPECT_FALSE(f.drukujFormularze(&printer));

    // LPT2 chosen for the one-slip sheet: the slip still reaches the printer.
    ustawienia.setLptNo(2);
    ASSERT_EQ(ustawienia.getLptNo(), 2);
    const Strona page = d.drukuj(5, zlecenie());
    EXPECT_EQ(page.count("**123,45**"), 1);
}

// A printer whose printable area starts 5 mm from the paper's left edge, slips at the edge:
// the text column moves into the printable area and the line narrows by the part cut off.
TEST(Formularz, OverflowKeepsTextInsideThePrintableArea)
{
    Druk d;
    ustaw(1, d.tmp.path());
    ustawienia.mrgLewy1 = 0;
    const przelewy::params s = ustawienia;
    Formularz f(1);
    prn::Printer printer;
    printer.SetOutputFile(d.pdf);
    printer.SetLandscape(true);
    ASSERT_TRUE(printer.BeginDoc("t"));
    const int dpi = printer.Resolution();
    const int edge = int(5 * dpi / 25.4);
    przelewy::point_transformer t;
    t.kalibruj(dpi, edge, 0);
    ui::Canvas& c = printer.Canvas();
    c.Font.Name = "Arial";
    c.Font.Size = 10;
    const ui::Rect page = c.ClipRect();
    przelewy::Plotno plotno(c, edge, 0, ui::Rect{0, 0, page.Right - edge, page.Bottom});
    TPrzelew p = zlecenie();
    p.dluznik.setNazwa(std::string(200, 'M'));
    f.grupy().at(0)->drukujDane(p, plotno, t);
    printer.EndDoc();
    const Strona strona = czytajPdf(d.pdf);
    auto row = [&](int r) { return (s.mrgGorny1 + (r - 1) * s.wierszWys + s.wierszNapis) / 10.0; };
    // Left slip: its name at the printable area's edge, not at DX_NAZWA from the paper's.
    const Slowo* name = strona.at(5.0, row(1));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Gmina");
    // Its cut payer line ends where the slip's line does, 5 mm short of the full width.
    const Slowo* payer = strona.at(5.0, row(6));
    ASSERT_TRUE(payer);
    EXPECT_LE(payer->x2, 5.0 + (s.szerokosc - 50) / 10.0 + 0.1);
    EXPECT_GE(payer->x2, 5.0 + (s.szerokosc - 50) / 10.0 - 5);
    // Right slip: the same overflow moves its column too.
    EXPECT_TRUE(strona.at(std::max((s.mrgLewy2 + s.dxNazwa) / 10.0, s.mrgLewy2 / 10.0 + 5.0), row(1)));
}

TEST(Formularz, FramesWithValuesAndPixelsPerMillimetre)
{
    przelewy::point_transformer t;
    EXPECT_EQ(t.skalaX(100), 100);
    t.kalibruj(600, 118, 0); // 5 mm of unprintable edge at 600 dpi
    EXPECT_EQ(t.skalaX(254), 600);
    EXPECT_EQ(t.skalaY(10), 23); // 23.62 truncated
    EXPECT_EQ(t.przesuniecie.x, 49);
    EXPECT_EQ(t.transform({49, 0}).x, 0);

    // drukForm: the frames' captions under the values.
    Druk d;
    ustaw(5, d.tmp.path());
    ustawienia.drukForm = true;
    const Strona page = d.drukuj(5, zlecenie());
    EXPECT_EQ(page.count("**123,45**"), 1);
    EXPECT_EQ(page.count("tytułem"), 2);
}

} // namespace
