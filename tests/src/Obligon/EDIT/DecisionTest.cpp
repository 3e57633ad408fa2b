// The decision editor read back as text from a DOK template: figures, dates, the liability's
// name, one "OBLPOR" number per document counted in the booking year, the owners' macros
// with their fallbacks, a failing owners reader, and the editor in the settlement writers'
// services.
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "Obligon/EDIT/PostORoz.h"
#include "Obligon/EDIT/PostORozUslugi.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/DateTime.h"
#include "konta/DBCounter.h"
#include "swm/Exceptions.h"
#include "swm/WlascReader.h"
#include "utils/kyutils/TMyIni.h"

namespace {

nms::Podmiot osoba(int id, const std::string& nazwa, const std::string& ulica)
{
    nms::OsobaPrw o;
    o.setId(OsobaID(id));
    o.setNazwaPln(nazwa);
    nms::Adres a;
    a.setId(AdresID(id));
    a.setMiasto("Gniezno");
    a.setPoczta("Gniezno");
    a.setUlica(ulica);
    a.setDom("3");
    a.setKod("62-200");
    return nms::Podmiot(o, a);
}

// Owners of system 8's accounts as the test sets them; selector 0 gives the main ones.
struct Wlasciciele {
    std::vector<swm::Wlasciciel> lista;
    bool blad = false;
    std::vector<int> selektory;
};
Wlasciciele wlasciciele;

struct CzytnikProbny : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID& konto, int selektor) override
    {
        wlasciciele.selektory.push_back(selektor);
        if (wlasciciele.blad)
            throw swm::VKEKontoNotExists("Konto nie istnieje", "swm", "CzytnikProbny::read", 1, konto);
        swm::Wlasciciele w;
        for (const swm::Wlasciciel& x : wlasciciele.lista)
            if (selektor == 2 || x.getRodzaj() == 0)
                w.push_back(x);
        return w;
    }
};

class Postanowienie : public EditDb {
protected:
    Postanowienie()
    {
        exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA) VALUES (12, 'PN', 'Podatek od nieruchomości')");
        swm::rejestrujCzytnikWlascicieli(8, [] { return std::make_unique<CzytnikProbny>(); });
        wlasciciele = {};
        wlasciciele.lista.emplace_back(osoba(10, "Kowalski Jan ", "Polna"), 0);
        wlasciciele.lista.emplace_back(osoba(11, " Kowalska Anna", "Leśna"), 1);
        edit::PostORoz& p = edit::PostORoz::instance();
        p.setWplata(core::Currency::parse("1234.50"));
        p.setOds(core::Currency::parse("12.30"));
        p.setKoszty(core::Currency::parse("8.80"));
        p.setDataKsg(core::EncodeDate(2011, 12, 30));
        p.setDataWyk(core::EncodeDate(2011, 12, 28));
        p.setZobow(12);
        p.setOkres("Raty: 1 - 4/2011");
        p.setIdKW(konta::TIdKW(8, 123));
        hvtools::DBCounter c;
        c.setRethrow(1);
        c.addCode(2011, mng::SysID(8), "OBLPOR", "Licznik POR", 0);
        c.setTo(7);
    }
    ~Postanowienie() override { swm::rejestrujCzytnikWlascicieli(8, {}); }

    // The template's lines filled by one print.
    std::vector<std::string> drukuj(const std::string& tekst)
    {
        ini("POR EDITOR", "Pattern", wzorzec("por.dok", tekst));
        wyjscie.dokumenty.clear();
        edit::PostORoz::instance().print();
        return jedyny();
    }

    core::FixedClock zegar{core::EncodeDate(2012, 1, 5) + 0.5};
    core::ClockOverride naZegarze{zegar};
};

