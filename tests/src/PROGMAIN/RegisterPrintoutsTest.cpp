// The four listings of a set of fees, printed to PDF from a real database through the
// listings dialog and read back with pdftotext: sums checked against sums made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "PROGMAIN/TOpcjeWydrukow.h"
#include "PROGMAIN/TPARAMS.h"
#include "PROGMAIN/TRP_Dziennik.h"
#include "PROGMAIN/TRP_WgGrup.h"
#include "PROGMAIN/TRP_WykazOS.h"
#include "PROGMAIN/TRP_WykazRO.h"
#include "VmDb.h"
#include "core/NumberFormat.h"
#include "data/ClientDataSet.h"
#include "manager/db/StreamDB.h"
#include "print/PreviewForm.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ModalHook.h"
#include "ui/PrintPage.h"
#include "ui/RadioGroup.h"
#include "TestHelpers.h"
#include "../../platform/print/PrintTestSupport.h"

namespace fs = std::filesystem;

namespace {

// An empty text gives no lines, and a line break at the very end adds no empty one.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Lines holding the text, in order.
std::vector<std::string> linesWith(const std::string& text, const std::string& what)
{
    std::vector<std::string> out;
    for (const std::string& l : lines(text))
        if (l.find(what) != std::string::npos)
            out.push_back(l);
    return out;
}

// Returns the first match, or an empty string when there is none, so a missing line fails the
// check on its content instead of ending the test.
std::string lineWith(const std::string& text, const std::string& what)
{
    auto all = linesWith(text, what);
    return all.empty() ? std::string() : all.front();
}

// Currency counts in ten-thousandths, hence the factor of 100: 1700 grosze become raw 170000, that
// is 17.0000, shown as "17,00". Amounts stay whole numbers throughout, so the expected sums carry
// no rounding.
std::string pl(long long grosze) { return core::FormatCurr("####,###,##0.00", core::Currency::fromRaw(grosze * 100)); }

// One row of VM_REJESTR. A refund has zwrot 1 and a negative amount, and both must agree: the
// tests sort by zwrot but add the signed amount. The kind must be 1, 2 or 3, the rows the fixture
// puts in VM_SLOW, or the join drops the fee. In kFees numer is 900 + lp, so a printed number
// shows which of the two columns it came from.
struct Fee {
    int lp, numer;
    const char* data;
    long long grosze;
    char dokument;
    int kind;
    int zwrot;
    const char* nazwa;
};

// Two months, refunds among them, every channel and one code outside the table.
const Fee kFees[] = {
    {1, 901, "2026-02-27", 1700, 'K', 1, 0, "Nowak Anna"},
    {2, 902, "2026-02-27", 2100, 'P', 2, 0, "Kowal Jan"},
    {3, 903, "2026-02-28", -1700, 'K', 1, 1, "Zwrot Ewa"},
    {4, 904, "2026-03-02", 1050, 'W', 1, 0, "Mazur Piotr"},
    {5, 905, "2026-03-02", 8000, 'B', 3, 0, "Firma SA"},
    {6, 906, "2026-03-02", 1234567, 'Z', 3, 0, "Wielka Spółka"},
    {7, 907, "2026-03-05", 50, 'N', 2, 0, "Mała Kwota"},
    {8, 908, "2026-03-05", 3300, 'I', 2, 0, "Inkasent Ola"},
    {9, 909, "2026-03-05", 4400, 'A', 1, 0, "Kasa Auto"},
    {10, 910, "2026-03-31", 5500, 'U', 1, 0, "Wyciąg Bank"},
    {11, 911, "2026-03-31", -2100, 'P', 2, 1, "Zwrot Jan"},
    {12, 912, "2026-03-31", 700, 'X', 3, 0, "Inny Kod"},
};

// The row's line carries no channel's mark.
void expectNoChannelMark(const std::string& line)
{
    // An absent line would pass the loop below without a mark being found, so it has to fail here.
    ASSERT_FALSE(line.empty());
    // Marks are searched with a blank on both sides, so letters inside a word don't count. The
    // blank added to the line lets a mark at its very end be found as well.
    for (const char* mark : {"WK", "PB", "WP", "WB", "ZS", "NO", "WI", "KK", "UP"})
        EXPECT_EQ((line + " ").find(std::string(" ") + mark + " "), std::string::npos) << mark << ": " << line;
}

struct Printouts : ::testing::Test {
    // The order of the members matters: dir is initialised from the database's folder, so vm has
    // to be built before it. For the same reason rows, which reads from that database, comes after
    // vm and is destroyed before it.
    VmDb vm;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    mng::StreamDB rows;
    fs::path dir = fs::path(vm.db().folder());

