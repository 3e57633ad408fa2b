// The title document read back as text from a DOK template: the title, the office settings,
// the main debtor and the chosen co-debtors from the entity register, the items, the
// account's address and documents from a stand-in system 32, and a failing macro.
#include <gtest/gtest.h>

#include "../EDIT/EditFixture.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/TytEditor.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "swm/InterfacesMan.h"
#include "swm/Interfaces.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "core/CodePage.h"
#include "core/Files.h"

namespace {

constexpr int kSys32 = 32;

class Wymiar32 : public swm::WymiarIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSys32); }
    swm::KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    void open(const swm::KontoID& konto) override { konto_ = konto; }
    void close() override { konto_ = swm::KontoID(mng::SysID(kSys32)); }
    swm::Wlasciciele readWlasc(int) override { return {}; }
    void display() override {}
    void displayDoc() override {}
    swm::Adres readAdres() override
    {
        swm::Adres a;
        a.setMiasto("Kłecko");
        a.setNumer("3");
        a.setLokal("5");
        return a;
    }
    std::string readSpecialTrait() override { return {}; }

private:
    swm::KontoID konto_{mng::SysID(kSys32)};
};

// Document 7 of 2011-02-01, document 3 without a date.
class Dokumenty32 : public swm::DocReaderIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSys32); }
    swm::DocDescp read(const swm::KontoID&, const swm::DocId& doc) override
    {
        swm::DocDescp d;
        d.setDocId(doc);
        d.setRodzaj("Decyzja wymiarowa");
        d.setNumer("FN." + std::to_string(doc.value()));
        d.setNumerSprawy("SPR-" + std::to_string(doc.value()));
        d.setData(doc.value() == 7 ? core::EncodeDate(2011, 2, 1) : 0);
        return d;
    }
    std::unique_ptr<swm::DocReaderIntf> clone() const override { return std::make_unique<Dokumenty32>(); }
};

class Fabryka32 : public swm::InterfaceFactory {
public:
    mng::SysID getSysID() const override { return mng::SysID(kSys32); }
    std::string getSysName() const override { return "TESTOWA"; }
    std::unique_ptr<swm::WymiarIntf> createWymiarIntf() const override { return std::make_unique<Wymiar32>(); }
    std::unique_ptr<swm::DocReaderIntf> createDocReaderIntf() const override
    {
        return std::make_unique<Dokumenty32>();
    }
    std::unique_ptr<swm::WlascReaderIntf> createWlascReaderIntf() const override { return nullptr; }
    std::unique_ptr<swm::KontaLoaderIntf> createKontaLoader() const override { return nullptr; }
    swm::TSWMFrmIdentInputer* createIdentInputer() const override { return nullptr; }
};

class TytDokument : public EditDb {
protected:
    TytDokument()
    {
        for (const char* s : {
                 "INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (12, 'PN', 'Podatek od nieruchomości')",
                 "INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (15, 'PR', 'Podatek rolny')",
                 "INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB, UWAGI) "
                 "VALUES (32, 1234, '12345678901234567890123456', 'Cecha szczególna')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, REGON, US) "
                 "VALUES (1, 'P', 'N', 'Firma Łąka', '111-111-11-11', '123456785', '')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (1, 'Firma Łąka', 'FŁ')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, LOKAL, KOD, POCZTA, TYP_ADRESU) "
                 "VALUES (10, 1, 'Ełk', 'Długa', '5', '2', '19-300', 'Ełk', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) "
                 "VALUES (2, 'P', 'N', 'Niewybrany', '222-222-22-22')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (2, 'Niewybrany', 'N')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) VALUES (20, 2, 'Gniezno', 'M')",
                 "INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP) "
                 "VALUES (3, 'P', 'N', 'Wybrany Współ', '333-333-33-33')",
                 "INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (3, 'Wybrany Współ', 'W')",
                 "INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, KOD, TYP_ADRESU) "
                 "VALUES (30, 3, 'Kłecko', '62-270', 'M')",
             })
            exec(s);
        nms::init(true);
        stara_ = swm::InterfacesMan::instance().replaceFactory(std::make_unique<Fabryka32>());
        ini("URZĄD", "Organ egzekucyjny", "Naczelnik Urzędu Skarbowego");
        ini("URZĄD", "NIP", "999-000-00-00");
    }
    ~TytDokument() override
    {
        swm::InterfacesMan::instance().removeFactory(mng::SysID(kSys32));
        if (stara_) swm::InterfacesMan::instance().replaceFactory(std::move(stara_));
        nms::close();
        fkdict::SlZob::zwolnij();
    }

