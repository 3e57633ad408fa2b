// The statement window's booking of its lines over the real database: only the lines the
// rules marked for a ledger are offered; a line booked against its transfer form is kept
// in the statement tables and refused the second time, also when the statement is read
// again; of two identical lines the second is still offered; a line whose booking wrote
// nothing (cancelled, or no right) stays to be booked and is stored once, in its order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImportManager/Wyciag.h"
#include "KsiegManager/KsiegMng.h"
#include "KsiegManager/LinieWyciagu.h"
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"
#include "KsiegManager/T_KsiegWyciagFRM.h"
#include "KsiegPrzDb.h"
#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "rdk/Master.h"
#include "ui/Button.h"

namespace {

class StatementBooking : public KsiegPrzDb {
protected:
    StatementBooking() {
        for (const char* s : {
                 "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (5, 'P', 'N', 'Firma Alfa')",
                 "insert into NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) values (5, 'Firma Alfa', 'FA')",
                 "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU) values "
                 "(6, 5, 'Ełk', 'Długa', '5', '19-300', 'Ełk', 'M')",
                 "insert into OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) values (8, 120, 5, 6, 'G')",
                 "insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (7, 'JAN', 'haslo', 'A')",
             })
            exec(s);
        nms::init(true);
        przypis(101, "14.50", "2024-03-15", 1, 14);
        blankiet(1, "14.50");
        pozycja(11, 1, 101, "14.50");
        wyciag.add(linia("NR1VK podatek", true));
        wyciag.add(linia("bez przydziału", false));
        wyciag.add(linia("NR1VK podatek", true));  // the same payment again, e.g. paid twice
    }
    ~StatementBooking() override {
        vxl::KsiegMngFact::zwolnij();
        rdk::LinkBufor::instance().clear();
        nms::close();
    }
    void prawa(std::initializer_list<const char*> kody) {
        exec("delete from OP_OPFUN where KOD_OPER = 7");
        exec("insert into OP_OPFUN values (7, 9999, '$NMAM')");
        for (const char* k : kody) exec(std::string("insert into OP_OPFUN values (7, 512, '") + k + "')");
        ASSERT_TRUE(mng::ManagerDB::instance().man().login(mng::User("JAN", "haslo")));
    }
    static vxl::Przelew linia(const std::string& tytul, bool przydzielona) {
        vxl::Przelew p;
        p.setNwk("12102010260000050200001234");
        p.setZnacObc("C");
        p.setTytulem(tytul);
        p.setNazwaAdresKontr("Firma Alfa Ełk");
        p.setDataWal(core::EncodeDate(2024, 4, 4));
        p.setDataKsieg(core::EncodeDate(2024, 4, 5));
        vxl::PrzelewDet det(przydzielona ? vxl::kSysOblig : vxl::kSysNone, 'T');
        det.setKwota(zl("14.50"));
        if (przydzielona) det.setStatus("Przydzielony");
        p.addDet(det);
        return p;
    }
    static std::vector<std::string> stany(vxl::T_KsiegWyciagFRM& o) {
        std::vector<std::string> s;
        for (o.cdsLinie.First(); !o.cdsLinie.Eof(); o.cdsLinie.Next())
            s.push_back(o.cdsLinie.FieldByName("SYSTEM").AsString() + " " + o.cdsLinie.FieldByName("STAN").AsString());
        return s;
    }
    // The statement's window shown; `dzialanie` runs in it (books, looks at the states) and
    // `dalej` queues the answers of what it opens.
    void okno(const std::function<void(vxl::T_KsiegWyciagFRM&)>& dzialanie, const std::function<void()>& dalej) {
        hook.Answer([&dzialanie](ui::Form& f) {
            auto& o = static_cast<vxl::T_KsiegWyciagFRM&>(f);
            dzialanie(o);
            o.SetModalResult(ui::mrCancel);
        });
        dalej();
        vxl::T_KsiegWyciagFRM o(wyciag);
        o.ShowModal();
    }
    // The transfer form's dialog answered: booked ("&Księguj") or left.
    void dialogPrzelewu(bool ksieguj) {
        hook.Answer([ksieguj](ui::Form& f) {
            auto& d = static_cast<vxl::T_KsiegPrzOBLIGFRM&>(f);
            if (ksieguj)
                d.bbWrite->Click();
            else
                d.SetModalResult(ui::mrCancel);
        });
        if (ksieguj) hook.AnswerResult(ui::mrOk);  // "Wpłata otrzymała nr: ..."
    }
    void ksiegujWiersz(vxl::T_KsiegWyciagFRM& o, int wiersz) {
        o.cdsLinie.SetRecNo(wiersz);
        o.bbKsieguj->Click();
    }

