// "Lista kontrahentów" written as PDF and read back with pdftotext.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BudgetDb.h"
#include "core/CFloat.h"
#include "core/Files.h"
#include "print/PageList.h"
#include "tlfin/forms/TfmqrListaKontrahTL.h"

namespace {

// Prints the contractor list over the budget connection, saves it as PDF in a scratch folder and
// asserts on what pdftotext reads back. pdfText is the path the printing tests share, from
// prepare() through SavePdf to the shell command, and leftOf takes a coordinate from the same
// output when position matters. SetUp points the program settings at the scratch folder, so a
// VELMORA.INI that a test writes there reaches the reports it prints afterwards. The last test
// prints nothing and looks only at the preparer's name.
class KontrahPrint : public BudgetDb {
protected:
    void SetUp() override {
        BudgetDb::SetUp();
        folder_ = std::filesystem::path(main_->folder()) / "druk";
        std::filesystem::create_directories(folder_);
        core::SetProgramSettings("VELMORA.INI", folder_.string());
    }
    void TearDown() override {
        // The settings were set outside the fixture object and would outlast it, so later tests
        // would go on looking in this folder.
        core::SetProgramSettings({});
        BudgetDb::TearDown();
    }
    // The report's text as pdftotext reads it (-layout keeps each printed line on one line;
    // it shows a run of blanks as one).
    std::string pdfText(tlfin::TfmqrListaKontrahTL& report, const char* options = "-layout") {
        // Calls within one test overwrite the same lista.pdf; its text is read before the function
        // returns.
        const std::string pdf = (folder_ / "lista.pdf").string();
        prn::SavePdf(report.prepare(budget()), pdf);
        // When set, the variable must name an existing directory. A test that prints several times
        // keeps only its last PDF there.
        if (const char* shots = std::getenv("VELMORA_KONTRAH_SHOTS")) {
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::filesystem::copy_file(pdf, std::string(shots) + "/" + name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The final "-" sends the text to standard output, where run() collects it.
        return run(std::string("pdftotext ") + options + " '" + pdf + "' -");
    }
    // Reads the command's output to its end. If popen fails, the pointer is null, the loop is
    // skipped and the result is empty; pclose runs only for an opened pipe.
    static std::string run(const std::string& command) {
        std::string out;
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
        std::array<char, 4096> buf{};
        while (p && fgets(buf.data(), int(buf.size()), p.get())) out += buf.data();
        return out;
    }
    std::filesystem::path folder_;
};

// The left edge (points) of the first word `word` in pdftotext's -bbox output.
double leftOf(const std::string& bbox, const std::string& word) {
    // The coordinates are attributes in front of the word, so the nearest xMin before the match is
    // the word's own. A missing word gives -1, which ASSERT_GT(left, 0) catches.
    const std::size_t at = bbox.find(">" + word + "<");
    if (at == std::string::npos) return -1;
    const std::size_t x = bbox.rfind("xMin=\"", at);
    double left = -1;
    // Skips the six characters of xMin=" so that the scan starts at the number.
    core::ScanCFloat(std::string_view(bbox).substr(x + 6), left);
    return left;
}

}  // namespace

TEST_F(KontrahPrint, ShortFormNumbersAndNamesOnly) {
    tlfin::TfmqrListaKontrahTL report;
    const std::string text = pdfText(report);
    EXPECT_NE(text.find("Lista kontrahentów"), std::string::npos);
    EXPECT_NE(text.find("1 ABC Sp. z o.o."), std::string::npos) << text;
    EXPECT_NE(text.find("0 Kontrahent techniczny"), std::string::npos);  // the range starts at 0
    EXPECT_EQ(text.find("Piotrkowska"), std::string::npos);
    // The blank after NIP keeps the contractor named "Bez NIP" from matching.
    EXPECT_EQ(text.find("NIP "), std::string::npos);
    EXPECT_EQ(text.find("Koniec wydruku"), std::string::npos);
    EXPECT_NE(text.find("Strona 1"), std::string::npos);
    EXPECT_LT(text.find("ABC Sp. z o.o."), text.find("Kabel"));
}

TEST_F(KontrahPrint, FullFormWithAddressAndOtherDataAsStored) {
    tlfin::TfmqrListaKontrahTL report;
    report.full = true;
    // Both bounds are inclusive: 1 and 2 are printed.
    report.numberFrom = 1;
    report.numberTo = 2;
    const std::string text = pdfText(report);
    EXPECT_NE(text.find("90-001 Łódź, ŁÓDŹ, ul. Piotrkowska 12 / 3, tel. 42 111, fax 42 112"), std::string::npos)
        << text;
    EXPECT_NE(text.find("NIP 1234567890, 1 470000001, PKO BP 11 1020 0000"), std::string::npos);
    // no flat number: " / " and nothing before ", tel. "
    EXPECT_NE(text.find(" , Kraków, ul. Długa 5 / , tel. , fax"), std::string::npos);
    EXPECT_EQ(text.find("Techniczny"), std::string::npos);
    EXPECT_EQ(text.find("Zakład"), std::string::npos);
}

TEST_F(KontrahPrint, GroupOrderAndLeftMargin) {
    tlfin::TfmqrListaKontrahTL report;
    // The blanks around the code must not matter: G3 is still found.
    report.groupCode = " G3 ";
    report.orderColumn = "NAZWA";
    std::string text = pdfText(report);
    EXPECT_NE(text.find("Kabel"), std::string::npos);
    EXPECT_NE(text.find("Zbyszko"), std::string::npos);
    EXPECT_EQ(text.find("ABC"), std::string::npos);

    tlfin::TfmqrListaKontrahTL byName;
    byName.orderColumn = "NAZWA";
    text = pdfText(byName);
    EXPECT_LT(text.find("Bez NIP"), text.find("Dom Handlowy"));
    EXPECT_LT(text.find("Zakład"), text.find("Zbyszko"));

    tlfin::TfmqrListaKontrahTL plain;
    const double left = leftOf(pdfText(plain, "-bbox"), "Kabel");
    ASSERT_GT(left, 0);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next report is made.
    std::ofstream((folder_ / "VELMORA.INI").string()) << "[DRUK]\nLewyMargin=40\n";
    tlfin::TfmqrListaKontrahTL moved;
    const double shifted = leftOf(pdfText(moved, "-bbox"), "Kabel");
    // The margin goes from 15 mm to 40 mm: 25 * 72 / 25.4 is about 70.9 points, with one point of
    // tolerance.
    EXPECT_NEAR(shifted - left, (40 - 15) * 72 / 25.4, 1.0);
}

TEST_F(KontrahPrint, PreparedByTheDescriptionElseTheLoginName) {
    for (const char* description : {"  ", "Anna Księgowa"}) {
        main_->exec(std::string("update OP_OPER set OPIS = '") + description + "' where KOD_OPER = 41");
        // The row was changed by plain SQL, so the manager has to reread the user before
        // preparedBy() can show it.
        mng::Manager::getInstance().refreshUser();
        EXPECT_EQ(tlfin::TfmRapBazTL::preparedBy(), *description == ' ' ? "KSIEGOWA" : description);
    }
}