    Printouts()
    {
        vm.exec("insert into VM_SLOW values (1, 'Pełnomocnictwo', 17, 0, 0, 'PE')");
        vm.exec("insert into VM_SLOW values (2, 'Zaświadczenie', 21, 0, 0, 'ZA')");
        vm.exec("insert into VM_SLOW values (3, 'Zezwolenie', 80, 0, 0, 'ZE')");
        // Opening balance 1234.56, and the listings show the row's LP instead of its NUMER_GEN
        // unless a test asks otherwise.
        setSettings(123456, false);
    }
    // The print target and Parametry() outlive the test, so both are put back for the next one.
    // The error_code form of remove keeps a failed deletion from throwing out of the destructor.
    ~Printouts() override
    {
        ui::SetPrintToFile("");
        TPARAMS& p = Parametry();
        std::error_code ec;
        fs::remove(p.fileName(), ec);
        p.SaldoPocz = 0;
        p.DrukNumeruOperatora = false;
    }
    void setSettings(long long openingGrosze, bool numerGen)
    {
        TPARAMS& p = Parametry();
        p.SaldoPocz = double(openingGrosze) / 100;
        p.DrukNumeruOperatora = numerGen;
        ASSERT_TRUE(p.write());
    }
    static std::string decimal(long long grosze)
    {
        // The sign is written apart from the digits because whole-number division drops it for
        // small amounts: -50 / 100 is 0, and only the separate "-" makes it "-0.50". The point is
        // for SQL; the printouts use a comma.
        const long long a = std::llabs(grosze);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s%lld.%02lld", grosze < 0 ? "-" : "", a / 100, a % 100);
        return buf;
    }
    // LP is repeated in the address, document number and description, so a printed line can be
    // traced to its row. Fee 4 alone carries interest, 1.25, which makes the interest totals
    // known. Texts are pasted between quotes, so they must hold no apostrophe.
    void insert(const Fee& f)
    {
        const std::string lp = std::to_string(f.lp);
        vm.exec("insert into VM_REJESTR (LP, NUMER_GEN, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, DOKUMENT, "
                "NUMERDOK, ID_OPLATY, ZWROT, OPIS, OPERATOR, SESJA) values (" + lp + ", " + std::to_string(f.numer) +
                ", '" + f.data + "', '" + f.data + "', '" + f.nazwa + "', 'Ełk, Długa " + lp + "', " +
                decimal(f.grosze) + ", " + (f.lp == 4 ? "1.25" : "0") + ", '" + std::string(1, f.dokument) +
                "', 'D" + lp + "', " + std::to_string(f.kind) + ", " + std::to_string(f.zwrot) + ", 'opis " + lp +
                "', 'ADMIN', 0)");
    }
    void insertAll()
    {
        for (const Fee& f : kFees)
            insert(f);
    }
    // Call it after the inserts. The listings group neighbouring rows, so the order has to match
    // the listing: by date for the day book, by kind for the summary by kind. LP settles the order
    // within a day.
    void open(const std::string& order = "RO.DATA, RO.LP")
    {
        rows.openSQL("SELECT * FROM VM_REJESTR RO INNER JOIN VM_SLOW SO ON (RO.ID_OPLATY = SO.ID_OPLATY) ORDER BY " +
                     order);
    }
    // Shows the dialog, picks the listing and the summary choice, prints to a PDF file.
    std::string printThroughDialog(const char* choice, bool summaryOnly = false)
    {
        // A new dialog for each print, so no choice is carried over from the one before. The two
        // buttons are enabled here by hand because the test picks them without the steps that
        // would normally allow them.
        TOpcjeWydrukow dlg;
        dlg.setData(&rows.dataSet());
        dlg.rbWgRodzajow->SetEnabled(true);
        dlg.rbDziennik->SetEnabled(true);
        const std::string pdf = (dir / (std::string(choice) + ".pdf")).string();
        ui::SetPrintToFile(pdf);
        // Runs inside ShowModal below, while the locals it refers to still exist. The print has to
        // come before "bbWrite", which closes the dialog with mrOk.
        hook.Answer([&](ui::Form& f) {
            EXPECT_TRUE(dlg.rbWykaz->Checked());
            f.Find<ui::RadioButton>(choice)->Click();
            // The summary choice is offered for the fee list and the day book only, so summaryOnly
            // makes sense with these two.
            EXPECT_EQ(dlg.rgParametry->Visible(),
                      std::string(choice) == "rbWykaz" || std::string(choice) == "rbDziennik");
            if (summaryOnly)
                dlg.rgParametry->SetItemIndex(1);
            f.Find<ui::Button>("btWydruk")->Click();
            f.Find<ui::Button>("bbWrite")->Click();
        });
        EXPECT_EQ(dlg.ShowModal(), ui::mrOk);
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
        return pdfText(pdf);
    }
};

TEST_F(Printouts, DayBookRunsTheBalanceFromTheOpeningBalance)
{
    insertAll();
    // The second argument makes the listing print NUMER_GEN: the heading turns to "Nr opł." and
    // fee 6 shows as 906. It has to be set before the print.
    setSettings(123456, true);
    open();
    const std::string text = printThroughDialog("rbDziennik");

    long long total = 0, payments = 0, refunds = 0;
    for (const Fee& f : kFees) {
        // The sums are made from the table, not written as constants: the total is 12575.67, with
        // payments of 12613.67 and refunds of -38.00.
        total += f.grosze;
        (f.zwrot ? refunds : payments) += f.grosze;
    }
    EXPECT_TRUE(has(text, "DZIENNIK OBROTÓW VELMORA"));
    EXPECT_TRUE(has(lineWith(text, "LP"), "Nr opł.")) << text;
    EXPECT_TRUE(has(lineWith(text, "Wielka Spółka"), "906")) << text;
    // Each day footer closes on the running balance; the last one on opening + all fees.
    auto days = linesWith(text, "Łącznie dnia");
    // Five different dates in kFees. The last footer closes on 1234.56 + 12575.67 = 13810.23.
    ASSERT_EQ(days.size(), 5u) << text;
    EXPECT_TRUE(has(days.back(), pl(123456 + total))) << days.back();
    EXPECT_TRUE(has(days.front(), pl(123456))) << days.front();   // the first day opens on the setting
    EXPECT_TRUE(has(days.front(), pl(1700 + 2100))) << days.front();
    std::vector<std::string> months;   // "RAZEM   " and the month; pdftotext joins the blanks
    // The month footers are told from other "RAZEM" lines by their ending, a blank and the year.
    // The length is tested first because compare throws when its start lies past the end.
    for (const std::string& l : linesWith(text, "RAZEM "))
        if (l.size() > 5 && l.compare(l.size() - 5, 5, " 2026") == 0)
            months.push_back(l);
    ASSERT_EQ(months.size(), 2u) << text;
    EXPECT_TRUE(has(months[0], "Luty 2026")) << months[0];
    EXPECT_TRUE(has(months[0], pl(2100))) << months[0];   // 17 + 21 - 17
    EXPECT_TRUE(has(months[1], "Marzec 2026")) << months[1];
    // March closes on the same balance as the last day, as nothing follows it; February's own sum
    // of 21.00 must not be mixed into March's.
    EXPECT_TRUE(has(months[1], pl(123456 + total))) << months[1];
    EXPECT_TRUE(has(months[1], "1,25")) << months[1];
    EXPECT_TRUE(has(lineWith(text, "Razem wpłat"), pl(payments)));
    EXPECT_TRUE(has(lineWith(text, "Razem zwrotów"), pl(refunds)));   // negative, as stored
    EXPECT_TRUE(has(lineWith(text, "Razem zwrotów"), "-"));
    EXPECT_TRUE(has(lineWith(text, "Razem odsetek"), "1,25"));

    // Only the footers: no fee line, the same sums.
    const std::string summary = printThroughDialog("rbDziennik", true);
    // Leaving out the fee lines must not stop their amounts from being added: the running balance
    // and the totals are the same as in the full print.
    EXPECT_FALSE(has(summary, "Wielka Spółka"));
    EXPECT_TRUE(has(linesWith(summary, "Łącznie dnia").back(), pl(123456 + total)));
    EXPECT_TRUE(has(lineWith(summary, "Razem wpłat"), pl(payments)));
}

// December of one year followed by December of the next (nothing between): each month and
// each day of its own, named with its year.
TEST_F(Printouts, DayBookGroupsByYearAndMonthAcrossTheYearEnd)
{
    // 31 December stands in both years with nothing between, so grouping by month or by day and
    // month alone would join the last two rows. Three days and two months are expected.
    const Fee fees[] = {
        {1, 801, "2025-12-30", 1700, 'K', 1, 0, "Zima Anna"},
        {2, 802, "2025-12-31", 2100, 'K', 2, 0, "Sylwester Stary"},
        {3, 803, "2026-12-31", 8000, 'P', 3, 0, "Sylwester Nowy"},
    };
    for (const Fee& f : fees)
        insert(f);
    setSettings(12345, false);
    open();
    const std::string text = printThroughDialog("rbDziennik");
    const auto days = linesWith(text, "Łącznie dnia");
    ASSERT_EQ(days.size(), 3u) << text;
    EXPECT_TRUE(has(days[1], pl(2100))) << days[1];
    EXPECT_TRUE(has(days[2], pl(8000))) << days[2];
    // The balance runs on across the year: 123.45 + 17 + 21 = 161.45 at the end of 2025, and with
    // the 80.00 it is 241.45.
    EXPECT_TRUE(has(days[2], pl(12345 + 1700 + 2100 + 8000))) << days[2];
    const auto months = linesWith(text, "Grudzień 202");
    ASSERT_EQ(months.size(), 2u) << text;
    EXPECT_TRUE(has(months[0], "Grudzień 2025")) << months[0];
    EXPECT_TRUE(has(months[0], pl(1700 + 2100))) << months[0];
    EXPECT_TRUE(has(months[0], pl(12345 + 1700 + 2100))) << months[0];
    EXPECT_TRUE(has(months[1], "Grudzień 2026")) << months[1];
    EXPECT_TRUE(has(months[1], pl(8000))) << months[1];
    EXPECT_TRUE(has(months[1], pl(12345 + 1700 + 2100 + 8000))) << months[1];
}

TEST_F(Printouts, FeeListShowsRefundsOnlyInTheirOwnLine)
{
    insertAll();
    open();
    const std::string text = printThroughDialog("rbWykaz");
    long long total = 0, refunds = 0;
    std::map<char, long long> byChannel;
    for (const Fee& f : kFees) {
        total += f.grosze;
        // Turned positive here, as this listing prints the refunds as 38.00 without a minus,
        // unlike the day book. The grand total still has them taken off.
        if (f.zwrot)
            refunds -= f.grosze;
        else
            byChannel[f.dokument] += f.grosze;
    }
    EXPECT_TRUE(has(text, "WYKAZ VELMORA"));
    EXPECT_TRUE(has(lineWith(text, "LP"), "ID opł.")) << text;
    EXPECT_TRUE(has(lineWith(text, "Wielka Spółka"), " 6 ")) << lineWith(text, "Wielka Spółka");
    // With the operator's number switched off the generated number must not turn up anywhere in
    // the text, while the line itself shows the LP, 6.
    EXPECT_FALSE(has(text, "906"));
    EXPECT_TRUE(has(lineWith(text, "RAZEM KWOTA VELMORA"), pl(total)));
    EXPECT_TRUE(has(lineWith(text, "łączna kwota zwrotów"), pl(refunds))) << lineWith(text, "łączna kwota zwrotów");
    EXPECT_GT(refunds, 0);
    const struct {
        char code;
        const char* line;
    } channels[] = {{'K', "wpłacone w kasie (WK)"},  {'P', "przelewem bankowym (PB)"},
                    {'W', "wpłat pocztowych (WP)"},  {'B', "wpłat w banku (WB)"},
                    {'Z', "znakami skarbowymi (ZS)"}, {'N', "nota (NO)"},
                    {'I', "inkasent (WI)"},           {'A', "z programu TORV (autom.)"},
                    {'U', "wyciąg bankowy (autom.)"}};
    // Nine channels for ten codes: fee 12 with 'X' is part of the grand total but belongs to no
    // channel line, so the channel sums don't add up to the total.
    for (const auto& c : channels)
        EXPECT_TRUE(has(lineWith(text, c.line), pl(byChannel[c.code]))) << c.line << ": " << lineWith(text, c.line);
    // The refund of 17.00 counts in no channel: cash shows the payment alone.
    EXPECT_EQ(byChannel['K'], 1700);
    // "opis 10" and "opis 9" each match one row; "opis 1" would also have matched rows 10 to 12.
    EXPECT_TRUE(has(lineWith(text, "opis 10"), " UP ")) << text;
    EXPECT_TRUE(has(lineWith(text, "opis 9"), " KK ")) << text;
    // A code outside the table has no mark, not the one of the row before it (a refund by "PB").
    expectNoChannelMark(lineWith(text, "opis 12"));

    const std::string summary = printThroughDialog("rbWykaz", true);
    EXPECT_FALSE(has(summary, "Wielka Spółka"));
    EXPECT_FALSE(has(summary, "opis "));
    EXPECT_TRUE(has(lineWith(summary, "RAZEM KWOTA VELMORA"), pl(total)));
    EXPECT_TRUE(has(lineWith(summary, "łączna kwota zwrotów"), pl(refunds)));
}

TEST_F(Printouts, ExtendedListAndSummaryByKind)
{
    insertAll();
    setSettings(0, true);
    // Sorted by kind, as the summary further down prints one line for a run of equal kinds and
    // uses the same open rows.
    open("RO.ID_OPLATY, RO.LP");
    const std::string ext = printThroughDialog("rbRWykaz");
    long long total = 0, refunds = 0;
    std::map<int, std::pair<int, long long>> byKind;
    for (const Fee& f : kFees) {
        total += f.grosze;
        if (f.zwrot)
            refunds -= f.grosze;
        // Refunds count as items and lower the sum. Kind 1 has five rows, 17 - 17 + 10.50 + 44 +
        // 55 = 109.50.
        byKind[f.kind].first++;
        byKind[f.kind].second += f.grosze;
    }
    EXPECT_TRUE(has(ext, "ROZSZERZONY WYKAZ VELMORA"));
    EXPECT_TRUE(has(lineWith(ext, "LP"), "Nr opł."));
    EXPECT_TRUE(has(lineWith(ext, "RAZEM KWOTA VELMORA"), pl(total)));
    EXPECT_TRUE(has(lineWith(ext, "Łączna kwota zwrotów:"), pl(refunds)));
    EXPECT_TRUE(has(lineWith(ext, "wpłat bankowych (WB)"), pl(8000)));
    // Row 12 (kind 3, due 2026-03-31) follows a row of "ZS": its type line has no mark.
    std::string row12;
    // The date singles out row 12, as the other two fees of this kind are from 2 March. If nothing
    // matches, row12 stays empty and expectNoChannelMark fails.
    for (const std::string& l : linesWith(ext, "Zezwolenie"))
        if (has(l, "2026-03-31"))
            row12 = l;
    expectNoChannelMark(row12);

    const std::string kinds = printThroughDialog("rbWgRodzajow");
    EXPECT_TRUE(has(kinds, "ZESTAWIENIE WG RODZAJU OPŁATY"));
    for (const auto& [name, kind] : {std::pair{"Pełnomocnictwo", 1}, {"Zaświadczenie", 2}, {"Zezwolenie", 3}}) {
        auto ls = linesWith(kinds, name);
        // A second line for a kind would mean that its rows were split into two groups.
        ASSERT_EQ(ls.size(), 1u) << kinds;
        // Blanks on both sides keep the count from being found inside an amount or a longer
        // number.
        std::string count(1, ' ');
        count += std::to_string(byKind[kind].first);
        count += ' ';
        EXPECT_TRUE(has(ls[0], count)) << ls[0];
        EXPECT_TRUE(has(ls[0], core::FormatCurr("###,###,###,##0.00", core::Currency::fromRaw(byKind[kind].second * 100))))
            << ls[0];
    }
    EXPECT_TRUE(has(lineWith(kinds, "RAZEM"), " 12 ")) << kinds;
    EXPECT_FALSE(has(kinds, "Wielka Spółka"));
}

TEST_F(Printouts, AnEmptySetPrintsHeadingsAndZeroTotals)
{
    // Nothing has been inserted, so the query succeeds with no rows. The listings must cope with a
    // set that has no first record.
    open();
    const struct {
        const char* choice;
        const char* heading;
        const char* totalLine;
    } cases[] = {{"rbWykaz", "WYKAZ VELMORA", "łączna kwota zwrotów"},
                 {"rbRWykaz", "ROZSZERZONY WYKAZ VELMORA", "RAZEM KWOTA VELMORA"},
                 {"rbWgRodzajow", "ZESTAWIENIE WG RODZAJU OPŁATY", "RAZEM"},
                 {"rbDziennik", "DZIENNIK OBROTÓW VELMORA", "Razem wpłat"}};
    for (const auto& c : cases) {
        const std::string text = printThroughDialog(c.choice);
        EXPECT_TRUE(has(text, c.heading)) << c.choice;
        EXPECT_TRUE(has(text, "Strona 1")) << c.choice;
        EXPECT_TRUE(has(lineWith(text, c.totalLine), "0,00")) << c.choice << "\n" << text;
        // The town stands in the address of each row that insert() writes, so its absence shows
        // that no stray fee line was printed.
        EXPECT_FALSE(has(text, "Ełk")) << c.choice;
    }
}

TEST_F(Printouts, ReducedEditionHeadsTheListingsWithTheSelection)
{
    insertAll();
    open();
    // The second argument selects the reduced edition. The description is given before
    // prepareChosen, which builds the title from it.
    TOpcjeWydrukow dlg(nullptr, true);
    dlg.setData(&rows.dataSet());
    dlg.setDescription("opłaty rozliczone, Operator: ADMIN");
    dlg.rbDziennik->SetEnabled(true);
    hook.Answer([&](ui::Form& f) {
        f.Find<ui::RadioButton>("rbDziennik")->Click();
        // Gives the listing for the button chosen at that moment, ready but not printed, so the
        // title can be read without a PDF. The day book takes the selection as a second title
        // line; the extended list keeps its plain title although the description is still set.
        T_ReportForm* r = dlg.prepareChosen();
        ASSERT_EQ(r, &dlg.dziennik());
        EXPECT_EQ(r->title(), "DZIENNIK OBROTÓW VELMORA\n\r opłaty rozliczone, Operator: ADMIN");
        f.Find<ui::RadioButton>("rbRWykaz")->Click();
        EXPECT_EQ(dlg.prepareChosen()->title(), "ROZSZERZONY WYKAZ VELMORA");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    dlg.ShowModal();
}

}  // namespace