    static TytulItem pozycja(int zobow, int dok, long long kwota, long long odsetki, int rata)
    {
        TytulItem i;
        i.setIdZobow(zobow);
        i.setIdDok(dok);
        i.setKwota(core::Currency::fromRaw(kwota * 100));
        i.setOdsetki(core::Currency::fromRaw(odsetki * 100));
        i.setDataOds(core::EncodeDate(2011, 3, 15));
        i.setRata(rata);
        return i;
    }
    static TytulPodmiot dluznik(int osoba, const char* rola, const char* wybor)
    {
        TytulPodmiot p;
        p.setPodmiotID(mng::PodmiotID(osoba, osoba * 10));
        p.setStatus(rola);
        p.setWybor(wybor);
        return p;
    }

    // System 32, account 1234, number 42 of 2011; debtors: main, unchosen, chosen; three
    // items, two of them of document 7.
    Tytul tytul()
    {
        Tytul t;
        TytulID id(kSys32, 1234, 2011, core::EncodeDate(2011, 4, 1));
        id.setNumer(42);
        id.setSygnatura("32/1234/2011/5");
        t.setId(id);
        t.setDataWyst(core::EncodeDate(2011, 4, 1));
        t.setDataPotw(0);
        t.setProcent(12.5f);
        t.setRodzajZob("rosPrawna");
        t.addItem(pozycja(12, 7, 10004, 123, 1));
        t.addItem(pozycja(15, 3, 20000, 0, 2));
        t.addItem(pozycja(12, 7, 30000, 200, 3));
        t.addPodmiot(dluznik(1, "G", "T"));
        t.addPodmiot(dluznik(2, "I", "N"));
        t.addPodmiot(dluznik(3, "I", "T"));
        t.setPodmiot(dluznik(1, "G", "T"));
        return t;
    }

    std::vector<std::string> drukuj(const Tytul& t, const std::string& tekst)
    {
        ini("TYT EDITOR", "Pattern", wzorzec("tyt.dok", tekst));
        wyjscie.dokumenty.clear();
        TytEditor::instance().setTytul(t);
        TytEditor::instance().print();
        return jedyny();
    }

    std::unique_ptr<swm::InterfaceFactory> stara_;
};