TEST_F(Postanowienie, FiguresDatesLiabilityAndOneNumberPerDocumentInTheBookingYear)
{
    const std::vector<std::string> l = drukuj(
        "@NrPost() | @NrKol() | @nrkol() | @Rok() | @IdSys()/@IdKW()\n"
        "@Wplata() + @Ods() + @Koszty() = @Razem()\n"
        "[@Osoba()] @Zobow() @NazwaZob() @Okres() @DataKsg() @DataWyk() @BiezData()\n"
        "@RazemSL()");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "8/123/00007/2011 | 00007 | 00007 | 2012 | 8/123");
    EXPECT_EQ(l[1], "1 234,50 zł. + 12,30 zł. + 8,80 zł. = 1 255,60 zł.");
    EXPECT_EQ(l[2], "[] 12 Podatek od nieruchomości Raty: 1 - 4/2011 2011-12-30 2011-12-28 2012-01-05");
    EXPECT_EQ(l[3], "jeden tysiąc dwieście pięćdziesiąt pięć  zł  60/100");

    // The next document takes the next number, confirmed in the booking year's counter.
    EXPECT_EQ(drukuj("@NrKol() @NrPost()"), (std::vector<std::string>{"00008 8/123/00008/2011"}));
    EXPECT_EQ(scalar("select WARTOSC from LK_LICZNIKI where KOD_LICZNIKA = 'OBLPOR' and ROK = 2011").toInt(), 8);
    EXPECT_EQ(count("LK_LICZNIKI", "KOD_LICZNIKA = 'OBLPOR' and ROK = 2012"), 0);
    EXPECT_TRUE(bledy.empty());
}

// Official numbers have no gaps: a preview takes none, the print after it takes the next.
TEST_F(Postanowienie, APreviewTakesNoNumber)
{
    ini("POR EDITOR", "Pattern", wzorzec("por.dok", "@NrKol() @NrPost()"));
    edit::PostORoz::instance().preview();
    ASSERT_EQ(wyjscie.dokumenty.size(), 1u);
    EXPECT_EQ(wyjscie.dokumenty[0].operacja, "podglad");
    EXPECT_EQ(wyjscie.dokumenty[0].linie, (std::vector<std::string>{"_____ 8/123/_____/2011"}));
    EXPECT_EQ(drukuj("@NrKol()"), (std::vector<std::string>{"00007"}));
    EXPECT_TRUE(bledy.empty());
}

TEST_F(Postanowienie, JointLiabilityAndALiabilityWithoutARow)
{
    edit::PostORoz::instance().setZobow(0);
    EXPECT_EQ(drukuj("@Zobow()|@NazwaZob()"), (std::vector<std::string>{"0|Łączne zobowiązanie pieniężne"}));
    edit::PostORoz::instance().setZobow(99);
    EXPECT_EQ(drukuj("@Zobow()|@NazwaZob()|"), (std::vector<std::string>{"99||"}));
}

TEST_F(Postanowienie, OwnersWithAndWithoutCorrespondenceAddress)
{
    const std::string gl = "Kowalski Jan, Polna 3, 62-200 Gniezno";
    EXPECT_EQ(drukuj("@Wlasciciele()"),
              (std::vector<std::string>{gl + "\r\nKowalska Anna, Leśna 3, 62-200 Gniezno\r\n"}));
    EXPECT_EQ(drukuj("@GlownyWlasciciel()|@NazwaGl()|@AdresGl()"),
              (std::vector<std::string>{gl + "\r\n|Kowalski Jan|Polna 3, 62-200 Gniezno\r\n"}));
    // No correspondence address: the main owners' addresses stand in.
    EXPECT_EQ(drukuj("@GlownyWlascicielKor()|@AdresKorGl()"),
              (std::vector<std::string>{"Kowalski Jan, Polna 3, 62-200 Gniezno\r\n\r\n|"
                                        "Polna 3, 62-200 Gniezno\r\n\r\n"}));

    nms::Adres kor;
    kor.setId(AdresID(50));
    kor.setMiasto("Poznań");
    kor.setPoczta("Poznań");
    kor.setUlica("Długa");
    kor.setDom("1");
    kor.setKod("60-001");
    wlasciciele.lista[0].setAdresKor(kor);
    EXPECT_EQ(drukuj("@GlownyWlascicielKor()|@AdresKorGl()"),
              (std::vector<std::string>{"Kowalski Jan, Długa 1, 60-001 Poznań\r\n|Długa 1, 60-001 Poznań\r\n"}));
    EXPECT_EQ(wlasciciele.selektory.front(), 2);

    wlasciciele.lista.clear();
    EXPECT_EQ(drukuj("[@Wlasciciele()@GlownyWlasciciel()@GlownyWlascicielKor()@NazwaGl()@AdresGl()]@AdresKorGl()"),
              (std::vector<std::string>{"[]\r\n"}));
}

