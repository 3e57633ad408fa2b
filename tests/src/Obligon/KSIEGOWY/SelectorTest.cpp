// The method selector on the payment forms of a real database: the WIZARD letter picks the
// window, the instalment is preselected, a form without a letter or missing opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../konta/LedgerDb.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "ui/ModalHook.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"

namespace {

struct Otwarcie {
    std::string okno;
    int rata = -1;
    std::string forma;
};

class OknoZapis : public ksiegowy::OknoMetody {
public:
    OknoZapis(std::string nazwa, std::vector<Otwarcie>& log) : nazwa_(std::move(nazwa)), log_(log) {}
    void setKsg(const konta::TKsiegowanie&) override {}
    void setRata(int r) override { rata_ = r; }
    void setFormaWpl(const std::string& f) override { forma_ = f; }
    int execute() override {
        log_.push_back({nazwa_, rata_, forma_});
        return 7;
    }

private:
    std::string nazwa_;
    std::vector<Otwarcie>& log_;
    int rata_ = -1;
    std::string forma_;
};

class Selektor : public LedgerDb {
protected:
    Selektor() {
        auto tworca = [this](const char* n) {
            return [this, n] { return std::make_unique<OknoZapis>(n, log); };
        };
        ksiegowy::oknaMetod() = {tworca("1"), tworca("2"), tworca("S"), tworca("L"), tworca("O")};
        for (const char* f : {"K", "S", "O", "R", "X"})
            exec(std::string("update or insert into OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) values ('") + f + "', 'Forma " +
                 f + "', '" + f + "', 'T') matching (FORMA)");
        exec("insert into OB_FORMY (FORMA, NAZWA, WIZARD, KWIT) values ('E', 'Pusta', NULL, 'T')");
        ksg.setIdKW(konta::TIdKW(8, 120));
        ksg.setIdKK(konta::TIdKK(14, 7));
    }
    ~Selektor() override {
        ksiegowy::oknaMetod() = {};
        fkdict::FormyOBDC::zwolnij();
    }
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    konta::TKsiegowanie ksg;
    std::vector<Otwarcie> log;
};

TEST_F(Selektor, TheFormsLetterPicksTheWindowAndTheInstalmentIsPreselected) {
    ksiegowy::RozKsgW s(konto, odsetki);
    struct P { const char* forma; int rata; const char* okno; int wybor; };
    for (P p : {P{"K", 0, "2", 9999}, P{"S", 3, "S", 3}, P{"O", 0, "O", -1}, P{"R", 3, "1", 3}, P{"X", 0, "1", 9999}}) {
        log.clear();
        ksg.setForma(p.forma);
        ksg.SetRata(p.rata);
        EXPECT_EQ(s.rozksieguj(ksg, ' '), 7) << p.forma;
        ASSERT_EQ(log.size(), 1u) << p.forma;
        EXPECT_EQ(log[0].okno, p.okno) << p.forma;
        EXPECT_EQ(log[0].rata, p.wybor) << p.forma;
    }
    EXPECT_EQ(log[0].forma, "");
    log.clear();
    ksg.setForma("S");
    s.rozksieguj(ksg, ' ');
    EXPECT_EQ(log.at(0).forma, "Forma S");
    // A joint-liability payment not yet on a sub-account goes to the per-tax window.
    log.clear();
    ksg.setRazem("L");
    ksg.setIdKK(konta::TIdKK(-1, -1));
    s.rozksieguj(ksg, 'O');
    EXPECT_EQ(log.at(0).okno, "L");
}

TEST_F(Selektor, AFormWithoutALetterOrMissingOpensNothing) {
    ksiegowy::RozKsgW s(konto, odsetki);
    for (const char* forma : {"E", "Y"}) {
        ksg.setForma(forma);
        std::string tekst;
        try {
            s.rozksieguj(ksg, ' ');
            ADD_FAILURE() << forma;
        } catch (const mng::VKEDefault& e) {
            tekst = e.message();
        }
        EXPECT_NE(tekst.find("RozKsgW::rozksieguj"), std::string::npos) << tekst;
        if (std::string(forma) == "Y") {
            EXPECT_NE(tekst.find("W słowniku formy nie znaleziono pozycji o kodzie: Y"), std::string::npos) << tekst;
        }
    }
    EXPECT_TRUE(log.empty());
}

// A payment without a form: a warning that says what is missing and where it is chosen, no
// program error; nothing opens and the caller hears "nothing confirmed".
TEST_F(Selektor, APaymentWithoutAFormIsToldPlainly) {
    ksiegowy::RozKsgW s(konto, odsetki);
    for (const char* forma : {"", " "}) {
        ksg.setForma(forma);
        ui::ModalHook h;
        h.AnswerResult(ui::mrOk);
        EXPECT_EQ(s.rozksieguj(ksg, ' '), 2);
        ASSERT_EQ(h.Shown().size(), 1u);
        EXPECT_EQ(h.Shown()[0].caption, "Brak formy wpłaty");
        EXPECT_EQ(h.Shown()[0].text, "Wpłata nie ma formy wpłaty, od której zależy sposób jej rozksięgowania.\n"
                                     "Formę wpłaty wybiera się w polu „Forma” wiersza księgowania.");
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