TEST_F(TytDokument, TitleOfficeAndItems)
{
    const std::vector<std::string> l =
        drukuj(tytul(),
               "@tNumer()|@tRok()|@tSygnatura()|@tData()|@tPdstPrawna()|@tKartki()|@tNipWierz()|@tCechaSpec()\n"
               "@tNRB()|@tNumerSpr()|@tDataPotw()|@tDataUpom()|@tKoszty()\n"
               "@tKwota()|@tOds()|@tKwotaPoz(1)|@tKwotaPoz(4)|@tOdsPoz(2)|@tOdsPoz(4)|@tDataOds()|@tDataOdsPoz(3)\n"
               "@tNazZob(0)|@tNazZob(2)|@tNazZob(4)|@tNazZob()|@tRokOkres(2)|@tRokOkres(9)\n"
               "@tProcent(3)|@tProcent(4)|@tProcent()\n"
               "@t1X(4)|@t1X(2)|@t1X()|@t2X(1)|@t2X(2)|@t2X(3)|@t3X(1)\n"
               "@tPocztaN()|@tUDLN()|@tMiejscowoscN()|@tKrajN()\n"
               "@tSygnaturaDok(Decyzja)\n"
               "@tSygnaturaDok( )");
    ASSERT_EQ(l.size(), 9u) << ::testing::PrintToString(l);
    EXPECT_EQ(l[0], "00042/2011|2011|32/1234/2011/5|01-04-2011|1234|5|999-000-00-00|Cecha szczególna");
    EXPECT_EQ(l[1], "12 3456 7890 1234 5678 9012 3456|SPR-7|||0,00");
    EXPECT_EQ(l[2], "600,04|3,23|100,04||0,00|0,00||15-03-2011");
    EXPECT_EQ(l[3], "|Podatek rolny|||2011/2|");
    EXPECT_EQ(l[4], "12,50 %||12,50 %");
    EXPECT_EQ(l[5], "X| | |X|X| | ");
    EXPECT_EQ(l[6], "Kłecko|Kłecko 3 m.5|Kłecko|");
    // One line per document by id, joined by LF and CR (the engine writes the LF as a break).
    EXPECT_EQ(l[7], "Decyzja z dnia            numer FN.3\r\n\rDecyzja z dnia 01-02-2011 numer FN.7");
    EXPECT_EQ(l[8], "Decyzja wymiarowa z dnia            numer FN.3\r\n\rDecyzja wymiarowa z dnia 01-02-2011 numer FN.7");
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
}

TEST_F(TytDokument, MainDebtorAndTheChosenCoDebtorsByNumber)
{
    EXPECT_EQ(drukuj(tytul(), "@tNazwa()|@tNazwaSkr()|@tNip()|@tPeselRegon()|@tOrgan()|@tMiasto()|@tKod()\n"
                              "@tNipWsp(1)|@tNipWsp(2)|@tNipWsp(0)|@tNipWsp(-1)|@tNipWsp(4)|@tNipWsp()|"
                              "@tnipwsp(1)|@TNIPWSP(1)|@tNazwaWsp(1)|@tMiastoWsp(1)|@tKodWsp(1)"),
              (std::vector<std::string>{"Firma Łąka|FŁ|111-111-11-11|123456785|Naczelnik Urzędu Skarbowego|Ełk|19-300",
                                        "333-333-33-33||||||333-333-33-33|333-333-33-33|Wybrany Współ|Kłecko|62-270"}));

    // No main debtor: empty texts, the authority from the settings.
    Tytul t = tytul();
    t.setPodmiot(TytulPodmiot());
    EXPECT_EQ(drukuj(t, "@tNazwa()|@tNip()|@tMiasto()|@tOrgan()"),
              (std::vector<std::string>{"|||Naczelnik Urzędu Skarbowego"}));

    // Sheets: 5 up to seven debtors, 6 from eight.
    for (int n = 3; n < 7; ++n) t.addPodmiot(dluznik(2, "I", "N"));
    EXPECT_EQ(drukuj(t, "@tKartki()"), (std::vector<std::string>{"5"}));
    t.addPodmiot(dluznik(2, "I", "N"));
    EXPECT_EQ(drukuj(t, "@tKartki()"), (std::vector<std::string>{"6"}));
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
}