    vxl::Wyciag wyciag;
};

TEST_F(StatementBooking, ALineIsBookedOnceAndStaysBookedWhenTheStatementIsReadAgain) {
    prawa({"VXLOB"});
    std::vector<std::string> przed, poKsiegowaniu;
    okno(
        [&](vxl::T_KsiegWyciagFRM& o) {
            przed = stany(o);
            ksiegujWiersz(o, 1);
            ksiegujWiersz(o, 1);
            poKsiegowaniu = stany(o);
        },
        [&] {
            dialogPrzelewu(true);
            hook.AnswerResult(ui::mrOk);  // the second try: already booked
        });
    EXPECT_EQ(przed, (std::vector<std::string>{"Obligon Do zaksięgowania", "Obligon Do zaksięgowania"}));
    EXPECT_EQ(poKsiegowaniu, (std::vector<std::string>{"Obligon Zaksięgowana", "Obligon Do zaksięgowania"}));
    ASSERT_FALSE(hook.Shown().empty());
    EXPECT_EQ(hook.Shown().back().text, "Ta linia wyciągu została już zaksięgowana; nie księguje się jej drugi raz.");
    // One payment of 14,50 against the charge, the line kept as booked with its booked part.
    EXPECT_EQ(wiersze("KONTRKSG, cast(KWOTA * 100 as integer)", "TYP = 'W'"), (std::vector<std::string>{"101|1450"}));
    EXPECT_EQ(count("VXL_PRZELEW"), 1);
    EXPECT_EQ(count("VXL_PRZELEW", "KSIEG = 'T' and TYTULEM = 'NR1VK podatek' and DATAKSIEG = '2024-04-05'"), 1);
    EXPECT_EQ(count("VXL_PRZELEWDET", "ID_SYSTEMU = 8 and KWOTA = 14.50 and KWOTAZAKS = 14.50"), 1);
    EXPECT_EQ(count("VXL_PRZELEWDET"), 4);

    // The same statement read again: the booked line says so; the identical second one does not.
    std::vector<std::string> ponownie;
    okno(
        [&](vxl::T_KsiegWyciagFRM& o) {
            ponownie = stany(o);
            ksiegujWiersz(o, 1);
        },
        [&] { hook.AnswerResult(ui::mrOk); });
    EXPECT_EQ(ponownie, poKsiegowaniu);
    EXPECT_EQ(hook.Shown().back().text, "Ta linia wyciągu została już zaksięgowana; nie księguje się jej drugi raz.");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
}

TEST_F(StatementBooking, ALineWhoseBookingWroteNothingStaysToBeBookedAndIsStoredOnce) {
    prawa({});
    std::vector<std::string> bezPrawa, poAnulowaniu, naKoniec;
    okno(
        [&](vxl::T_KsiegWyciagFRM& o) {
            ksiegujWiersz(o, 2);
            bezPrawa = stany(o);
            prawa({"VXLOB"});
            ksiegujWiersz(o, 2);
            poAnulowaniu = stany(o);
            ksiegujWiersz(o, 2);
            naKoniec = stany(o);
        },
        [&] {
            hook.AnswerResult(ui::mrOk);  // no right: the manager says so
            dialogPrzelewu(false);        // with the right: the dialog left
            dialogPrzelewu(true);         // then booked
        });
    std::vector<std::string> teksty;
    for (const ui::ModalRecord& r : hook.Shown())
        if (!r.text.empty()) teksty.push_back(r.text);
    ASSERT_FALSE(teksty.empty());
    EXPECT_EQ(teksty.front(), "Brak uprawnień do księgowania w Obligon!\n");
    EXPECT_EQ(bezPrawa, (std::vector<std::string>{"Obligon Do zaksięgowania", "Obligon Do zaksięgowania"}));
    EXPECT_EQ(poAnulowaniu, bezPrawa);
    EXPECT_EQ(naKoniec, (std::vector<std::string>{"Obligon Do zaksięgowania", "Obligon Zaksięgowana"}));
    // The second of the identical lines was stored at the first try, after the first one
    // (so the order of identical lines stays), and booked in that row.
    EXPECT_EQ(count("VXL_PRZELEW"), 2);
    EXPECT_EQ(scalar("select list(KSIEG, '') from (select KSIEG from VXL_PRZELEW order by ID_PRZELEW)").toString(), "NT");
    EXPECT_EQ(count("OB_KSIEG", "TYP = 'W'"), 1);
}

TEST_F(StatementBooking, AStatementWithoutMarkedLinesSaysSoAndShowsNoWindow) {
    vxl::Wyciag w;
    w.add(linia("bez przydziału", false));
    vxl::T_KsiegWyciagFRM o(w);
    hook.AnswerResult(ui::mrOk);
    EXPECT_EQ(o.ShowModal(), ui::mrCancel);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].text, "Żadna linia wczytanego wyciągu nie została przydzielona do systemu księgowości "
                                    "(Obligon, Tallaro, Velmora).");
}

}  // namespace
