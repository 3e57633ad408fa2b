// The title makers reached through their factory: the silent fill of a fixture account, the
// simple dialog stored or not and the numbers that follow, the detailed dialog cancelled,
// and "Drukuj" opening the document without storing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../EDIT/EditFixture.h"
#include "../TytulyDb.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "Obligon/TYTULY/GUI/TTytWyk.h"
#include "Obligon/TYTULY/GUI/TTytWykSzcz.h"
#include "Obligon/TYTULY/MAKERS/TytMakers.h"
#include "Obligon/TYTULY/TytCounter.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "swm/Interfaces.h"
#include "swm/InterfacesMan.h"
#include "swm/WlascReader.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Types.h"
#include "utils/ptr/PatternOutput.h"

namespace {

core::TDateTime dz(int y, int m, int d) { return core::EncodeDate(y, m, d); }

// The own ledger's account address, for the title document.
class WymiarTyt : public swm::WymiarIntf {
public:
    mng::SysID getSysID() const override { return mng::SysID(8); }
    swm::KontoID getKontoID() const override { return konto_; }
    bool isOpen() const override { return konto_.isDefined(); }
    void open(const swm::KontoID& konto) override { konto_ = konto; }
    void close() override { konto_ = swm::KontoID(mng::SysID(8)); }
    swm::Wlasciciele readWlasc(int) override { return {}; }
    void display() override {}
    void displayDoc() override {}
    swm::Adres readAdres() override
    {
        swm::Adres a;
        a.setMiasto("Ełk");
        return a;
    }
    std::string readSpecialTrait() override { return {}; }

private:
    swm::KontoID konto_{mng::SysID(8)};
};

// The system's own factory with the account address above in place of its own.
class FabrykaTyt : public swm::InterfaceFactory {
public:
    explicit FabrykaTyt(const swm::InterfaceFactory& wlasna) : wlasna_(wlasna) {}
    mng::SysID getSysID() const override { return mng::SysID(8); }
    std::string getSysName() const override { return wlasna_.getSysName(); }
    std::unique_ptr<swm::WymiarIntf> createWymiarIntf() const override { return std::make_unique<WymiarTyt>(); }
    std::unique_ptr<swm::DocReaderIntf> createDocReaderIntf() const override { return wlasna_.createDocReaderIntf(); }
    std::unique_ptr<swm::WlascReaderIntf> createWlascReaderIntf() const override
    {
        return wlasna_.createWlascReaderIntf();
    }
    std::unique_ptr<swm::KontaLoaderIntf> createKontaLoader() const override { return nullptr; }
    swm::TSWMFrmIdentInputer* createIdentInputer() const override { return nullptr; }

private:
    const swm::InterfaceFactory& wlasna_;
};

// An account of system 33 without owners.
struct BezWlascicieli : swm::CzytnikWlascicieli {
    swm::Wlasciciele read(const mng::EntityID&, int) override { return {}; }
};

// Account 1234 of system 8: main owner 5 (tax office), co-owners 15 and 35, proxy 25; a
// sub-account of liability 16 (36.5 % a year: 1000.00 earns 1.00 a day), two reminders,
// three charges of 2011 and one of 2010.
class TytMakers : public TytulyDb {
protected:
    TytMakers()
    {
        const auto osoba = [this](int id, const char* nazwa, const char* us) {
            exec("INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, US) VALUES (" + std::to_string(id) +
                 ", 'P', 'N', '" + nazwa + "', " + us + ")");
            exec("INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (" + std::to_string(id) + ", '" + nazwa +
                 "', 'X')");
            exec("INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) VALUES (" +
                 std::to_string(id + 1) + ", " + std::to_string(id) + ", 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')");
        };
        osoba(5, "Firma Alfa", "'Urząd Skarbowy w Ełku'");
        osoba(15, "Firma Beta", "NULL");
        osoba(25, "Firma Gamma", "NULL");
        osoba(35, "Firma Delta", "NULL");
        for (const char* s : {
                 "INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) VALUES (8, 'OBLIGON', 2011)",
                 "INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) VALUES (33, 'INNY', 2011)",
                 "INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 1234, 'A')",
                 "INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES (8, 1234, 15, 16, 'I')",
                 "INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES (8, 1234, 5, 6, 'G')",
                 "INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES (8, 1234, 25, 26, 'P')",
                 "INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES (8, 1234, 35, 36, 'I')",
                 "INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (5, 'T5', 'R', 'T', 365)",
                 "INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2000-01-01', 20.0, 'R')",
                 "INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2011-01-01', 36.5, 'R')",
                 "INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI, ODSETKI_OD) "
                 "VALUES (16, 'OP', 'Opłata', 2, 5, 6.60)",
                 "INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 1234, 16, 1)",
                 "INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, DATA_WYST, DATAPOTW, "
                 "KOSZTY_NAL) VALUES ('U', 2011, 1, 8, 1234, 'O', 'W', '2011-02-01', '2011-02-05', 8.80)",
                 "INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, DATA_WYST, DATAPOTW, "
                 "KOSZTY_NAL) VALUES ('U', 2011, 2, 8, 1234, 'O', 'W', '2011-04-01', '2011-04-10', 11.60)",
             })
            exec(s);
        ksieguj(701, 2011, "1000.00", "2011-05-15");  // 17 days to 1 June: 17.00
        ksieguj(702, 2011, "200.00", "2011-05-20");   // 12 days: 2.40, not above the minimum
        ksieguj(703, 2011, "0.00", "2011-05-01");     // no principal: no item
        ksieguj(704, 2010, "500.00", "2010-05-15");   // another year's posting
        nms::init(true);
    }
    ~TytMakers() override
    {
        TytulMakerFactory::instance().clear();
        nms::close();
    }