// The template installed beside the program uses only the editor's macros.
TEST_F(TytDokument, TheInstalledTemplateIsFilled)
{
    ini("TYT EDITOR", "Pattern", std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/resources/WZORCE/TYTUL.DOK");
    wyjscie.dokumenty.clear();
    TytEditor::instance().setTytul(tytul());
    EXPECT_TRUE(TytEditor::instance().print());
    std::string tekst;
    for (const std::string& l : jedyny())
        tekst += l + "\n";
    for (const std::string& czesc : {"TYTUŁ WYKONAWCZY nr 00042/2011", "Sygnatura: 32/1234/2011/5",
                                     "Kwota należności głównej:                    600,04"})
        EXPECT_NE(tekst.find(czesc), std::string::npos) << czesc << " not in:\n" << tekst;
    EXPECT_EQ(tekst.find('@'), std::string::npos) << tekst;
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
}

TEST_F(TytDokument, AFailingMacroIsReportedAndTheRestFills)
{
    std::vector<std::string> tytuly;
    mng::Manager::getInstance().setErrorDialog(
        [&](const mng::VKException::Info&, const std::string* tytul, const std::string*) {
            tytuly.push_back(tytul ? *tytul : "");
        });
    Tytul t = tytul();
    TytulPodmiot brak;
    brak.setPodmiotID(mng::PodmiotID(99, 990));
    t.setPodmiot(brak);
    EXPECT_EQ(drukuj(t, "@tNazwa()|@tNumer()"), (std::vector<std::string>{"|00042/2011"}));
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Błąd makra: Błąd przetwarzania makra "}));
}

void utf8Dopisz(std::string& s, unsigned long c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text of unrtf's HTML: a tag ends a line, character entities decoded.
std::string rtfNaTekst(const std::string& plik)
{
    std::string html;
    if (FILE* p = popen(("unrtf --html '" + plik + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) html.append(buf, n);
        pclose(p);
    }
    std::string tekst;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const size_t e = html.find('>', i);
            tekst += '\n';
            i = e == std::string::npos ? html.size() : e + 1;
        } else if (html[i] == '&' && html.find(';', i) != std::string::npos) {
            const size_t e = html.find(';', i);
            const std::string ent = html.substr(i + 1, e - i - 1);
            if (!ent.empty() && ent[0] == '#')
                utf8Dopisz(tekst, std::stoul(ent.substr(1)));
            else
                tekst += ent == "amp" ? "&" : ent == "lt" ? "<" : ent == "gt" ? ">" : " ";
            i = e + 1;
        } else {
            tekst += html[i++];
        }
    }
    return tekst;
}

// Every macro once in an RTF template, the document read back with unrtf.
TEST_F(TytDokument, AllMacrosThroughAnRtfTemplate)
{
    const char* const makra[] = {
        "tNumer=@tNumer()",
        "tRok=@tRok()",
        "tSygnatura=@tSygnatura()",
        "tData=@tData()",
        "tPdstPrawna=@tPdstPrawna()",
        "tKartki=@tKartki()",
        "tOrgan=@tOrgan()",
        "tNipWierz=@tNipWierz()",
        "tBank=@tBank()",
        "tKonto=@tKonto()",
        "tAktNot1=@tAktNot1()",
        "tAktNot2=@tAktNot2()",
        "tNRB=@tNRB()",
        "tCechaSpec=@tCechaSpec()",
        "tNumerSpr=@tNumerSpr()",
        "tSygnaturaDok(Decyzja)=@tSygnaturaDok(Decyzja)",
        "t1X(4)=@t1X(4)",
        "t2X(2)=@t2X(2)",
        "t3X(1)=@t3X(1)",
        "tNazwa=@tNazwa()",
        "tNazwaSkr=@tNazwaSkr()",
        "tNip=@tNip()",
        "tPeselRegon=@tPeselRegon()",
        "tDataUr=@tDataUr()",
        "tTelefon=@tTelefon()",
        "tKraj=@tKraj()",
        "tWoj=@tWoj()",
        "tPowiat=@tPowiat()",
        "tGmina=@tGmina()",
        "tMiasto=@tMiasto()",
        "tUlica=@tUlica()",
        "tDom=@tDom()",
        "tLokal=@tLokal()",
        "tKod=@tKod()",
        "tPoczta=@tPoczta()",
        "tNazwaWsp(1)=@tNazwaWsp(1)",
        "tNipWsp(1)=@tNipWsp(1)",
        "tKrajWsp(1)=@tKrajWsp(1)",
        "tWojWsp(1)=@tWojWsp(1)",
        "tPowiatWsp(1)=@tPowiatWsp(1)",
        "tGminaWsp(1)=@tGminaWsp(1)",
        "tMiastoWsp(1)=@tMiastoWsp(1)",
        "tUlicaWsp(1)=@tUlicaWsp(1)",
        "tDomWsp(1)=@tDomWsp(1)",
        "tLokalWsp(1)=@tLokalWsp(1)",
        "tKodWsp(1)=@tKodWsp(1)",
        "tPocztaWsp(1)=@tPocztaWsp(1)",
        "tNazZob(2)=@tNazZob(2)",
        "tKwota=@tKwota()",
        "tKwotaPoz(1)=@tKwotaPoz(1)",
        "tOds=@tOds()",
        "tOdsPoz(3)=@tOdsPoz(3)",
        "tDataOds=@tDataOds()",
        "tDataOdsPoz(1)=@tDataOdsPoz(1)",
        "tRokOkres(2)=@tRokOkres(2)",
        "tProcent()=@tProcent()",
        "tKoszty=@tKoszty()",
        "tKoszty1=@tKoszty1()",
        "tDataPotw=@tDataPotw()",
        "tDataUpom=@tDataUpom()",
        "tKrajN=@tKrajN()",
        "tWojN=@tWojN()",
        "tPowiatN=@tPowiatN()",
        "tGminaN=@tGminaN()",
        "tMiejscowoscN=@tMiejscowoscN()",
        "tUlicaN=@tUlicaN()",
        "tDomN=@tDomN()",
        "tLokalN=@tLokalN()",
        "tKodN=@tKodN()",
        "tPocztaN=@tPocztaN()",
        "tUDLN=@tUDLN()",
    };
    std::string szablon = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    for (const char* m : makra) szablon += std::string("[") + m + "]\\par\n";
    szablon += "}\n";
    const std::vector<std::string> linie = drukuj(tytul(), szablon);
    std::string rtf;
    for (const std::string& l : linie) rtf += l + "\n";
    const std::string plik = (folder / "tyt_wynik.rtf").string();
    // Letters beyond ASCII as the RTF escapes of code page 1250.
    std::string bajty;
    for (unsigned char c : core::toCp1250(rtf)) {
        static const char hex[] = "0123456789abcdef";
        if (c < 0x80)
            bajty += static_cast<char>(c);
        else
            bajty += std::string("\\'") + hex[c >> 4] + hex[c & 15];
    }
    core::writeFileBytes(plik, bajty);
    const std::string tekst = rtfNaTekst(plik);
    std::map<std::string, std::string> wartosci;
    std::istringstream in(tekst);
    for (std::string l; std::getline(in, l);) {
        const size_t a = l.find("[t"), b = l.rfind(']');
        if (a == std::string::npos || b == std::string::npos || b < a) continue;
        const size_t eq = l.find('=', a);
        wartosci[l.substr(a + 1, eq - a - 1)] = l.substr(eq + 1, b - eq - 1);
    }
    EXPECT_EQ(wartosci.size(), std::size(makra)) << tekst;
    EXPECT_EQ(tekst.find("NIEZNANA FUNKCJA"), std::string::npos);
    const std::map<std::string, std::string> oczekiwane = {
        {"tNumer", "00042/2011"},
        {"tNazwa", "Firma Łąka"},
        {"tNipWsp(1)", "333-333-33-33"},
        {"tMiastoWsp(1)", "Kłecko"},
        {"t2X(2)", "X"},
        {"tKwota", "600,04"},
        {"tNazZob(2)", "Podatek rolny"},
        {"tOrgan", "Naczelnik Urzędu Skarbowego"},
        {"tUDLN", "Kłecko 3 m.5"},
        {"tProcent()", "12,50 %"},
    };
    for (const auto& [m, v] : oczekiwane) EXPECT_EQ(wartosci[m], v) << m;
    EXPECT_TRUE(bledy.empty()) << ::testing::PrintToString(bledy);
}

}  // namespace
