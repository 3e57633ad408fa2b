// The ledger's VAT codes, reminder costs, closed period with its closing dialog and the
// change-log items of postings, on a real embedded database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "KsiegDb.h"
#include "Obligon/DATA4KSG/StawkaVAT.h"
#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Locale.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "obgui/KSIEG/ObLog.h"
#include "obgui/KSIEG/OkresMng.h"
#include "konta/TIdK.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Label.h"
#include "ui/UserInput.h"

namespace {
core::TDateTime d(int y, int m, int dd) { return core::EncodeDate(y, m, dd); }
core::Currency zl(const char* t) { return core::Currency::parse(t); }
long long gr(core::Currency c) { return c.raw() / 100; }
}  // namespace

TEST(VatCodes, LettersPercentsAndVatParts)
{
    struct Case {
        const char* tekst;
        int stawka;
        double procent;
    };
    for (const Case& c : {Case{"A", 'A', 22}, Case{"a", ' ', 0}, Case{"X", ' ', 0}, Case{"", ' ', 0}, Case{" ", ' ', 0},
                          Case{"DZ", 'D', 23}, Case{"E", 'E', 8}, Case{"B", 'B', 7}, Case{"F", 'F', 5}, Case{"C", 'C', 0},
                          Case{"N", 'N', 0}, Case{"Z", 'Z', 0}}) {
        SCOPED_TRACE(c.tekst);
        const Data4Ksg::StawkaVAT s{std::string(c.tekst)};
        EXPECT_EQ(s.getStawka(), c.stawka);
        EXPECT_EQ(s.getProcent(), c.procent);
    }
    EXPECT_EQ(Data4Ksg::StawkaVAT().getTekst(), "");
    // Expected grosze: gross x p/(100+p), net x p/100, rounded half up on the magnitude.
    struct Kwota {
        const char* stawka;
        const char* kwota;
        bool netto;
        long long vat;
    };
    for (const Kwota& k : {Kwota{"D", "123.00", false, 2300},   // 123 x 23/123
                           Kwota{"A", "100.00", false, 1803},   // 18.0327...
                           Kwota{"E", "10.00", false, 74},      // 0.7407...
                           Kwota{"D", "1000.00", false, 18699}, // 186.9918...
                           Kwota{"D", "100.00", true, 2300}, Kwota{"D", "-123.00", false, -2300},
                           Kwota{"F", "246.90", true, 1235},    // exactly 12.345
                           Kwota{"C", "500.00", false, 0}, Kwota{"N", "500.00", false, 0},
                           Kwota{"Z", "500.00", true, 0}, Kwota{"", "500.00", true, 0}}) {
        SCOPED_TRACE(std::string(k.stawka) + " " + k.kwota);
        EXPECT_EQ(gr(Data4Ksg::StawkaVAT(std::string(k.stawka)).getKwotaVat(zl(k.kwota), k.netto, 2)), k.vat);
    }
}

TEST(VatCodes, TheComboHoldsEightRatesInOrder)
{
    ui::ComboBox combo(nullptr);
    Data4Ksg::StawkaVAT::ComboMan m(&combo);
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"23%", "22%", "8%", "7%", "5%", "0%", "n.p.", "zw."}));
    EXPECT_EQ(m.getStawka(), ' ');
    EXPECT_TRUE(m.setStawka('N'));
    EXPECT_EQ(combo.ItemIndex(), 6);
    EXPECT_EQ(m.getStawka(), 'N');
    EXPECT_FALSE(m.setStawka(' '));
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(m.getStawka(), ' ');
}

struct LedgerParts : KsiegDb {};

TEST_F(LedgerParts, ReminderCostsCountOpenAndPaidReminders)
{
    auto& s = Data4Ksg::SumatorKosztow::instance();
    s.oblicz(2011, konta::TIdKW(8, 77));
    EXPECT_EQ(gr(s.getKoszty()), 0);
    auto up = [&](int nr, int konto, const char* kczyw, const char* status, const char* koszty) {
        exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, KOSZTY_NAL) VALUES ('U', 2009, " +
             std::to_string(nr) + ", 8, " + std::to_string(konto) + ", '" + status + "', '" + kczyw + "', " + koszty + ")");
    };
    up(1, 77, "W", "O", "12.00");
    up(2, 77, "W", "P", "8.00");
    up(3, 77, "T", "O", "100.00");  // another kind of register
    up(4, 77, "W", "A", "100.00");  // another state
    up(5, 78, "W", "O", "5.00");    // another account
    ksg(1, 'K', "30.00", "2011-02-01");
    ksg(2, 'K', "3.00", "2010-02-01");
    exec("update OB_KSIEG set ROK = 2010 where ID_KSG = 2");
    ksg(3, 'K', "4.00", "2011-02-01");
    exec("update OB_KSIEG set STATUS = 'S' where ID_KSG = 3");
    s.oblicz(2011, konta::TIdKW(8, 77));
    EXPECT_EQ(gr(s.getNaliczone()), 2000);
    EXPECT_EQ(gr(s.getWplacone()), 3000);
    EXPECT_EQ(gr(s.getKoszty()), 0);  // 20.00 charged, 30.00 paid
    exec("update OB_KSIEG set KWOTA = 7.50 where ID_KSG = 1");
    s.obliczBiezacy(konta::TIdKW(8, 77));
    EXPECT_EQ(gr(s.getKoszty()), 1250);
    s.oblicz(2011, konta::TIdKW(8, 78));
    EXPECT_EQ(gr(s.getKoszty()), 500);  // the last account computed
}