TEST_F(Postanowienie, FailingOwnersReaderIsAMacroErrorAndTheRestIsFilled)
{
    wlasciciele.blad = true;
    EXPECT_EQ(drukuj("@IdKW() [@AdresGl()] @Zobow()"), (std::vector<std::string>{"123 [] 12"}));
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_NE(bledy[0].find("AnsiString MAKRO AdresGl(AnsiString _Args)"), std::string::npos) << bledy[0];
}

TEST_F(Postanowienie, TheSettlementWritersReachTheEditor)
{
    edit::instalujPostanowienie();
    ksiegowy::PostanowienieORoz& p = ksiegowy::postanowienie();
    p.setWplata(core::Currency::parse("100.00"));
    p.setOds(core::Currency());
    p.setKoszty(core::Currency::parse("5.00"));
    p.setOkres("Raty: 2 - 2/2011");
    ini("POR EDITOR", "Pattern", wzorzec("por.dok", "@Razem() @Okres()"));
    p.drukuj();
    p.edytuj();
    ksiegowy::uslugi().postanowienie = nullptr;
    ASSERT_EQ(wyjscie.dokumenty.size(), 2u);
    EXPECT_EQ(wyjscie.dokumenty[0].operacja, "druk");
    EXPECT_EQ(wyjscie.dokumenty[1].operacja, "edycja");
    EXPECT_EQ(wyjscie.dokumenty[1].linie, (std::vector<std::string>{"105,00 zł. Raty: 2 - 2/2011"}));
}


// The template installed beside the program: every macro it uses is the editor's, and
// without "Pattern" it is the one looked for, named when it is not there.
TEST_F(Postanowienie, TheInstalledTemplateIsFilledAndLookedForBesideTheProgram)
{
    const std::string zrodla = std::getenv("VELMORA_SOURCE_DIR");
    ini("POR EDITOR", "Pattern", zrodla + "/resources/WZORCE/POR.DOK");
    edit::PostORoz::instance().print();
    EXPECT_TRUE(hook.Shown().empty()) << hook.Shown()[0].caption;
    std::string tekst;
    for (const std::string& l : jedyny())
        tekst += l + "\n";
    for (const std::string& czesc :
         {"Nr: 8/123/00007/2011", "POSTANOWIENIE", "dokonaną w dniu 2011-12-28", "Podatek od nieruchomości",
          "Raty: 1 - 4/2011", "na należność główną                       1 234,50 zł.",
          "na odsetki za zwłokę                      12,30 zł.", "razem                                     1 255,60 zł.",
          "Kowalski Jan, Polna 3, 62-200 Gniezno"})
        EXPECT_NE(tekst.find(czesc), std::string::npos) << czesc << " not in:\n" << tekst;
    EXPECT_EQ(tekst.find('@'), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("# "), std::string::npos) << tekst;

    ini("POR EDITOR", "Pattern", "");
    wyjscie.dokumenty.clear();
    hook.AnswerResult(1);
    EXPECT_FALSE(edit::PostORoz::instance().print());
    EXPECT_TRUE(wyjscie.dokumenty.empty());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Nie znaleziono wzorca „Postanowienie o rozksięgowaniu”:\n" +
                                        core::ExcludeTrailingPathDelimiter(core::programFolder()) +
                                        "/WZORCE/POR.DOK\nWzorzec wskazuje klucz „Pattern” w sekcji [POR EDITOR] "
                                        "pliku ustawień programu " + kyutils::TMyIni().fileName() + ".");
}

}  // namespace