    void ksieguj(int id, int rok, const char* kwota, const char* wyk)
    {
        exec("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
             "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) VALUES (" +
             std::to_string(id) + ", 1, 1234, 16, " + std::to_string(rok) + ", 'P', 1, " + kwota + ", '" + wyk +
             "', '" + wyk + "', 'T', 'N', 8, 'R', 16)");
    }
    static Tytul nowy(int system = 8)
    {
        Tytul t;
        t.setId(TytulID(mng::SysID(system), 1234, 2011, dz(2011, 6, 1)));
        t.setDataWyst(dz(2011, 6, 1));
        return t;
    }
    long long zapisane() { return count("OB_TYTWYK"); }
    std::string komunikat() const { return hook.Shown().empty() ? std::string() : hook.Shown().back().text; }
};

TEST_F(TytMakers, AnUnknownNameGivesTheMakerThatDoesNothing)
{
    TytulMakerFactory& f = TytulMakerFactory::instance();
    f.clear();  // as in a program where nobody registered the makers
    ITytulMaker* brak = f.get("tytmaker");
    ASSERT_NE(brak, nullptr);
    EXPECT_EQ(brak, f.get("TytMakerNone"));
    EXPECT_EQ(f.get(""), brak);
    ITytulMaker* prosty = f.get("TytMaker");
    EXPECT_NE(prosty, brak);
    f.registerAll();  // a second registration changes nothing
    EXPECT_EQ(f.get("TytMaker"), prosty);
    Tytul t = nowy();
    brak->make(t);
    EXPECT_EQ(t.getId().getNumer(), -1);
    EXPECT_TRUE(t.getItems().empty());
    EXPECT_EQ(t.getLiczbaPodmiotow(), 0);
}

TEST_F(TytMakers, SilentFillFromTheAccountItsRemindersRatesAndSettings)
{
    ini("URZĄD", "Bank", "Bank Spółdzielczy");
    ini("URZĄD", "Organ egzekucyjny", "Z ustawień");
    ini("TYT EDITOR", "Pattern", "/wzorce/tyt.rtf");
    Tytul t = nowy();
    // Its own date of issue in 2010: the signature counts under 2010, the title is issued on
    // the id's date.
    t.setDataWyst(dz(2010, 12, 30));
    TytulMakerFactory::instance().get("TytMakerSilent")->make(t);

    EXPECT_GT(t.getId().getNumer(), 0);
    EXPECT_EQ(t.getId().getSygnatura(),
              "8/1234/2011/" + std::to_string(TytCounter::instance().getSygn(2010, mng::SysID(8))));
    EXPECT_EQ(t.getDataWyst(), dz(2011, 6, 1));
    EXPECT_EQ(t.getStatus(), "D");
    EXPECT_EQ(t.getDataUpom(), dz(2011, 4, 1));
    EXPECT_EQ(t.getDataPotw(), dz(2011, 4, 10));
    EXPECT_EQ(t.getKoszty1(), gr(1160));
    EXPECT_EQ(t.getKoszty(), gr(880 + 1160));
    EXPECT_FLOAT_EQ(t.getProcent(), 36.5f);
    EXPECT_EQ(t.getBank(), "Bank Spółdzielczy");
    EXPECT_EQ(t.getPattern(), "/wzorce/tyt.rtf");
    EXPECT_EQ(t.getOrgan(), "Urząd Skarbowy w Ełku");

    std::vector<std::string> role;
    for (const TytulPodmiot& p : t.getPodmioty())
        role.push_back(p.getStatus());
    std::sort(role.begin(), role.end());
    EXPECT_EQ(role, (std::vector<std::string>{"G", "I", "I"}));
    EXPECT_EQ(t.getPodmiot(), mng::PodmiotID(5, 6));

    // The 2011 charges with a principal; interest from the day after the due date, and 2.40
    // not above the liability's minimum of 6.60 dropped.
    ASSERT_EQ(t.getLiczbaPozycji(), 2);
    std::vector<TytulItem> it = t.getItems();
    std::sort(it.begin(), it.end(), [](const TytulItem& a, const TytulItem& b) { return a.getIdKsg() < b.getIdKsg(); });
    EXPECT_EQ(it[0].getIdKsg(), 701);
    EXPECT_EQ(it[0].getDataOds(), dz(2011, 5, 16));
    EXPECT_EQ(it[0].getKwota(), gr(100000));
    EXPECT_EQ(it[0].getOdsetki(), gr(1700));
    EXPECT_EQ(it[1].getIdKsg(), 702);
    EXPECT_EQ(it[1].getKwota(), gr(20000));
    EXPECT_EQ(it[1].getOdsetki(), gr(0));
    EXPECT_EQ(zapisane(), 0);
}

TEST_F(TytMakers, SimpleDialogStoredOnYesAndItsNumberReusedAfterNo)
{
    ITytulMaker* m = TytulMakerFactory::instance().get("TytMaker");
    auto& dlg = static_cast<TytMaker*>(m)->dialog();
    // "Zapisz", then No to the storage's question.
    hook.Answer([&](ui::Form&) { dlg.m_WriteBB->Click(); });
    hook.AnswerResult(ui::mrNo);
    Tytul a = nowy();
    m->make(a);
    EXPECT_EQ(komunikat(), "Czy zatwierdzić wystawiony tytuł?");
    EXPECT_EQ(zapisane(), 0);

    // The next title of the system gets the same number; a title of another system one of
    // its own sequence.
    swm::rejestrujCzytnikWlascicieli(33, [] { return std::make_unique<BezWlascicieli>(); });
    Tytul inny = nowy(33);
    TytulMakerFactory::instance().get("TytMakerSilent")->make(inny);
    swm::rejestrujCzytnikWlascicieli(33, {});
    EXPECT_EQ(inny.getId().getNumer(), 1);

    hook.Answer([&](ui::Form&) { dlg.m_WriteBB->Click(); });
    hook.AnswerResult(ui::mrYes);
    Tytul b = nowy();
    m->make(b);
    EXPECT_EQ(b.getId().getNumer(), a.getId().getNumer());
    EXPECT_EQ(b.getId().getSygnatura(), a.getId().getSygnatura());
    EXPECT_EQ(zapisane(), 1);
    EXPECT_EQ(scalar("SELECT STATUS FROM OB_TYTWYK").toString(), "D");
    EXPECT_EQ(scalar("SELECT NUMER FROM OB_TYTWYK").toInt64(), b.getId().getNumer());
    EXPECT_EQ(scalar("SELECT SYGNATURA FROM OB_TYTWYK").toString(), b.getId().getSygnatura());
    EXPECT_EQ(count("OB_TYT2KSIEG"), 2);
    EXPECT_EQ(count("OB_TYT2OS"), 2);

    // Applied: the next title is numbered after it.
    hook.Answer([&](ui::Form&) { dlg.m_CancelBB->Click(); });
    Tytul c = nowy();
    m->make(c);
    EXPECT_EQ(c.getId().getNumer(), b.getId().getNumer() + 1);
    EXPECT_EQ(zapisane(), 1);
}

TEST_F(TytMakers, DetailedDialogCancelledGivesTheValuesBackAndConfirmedStores)
{
    ITytulMaker* m = TytulMakerFactory::instance().get("TytMakerDetail");
    auto& dlg = static_cast<TytMakerDetail*>(m)->dialog();
    hook.Answer([&](ui::Form&) { dlg.m_CancelBB->Click(); });
    hook.AnswerResult(ui::mrYes);  // "Tytuł nie zostanie zapisany w bazie!\nCzy kontynuować?"
    Tytul a = nowy();
    m->make(a);
    EXPECT_EQ(zapisane(), 0);
    EXPECT_EQ(count("LK_ODDANE", "KOD_LICZNIKA = 'OBLTYT' AND WARTOSC = " + std::to_string(a.getId().getNumer())), 1);

    hook.Answer([&](ui::Form&) { dlg.m_WriteBB->Click(); });
    hook.AnswerResult(ui::mrYes);
    Tytul b = nowy();
    m->make(b);
    EXPECT_EQ(zapisane(), 1);
    EXPECT_EQ(scalar("SELECT STATUS FROM OB_TYTWYK").toString(), "D");
    EXPECT_EQ(count("OB_TYT2OS"), 2);
}

TEST_F(TytMakers, PrintTwiceOpensTheDocumentTwiceStoringNothing)
{
    ZlapaneWyjscie wyjscie;
    ptr::setPatternOutput(&wyjscie);
    const swm::InterfaceFactory* wlasna = swm::InterfacesMan::instance().getFactory(mng::SysID(8));
    ASSERT_NE(wlasna, nullptr);
    auto stara = swm::InterfacesMan::instance().replaceFactory(std::make_unique<FabrykaTyt>(*wlasna));
    const std::string wzor = (folder / "tyt.dok").string();
    core::writeFileBytes(wzor, core::toCp1250("Tytuł @tSygnatura()\n"));
    ini("TYT EDITOR", "Pattern", wzor);

    ITytulMaker* m = TytulMakerFactory::instance().get("TytMaker");
    auto& dlg = static_cast<TytMaker*>(m)->dialog();
    hook.Answer([&](ui::Form& f) {
        dlg.m_PrintBB->Click();
        dlg.m_PrintBB->Click();
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        dlg.m_CancelBB->Click();
    });
    Tytul t = nowy();
    m->make(t);

    swm::InterfacesMan::instance().removeFactory(mng::SysID(8));
    if (stara)
        swm::InterfacesMan::instance().replaceFactory(std::move(stara));
    ptr::setPatternOutput(nullptr);
    ASSERT_EQ(wyjscie.dokumenty.size(), 2u);
    for (const ZlapaneWyjscie::Dokument& d : wyjscie.dokumenty) {
        EXPECT_EQ(d.operacja, "edycja");
        ASSERT_FALSE(d.linie.empty());
        EXPECT_EQ(d.linie[0], "Tytuł " + t.getId().getSygnatura());
    }
    EXPECT_EQ(zapisane(), 0);
}

}  // namespace