TEST_F(LedgerParts, TheClosedPeriodRefusesItsLastDay)
{
    obmng::OkresMng& m = obmng::OkresMng::instance();
    EXPECT_FALSE(m.czyOtwarty(mng::SysID(8), d(2010, 12, 31)));
    EXPECT_TRUE(m.czyOtwarty(mng::SysID(8), d(2011, 1, 1)));
    EXPECT_TRUE(m.czyOtwarty(mng::SysID(8), d(2010, 12, 31) + 0.5));
    exec("update VK_REJESTR set DATA_OKR = NULL where ID_SYSTEMU = 8");
    EXPECT_EQ(m.getDataOkr(mng::SysID(8)), 0);
    EXPECT_TRUE(m.czyOtwarty(mng::SysID(8), d(1899, 12, 31)));
}

TEST_F(LedgerParts, TheClosingDialogListsLedgerSystemsRefusesAnEarlierDateAndStoresThePickedOne)
{
    exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (4096, 'PODATKI', 'Podatki', "
         "'000001', 2011)");
    exec("INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS, DBVERSION, ROK) VALUES (16, 'WODA', 'Woda', '000001', 2011)");
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (4096, 5)");
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (4096, 5, 12, 100002)");
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (16, -3)");
    exec("INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (16, -3, 12, 100003)");
    std::vector<std::string> linie;
    hook.Answer([&](ui::Form& f) {
        auto& dlg = static_cast<obmng::TOkresMngFr&>(f);
        linie = dlg.cbSystem->Items();
        dlg.cbSystem->SetItemIndex(0);
        dlg.cbSystem->OnChange(dlg.cbSystem);
        EXPECT_EQ(dlg.dtpData->Date(), d(2010, 12, 31));
        dlg.dtpData->SetDate(d(2010, 6, 30));
        dlg.dtpData->OnChange(dlg.dtpData);  // earlier than the closing date
        EXPECT_EQ(dlg.dtpData->Date(), d(2010, 12, 31));
        dlg.dtpData->SetDate(d(2011, 6, 30));
        dlg.dtpData->OnChange(dlg.dtpData);
        dlg.bbZatwierdz->Click();
    });
    hook.AnswerResult(ui::mrOk);
    hook.AnswerResult(ui::mrOk);
    EXPECT_TRUE(obmng::OkresMng::instance().zamknijOkres());
    EXPECT_EQ(linie.size(), 2u);  // 8 and 4096; 16 has no account with a positive id
    EXPECT_EQ(komunikaty(),
              (std::vector<std::string>{"BŁĄD|Podana data jest mniejsza od daty zamkniętego okresu sprawozdawczego!",
                                        "Zamykanie okresu sprawozdawczego|Okres sprawozdawczy zamknięto z dniem "
                                        "30.06.2011.\nKsięgowania z tą i wcześniejszymi datami nie będą przyjmowane."}));
    const int wybrany = scalar("select count(*) from VK_REJESTR where DATA_OKR = '2011-06-30'").toInt();
    EXPECT_EQ(wybrany, 1);
    EXPECT_FALSE(obmng::OkresMng::instance().czyOtwarty(mng::SysID(8), d(2011, 6, 30)) &&
                 obmng::OkresMng::instance().czyOtwarty(mng::SysID(4096), d(2011, 6, 30)));
}

