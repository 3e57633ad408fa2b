// The three steps on two embedded databases, dialogs answered by the test hook.
#include <functional>

#include "TrandorFixture.h"
#include "manager/db/StreamDB.h"
#include "transfer/TNMSelectSimilarDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

namespace {

void addFiz(TestDatabase& db, int id, const std::string& nazwisko, const std::string& imie, const std::string& pesel,
            int idAdresu, const std::string& miasto) {
    db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP) values (" + std::to_string(id) + ", 'F', '" +
            nazwisko + " " + imie + "', '" + nazwisko + " " + imie + "')");
    db.exec("insert into NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, NAZWISKO_UP, IMIE, IMIE_UP) values (" +
            std::to_string(id) + ", " + (pesel.empty() ? "NULL" : "'" + pesel + "'") + ", '" + nazwisko + "', '" +
            nazwisko + "', '" + imie + "', '" + imie + "')");
    db.exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) values (" + std::to_string(idAdresu) +
            ", " + std::to_string(id) + ", '" + miasto + "', '" + miasto + "')");
}

class Steps : public tt::Trandor {
public:
    Steps() {
        // The target's own register: its generators above the rows put in here.
        dst->exec("SET GENERATOR GEN_ID_OSOBY TO 1000");
        dst->exec("SET GENERATOR GEN_ID_ADRESU TO 1000");
        dst->exec("delete from VM_ROZL");
        src->exec("insert into NM_SLKAT (ID_KATEG, NAZWA) values (7, 'Spółki wodne')");
        src->exec("insert into NM_SLKAT (ID_KATEG, NAZWA) values (8, NULL)");
        addFiz(*src, 1, "NOWAK", "JAN", "80010112345", 10, "KRAKÓW");        // no candidate
        addFiz(*src, 2, "KOWALSKI", "ADAM", "", 20, "TARNÓW");               // two candidates
        addFiz(*src, 4, "ZIELIŃSKA", "EWA", "75020212345", 40, "GDAŃSK");    // one, the same
        addFiz(*src, 5, "WÓJCIK", "PIOTR", "", 50, "SOPOT");                 // two candidates
        // A legal person without a name: neither saved nor mapped.
        src->exec("alter table NM_PRAWNE drop constraint NM_CST_PRW_NAZWA");
        src->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA) values (3, 'P', 'x')");
        src->exec("insert into NM_PRAWNE (ID_OSOBY, NAZWA) values (3, NULL)");
        src->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) values (30, 3, 'ŁÓDŹ', 'ŁÓDŹ')");

        addFiz(*dst, 105, "KOWALSKI", "ADAM", "", 150, "TARNÓW");
        addFiz(*dst, 106, "KOWALSKI", "ADAM", "", 160, "TARNÓW");
        addFiz(*dst, 107, "ZIELIŃSKA", "EWA", "75020212345", 170, "GDAŃSK");
        addFiz(*dst, 108, "WÓJCIK", "PIOTR", "", 180, "SOPOT");
        addFiz(*dst, 109, "WÓJCIK", "PIOTR", "", 190, "SOPOT");
    }

    long long mapped(int oldId, const char* column = "NEW_ID_OSOBY") {
        core::Variant v = dst->scalar(std::string("select ") + column +
                                      " from NM_MAIN_PRZENIES where OLD_ID_OSOBY = " + std::to_string(oldId));
        return v.isNull() ? -1 : v.toInt64();
    }

    // The selection dialog answered by the reference's name.
    void answerSelection(ui::ModalHook& hook, std::function<const char*(const std::string& name)> button) {
        hook.Answer([button, &hook](ui::Form& f) {
            auto* p = dynamic_cast<nms::TNMSelectSimilarDlg*>(&f);
            ASSERT_NE(p, nullptr) << hook.Shown().back().caption << ": " << hook.Shown().back().text;
            auto& d = *p;
            d.Find<ui::Button>(button(d.edNazwa->Caption()))->Click();
        });
    }
};

}  // namespace

