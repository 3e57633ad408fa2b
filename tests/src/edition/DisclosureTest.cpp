// The disclosure report of a person, read back from its PDF with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreensDb.h"
#include "edition/TfmRapUdost.h"
#include "print/Report.h"

namespace {

// Runs pdftotext, which must be installed, and collects what it writes to standard output. The
// layout option keeps the text placed roughly as on the page.
std::string pdfText(const std::string& pdf) {
    FILE* p = popen(("pdftotext -layout " + pdf + " -").c_str(), "r");
    std::string out;
    char buf[4096];
    // Each block is appended by its length, since fread adds no terminator; a count of 0 ends the
    // loop.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // A non-zero exit status fails the test, but the text read so far is still returned.
    EXPECT_EQ(pclose(p), 0);
    return out;
}

// The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DisclosureTest, PersonBandWithItsDisclosuresOrTheShortBand) {
    ScreensDb s;
    s.db.addFiz(1, "Kowalski", "Jan", "44051401359", "", 10, "Łódź");
    s.db.exec("update NM_MAIN set REJ_OPERATOR = 'JAN', CHG_OPERATOR = 'EWA', CHG_KOD = 'W' where ID_OSOBY = 1");
    // Two disclosures for person 1, matching the counts of 2 checked at the end.
    s.db.exec("insert into NM_UDOSTP values (1, 'Urząd Skarbowy Łódź-Bałuty', '2024-03-05', 'adres, NIP', "
              "'postępowanie podatkowe')");
    s.db.exec("insert into NM_UDOSTP values (1, 'Komornik Sądowy', '2024-06-11', 'adres', 'egzekucja')");
    s.db.addFiz(2, "Nowak", "Ewa", "02270803624", "", 20, "Gdańsk");
    s.db.exec("update NM_MAIN set CHG_KOD = NULL where ID_OSOBY = 2");

    struct Case {
        int id;
        std::vector<std::string> present, absent;
    };
    // Person 1 has disclosures, person 2 has none, and 999 was never added: that report still has
    // its title, page number and end line, but no person band.
    const Case cases[] = {
        {1,
         {"Kowalski Jan", "Wewnętrzne", "Urząd Skarbowy Łódź-Bałuty", "postępowanie podatkowe", "Komornik Sądowy",
          "egzekucja", "2024-03-05"},
         {"Dane osobowe nie były udostępniane"}},
        {2, {"Nowak Ewa", "Dane osobowe nie były udostępniane"}, {"Wewnętrzne", "Nazwa odbiorcy", "Przeznaczenie"}},
        {999, {}, {"Dane osobowe", "Nazwa osoby"}},
    };
    const char* dir = std::getenv("VELMORA_FORM_SHOTS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        nms::TfmRapUdost form(s.connection());
        form.prepare(c.id);
        // The id in the name gives each case its own PDF.
        const std::string pdf = testing::TempDir() + "udost_" + std::to_string(c.id) + ".pdf";
        form.qrRaport().ExportToPdf(pdf);
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("Raport udostępnień danych osobowych"), std::string::npos) << text;
        EXPECT_NE(text.find(">>> Koniec wydruku <<<"), std::string::npos) << text;
        EXPECT_NE(text.find("Strona 1"), std::string::npos) << text;
        for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
        for (const auto& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << text;
        if (c.id == 1) {
            EXPECT_EQ(occurrences(text, "Informacja o udostępnieniu danych osobowych"), 2) << text;
            EXPECT_EQ(occurrences(text, "Nazwa odbiorcy"), 2) << text;
            // The line break keeps the heading apart from the sentence "Dane osobowe nie były
            // udostępniane", which starts with the same words.
            EXPECT_EQ(occurrences(text, "Dane osobowe\n"), 1) << text;
        }
        // Only when a directory is given, the first page is also saved as a PNG at 60 dpi.
        if (dir) std::system(("pdftoppm -png -r 60 -f 1 -l 1 " + pdf + " " + dir + "/udost_" + std::to_string(c.id)).c_str());
    }
}