// A system never closed: "Zapisz" without a system asks for one; the system typed shows
// that it was never closed and proposes the end of the last month, not the empty date.
TEST_F(LedgerParts, APeriodNeverClosedProposesTheEndOfTheLastMonth)
{
    exec("update VK_REJESTR set DATA_OKR = NULL where ID_SYSTEMU = 8");
    std::string stan;
    core::TDateTime proponowana = 0;
    hook.Answer([&](ui::Form& f) {
        auto& dlg = static_cast<obmng::TOkresMngFr&>(f);
        ui::ClickMouse(*dlg.bbZatwierdz);
        ASSERT_EQ(dlg.ModalResult(), 0);
        dlg.cbSystem->SetFocus();
        ui::TypeText(*dlg.cbSystem, "O");
        stan = dlg.laStan->Caption();
        proponowana = core::DateOf(dlg.dtpData->Date());
        if (const char* shots = std::getenv("VELMORA_FORM_SHOTS"))  // to look at
            dlg.RenderToPng(std::string(shots) + "/TOkresMngFr_niezamykany.png");
        ui::ClickMouse(*dlg.bbAnuluj);
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(obmng::OkresMng::instance().zamknijOkres());
    EXPECT_EQ(komunikaty(), std::vector<std::string>{"Zamykanie okresu sprawozdawczego|Należy wybrać system "
                                                     "wymiarowy, którego okres się zamyka."});
    EXPECT_EQ(stan, "Okres sprawozdawczy tego systemu nie był dotąd zamykany.");
    const core::TDateTime dzis = core::Date();
    EXPECT_EQ(proponowana, core::EncodeDate(core::YearOf(dzis), core::MonthOf(dzis), 1) - 1);
    EXPECT_TRUE(scalar("select count(*) from VK_REJESTR where DATA_OKR is not null").toInt() == 0);
}

TEST_F(LedgerParts, LogDescriptionsCharacterForCharacter)
{
    prawa({});
    exec("INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W) VALUES (8, 1)");
    ksg(1234, 'W', "25.50", "2011-02-03");
    mng::StreamDB s;
    s.openSQL("select * from OB_KSIEG where ID_KSG = 1234");
    const std::string sep = std::string(1, core::Locale::current().decimalSeparator);
    zapiszDoLogu(ObLogDelKsg(&s.dataSet()));
    s.edit();
    s.fieldByName("KWOTA").SetAsCurrency(zl("20.00"));
    s.fieldByName("NOTES").SetAsString("po zmianie");
    zapiszDoLogu(ObLogEdKsg(&s.dataSet()));
    ObLogPrzSal sal;
    sal.setIdDanych(77);
    sal.setDataKsg(d(2011, 3, 1));
    sal.setDataWyk(d(2011, 3, 2));
    sal.setWplata(zl("100.00"));
    sal.setOdsetki(zl("1.50"));
    zapiszDoLogu(sal);
    ObLogPrzZob zob;
    EXPECT_EQ(zob.create().getDataID(), 0);
    zob.setIdDanych(77);
    zob.setData(d(2011, 3, 1));
    zob.setNieruchomosc(zl("100"));
    zob.setLesny(zl("5"));
    zapiszDoLogu(zob);
    const std::string data = core::DateTimeToStr(d(2011, 2, 3));
    const std::string wyk = core::DateTimeToStr(d(2011, 3, 15));
    const std::string expected[] = {
        "1|77|Id ksg:  1234, Data księgowania: " + data + ", Typ: W, Kwota: 25" + sep + "5, ",
        "2|77|Id ksg:  1234, Poprzednie wartości: data ksg.:" + data + ", typ: W, kwota: 25" + sep +
            "5, PO: , forma: G, data wyk.: " + wyk + ", konto ksg.: 12-100001, ŁZP: L, kontrksg: , dotyczy:T, status: N, ",
        "3|77|Rozksięgowanie na   wykonane w dniu " + core::DateTimeToStr(d(2011, 3, 1)) + " z datą wykonania: " +
            core::DateTimeToStr(d(2011, 3, 2)) + ". Wpłata: 100, odsetki: 1" + sep + "5, koszty: 0, przeksięgowanie: 0.",
        "3|77|Rozksięgowanie na zobowiązania wykonane w dniu " + core::DateTimeToStr(d(2011, 3, 1)) +
            ". Wpłata na nieruchomość: 100, na rolny: 0, na leśny: 5, "};
    mng::StreamDB log;
    log.openSQL("select KOD_OPERACJI, ID_DANYCH, OPIS, ID_SYSTEMU, KOD_OPERATORA from LZ_LOG where ID_SYSTEMU = 8 order by ID_LOG");
    int i = 0;
    for (log.first(); !log.isEof(); log.next(), ++i) {
        ASSERT_LT(i, 4);
        EXPECT_EQ(log.fieldByName("KOD_OPERACJI").AsString() + "|" + log.fieldByName("ID_DANYCH").AsString() + "|" +
                      log.fieldByName("OPIS").AsString(),
                  expected[i]);
        EXPECT_EQ(log.fieldByName("ID_SYSTEMU").AsInteger(), 8);
        EXPECT_EQ(log.fieldByName("KOD_OPERATORA").AsInteger(), 7);
    }
    EXPECT_EQ(i, 4);
}