TEST_F(Steps, PersonsAreMatchedOrSavedAndMappedOnce) {
    ui::ModalHook hook;
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());

    // First run: a category clashes with one of the target's (a warning, the persons go on),
    // and the operator gives up at the first choice.
    dst->exec("insert into NM_SLKAT (ID_KATEG, NAZWA) values (7, 'Inna kategoria')");
    std::string warning;
    hook.Answer([&](ui::Form& f) {
        warning = hook.Shown().back().text;
        f.Close();
    });
    const long long logRows = count(*dst, "LZ_LOG");
    hook.Answer([&](ui::Form& f) {
        // Another step is refused, silently, while this one waits for the operator.
        w.Button1Click(nullptr);
        w.Button2Click(nullptr);
        w.Button3Click(nullptr);
        dynamic_cast<nms::TNMSelectSimilarDlg&>(f).bbCancel->Click();
    });
    std::string info;
    hook.Answer([&](ui::Form& f) {
        info = hook.Shown().back().text;
        f.Close();
    });
    w.Button3Click(nullptr);
    EXPECT_NE(warning.find("NM_SLKAT"), std::string::npos) << warning;
    EXPECT_NE(info.find("przerwano po"), std::string::npos) << info;
    EXPECT_EQ(count(*dst, "LZ_LOG"), logRows);
    EXPECT_EQ(count(*dst, "VM_SLOW"), 0);
    dst->exec("delete from NM_SLKAT where ID_KATEG = 7");

    // Second run: the first of two is the same; for the other, none of them is.
    answerSelection(hook, [](const std::string& n) { return n == "KOWALSKI ADAM" ? "bbSelect" : "bbNone"; });
    answerSelection(hook, [](const std::string& n) { return n == "KOWALSKI ADAM" ? "bbSelect" : "bbNone"; });
    hook.Answer([&](ui::Form& f) {
        info = hook.Shown().back().text;
        f.Close();
    });
    w.Button3Click(nullptr);
    EXPECT_EQ(info, "Operacja wykonana pomyślnie");
    EXPECT_EQ(hook.Pending(), 0u);
    EXPECT_EQ(count(*dst, "NM_SLKAT", "ID_KATEG = 7 and NAZWA = 'Spółki wodne'"), 1) << "categories first";
    EXPECT_EQ(count(*dst, "NM_SLKAT", "ID_KATEG = 8"), 0);

    EXPECT_GT(mapped(1), 1000) << "no candidate: saved as new";
    EXPECT_EQ(count(*dst, "NM_FIZ", "NAZWISKO = 'NOWAK' and PESEL = '80010112345'"), 1);
    EXPECT_EQ(mapped(2), 105) << "the first row of the grid (by id) chosen";
    EXPECT_EQ(mapped(2, "NEW_ID_ADRESU"), 150);
    EXPECT_EQ(mapped(4), 107) << "the one candidate, taken unasked";
    EXPECT_GT(mapped(5), 1000) << "\"Brak podobnych\": saved as new";
    EXPECT_EQ(mapped(3), -1) << "an empty name is neither saved nor mapped";
    EXPECT_EQ(count(*dst, "NM_MAIN_PRZENIES"), 4);
    const long long entities = count(*dst, "NM_MAIN");

    // A rerun skips every mapped pair and asks nothing.
    hook.Answer([&](ui::Form& f) {
        info = hook.Shown().back().text;
        f.Close();
    });
    w.Button3Click(nullptr);
    EXPECT_EQ(info, "Operacja wykonana pomyślnie");
    EXPECT_EQ(count(*dst, "NM_MAIN"), entities);
    EXPECT_EQ(count(*dst, "NM_MAIN_PRZENIES"), 4);
    tt::shot(w, "T_MainFRM");
}

TEST_F(Steps, ChangeLogAndFeeTablesAreCopiedOnce) {
    src->exec("insert into LZ_LOG (ID_LOG, ID_SYSTEMU, KOD_OPERACJI, OPIS) values (500, 512, 3, 'Dodanie opłaty')");
    src->exec("insert into LZ_LOG (ID_LOG, ID_SYSTEMU, KOD_OPERACJI, OPIS) values (501, 512, 4, 'Zmiana opłaty')");
    src->exec("insert into LZ_LOG (ID_LOG, ID_SYSTEMU, KOD_OPERACJI, OPIS) values (502, 9999, 4, 'Inny system')");
    src->exec("insert into VM_SLOW (ID_OPLATY, NAZ_OPLATY, KWOTA) values (3, 'Pełnomocnictwo', 17)");
    src->exec("insert into VM_ROZL (ID_ROZL, OPERATOR, KWOTA) values (40, 'ADAM', 17)");
    src->exec("insert into VM_REJESTR (LP, NAZWA, KWOTA, ID_OSOBY, ID_ADRESU, ID_OPLATY, ID_ROZL) values "
              "(1000, 'ZIELIŃSKA EWA', 17, 4, 40, 3, 40)");
    src->exec("insert into VM_REJESTR (LP, NAZWA, KWOTA, ID_OSOBY, ID_ADRESU, ID_OPLATY) values "
              "(1001, 'BEZ OSOBY', 17, 77, 770, 3)");
    src->exec("insert into VM_REJESTR (LP, NAZWA, KWOTA, ID_OPLATY) values (1002, 'NULL', 17, 3)");
    ui::ModalHook hook;
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());
    dst->exec("insert into NM_MAIN_PRZENIES values (4, 40, 107, 170)");
    const long long before = count(*dst, "LZ_LOG", "ID_SYSTEMU = 512");
    const std::size_t shown = hook.Shown().size();
    w.Button1Click(nullptr);
    EXPECT_EQ(count(*dst, "LZ_LOG", "ID_SYSTEMU = 512") - before, 2);
    EXPECT_EQ(hook.Shown().size(), shown) << "a copy of rows ends silently";
    EXPECT_EQ(count(*dst, "LZ_LOG", "OPIS = 'Zmiana opłaty' and KOD_OPERACJI = 4 and ID_LOG <> 501"), 1)
        << "the target gives ID_LOG";

    std::string info;
    hook.Answer([&](ui::Form& f) {
        info = hook.Shown().back().text;
        f.Close();
    });
    w.Button2Click(nullptr);
    EXPECT_NE(info.find("Operacja wykonana pomyślnie"), std::string::npos) << info;
    EXPECT_NE(info.find(": 1"), std::string::npos) << "one fee without a mapped person: " << info;
    EXPECT_EQ(dst->scalar("select ID_OSOBY from VM_REJESTR where LP = 1000").toInt(), 107);
    EXPECT_EQ(dst->scalar("select ID_ADRESU from VM_REJESTR where LP = 1000").toInt(), 170);
    EXPECT_TRUE(dst->scalar("select ID_OSOBY from VM_REJESTR where LP = 1001").isNull());
    EXPECT_TRUE(dst->scalar("select ID_ADRESU from VM_REJESTR where LP = 1002").isNull());
    EXPECT_EQ(dst->scalar("select NAZ_OPLATY from VM_SLOW where ID_OPLATY = 3").toString(), "Pełnomocnictwo");
    EXPECT_EQ(dst->scalar("select GEN_ID(GEN_ID_VM, 0) from RDB$DATABASE").toInt(), 1003);
    EXPECT_EQ(dst->scalar("select GEN_ID(GEN_ID_RZL, 0) from RDB$DATABASE").toInt(), 41);
    EXPECT_EQ(dst->scalar("select GEN_ID(GEN_ID_SLVM, 0) from RDB$DATABASE").toInt(), 4);

    // Run again: both say so and write nothing.
    hook.AnswerResult(ui::mrOk);
    w.Button1Click(nullptr);
    hook.AnswerResult(ui::mrOk);
    w.Button2Click(nullptr);
    ASSERT_GE(hook.Shown().size(), 2u);
    EXPECT_NE(hook.Shown()[hook.Shown().size() - 2].text.find("LZ_LOG"), std::string::npos);
    EXPECT_NE(hook.Shown().back().text.find("zawiera już dane"), std::string::npos);
    EXPECT_EQ(count(*dst, "LZ_LOG", "ID_SYSTEMU = 512") - before, 2);
    EXPECT_EQ(count(*dst, "VM_REJESTR"), 3);
}

TEST_F(Steps, CoupleNamesItsSpousesByTargetIds) {
    for (const char* t : {"NM_ADRES", "NM_FIZ", "NM_PRAWNE"}) src->exec(std::string("delete from ") + t + " where ID_OSOBY > 1");
    src->exec("delete from NM_MAIN where ID_OSOBY > 1");
    addFiz(*src, 9, "NOWAK", "ANNA", "", 90, "KRAKÓW");
    src->exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, NAZWA, NAZWA_UP) values (8, 'M', 'NOWAKOWIE', 'NOWAKOWIE')");
    src->exec("insert into NM_MALZ (ID_OSOBY, NAZWA, NAZWA_MLZ_UP, ID_OSOBY_X, ID_OSOBY_Y) values "
              "(8, 'NOWAKOWIE', 'NOWAKOWIE', 1, 9)");
    src->exec("insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, MIASTO_UP) values (80, 8, 'KRAKÓW', 'KRAKÓW')");
    ui::ModalHook hook;
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());
    hook.AnswerResult(ui::mrOk);
    w.Button3Click(nullptr);
    EXPECT_EQ(hook.Shown().back().text, "Operacja wykonana pomyślnie");
    const long long couple = mapped(8);
    ASSERT_GT(couple, 1000);
    EXPECT_EQ(dst->scalar("select ID_OSOBY_X from NM_MALZ where ID_OSOBY = " + std::to_string(couple)).toInt64(),
              mapped(1));
    EXPECT_EQ(dst->scalar("select ID_OSOBY_Y from NM_MALZ where ID_OSOBY = " + std::to_string(couple)).toInt64(),
              mapped(9));
    EXPECT_EQ(count(*dst, "NM_MAIN_PRZENIES"), 3) << "each spouse mapped once";
    EXPECT_EQ(count(*dst, "NM_MALZ", "ID_OSOBY_X in (1, 9) or ID_OSOBY_Y in (1, 9)"), 0) << "no source id";
}

// "2. LOG" with no change-log rows of the system in the source says so; nothing is copied.
TEST_F(Steps, AChangeLogCopyOfNoRowsSaysSo) {
    src->exec("delete from LZ_LOG where ID_SYSTEMU = 512");
    ui::ModalHook hook;
    T_MainFRM& w = open();
    ASSERT_TRUE(w.isStarted());
    const long long before = count(*dst, "LZ_LOG");
    std::string info;
    hook.Answer([&](ui::Form& f) {
        info = hook.Shown().back().caption + ": " + hook.Shown().back().text;
        f.Close();
    });
    w.Button1->Click();
    EXPECT_EQ(info, "Informacja: Baza źródłowa nie zawiera dziennika zdarzeń systemu 512 (LZ_LOG): nie przeniesiono "
                    "żadnego wpisu.");
    EXPECT_EQ(count(*dst, "LZ_LOG"), before);
}
