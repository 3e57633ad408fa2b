// Edge cases of the outputs on small result sets made by the server itself.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SqrDb.h"
#include "core/Files.h"
#include "core/Text.h"
#include "sqr/T_MNG_SQR_HTMLTAB.h"
#include "sqr/T_MNG_SQR_XML.h"
#include "sqr/T_SQRraps.h"

namespace {

std::string runText(const sqr::SQRScript& s, const std::string& name) {
    SqrDb::get();
    core::FixedClock clock(fixedMoment());
    core::ClockOverride use(clock);
    std::string bytes = readBytes(sqr::createSQRraps(s.reportType())->run(s, freshFolder(name)));
    return core::decodeText(bytes, core::TextEncoding::Cp1250);
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Three rows of one group column: "A", "A " and "a" with the amounts 1, 2, 4; N is null in
// every row; T is a text column named as summed.
sqr::SQRScript groupScript(int type) {
    sqr::SQRScript s;
    s.setReportType(type);
    s.setSqlText(" SELECT 3 AS ORD, 'a' AS G, 4 AS K, CAST(NULL AS INTEGER) AS N, 'x' AS T FROM RDB$DATABASE"
                 " UNION ALL SELECT 1, 'A', 1, NULL, 'x' FROM RDB$DATABASE"
                 " UNION ALL SELECT 2, 'A ', 2, NULL, 'x' FROM RDB$DATABASE");
    s.setIndexFields("ORD");
    s.groupFields() = core::StringList({"G=0"});
    s.sumFields() = core::StringList({"K=0", "N=0", "T=0"});
    return s;
}

} // namespace

TEST(SQROutputEdges, GroupsCompareTrimmedValuesWithLetterCase) {
    std::string xml = runText(groupScript(3), "groups");
    const std::string sumRow = "<ROW SUM=\"0\"><FIELD><NAME>ORD</NAME><DATA> </DATA></FIELD>\r\n"
                               "<FIELD><NAME>G</NAME><DATA>";
    EXPECT_EQ(occurrences(xml, sumRow), 2u);  // "A " continues "A"; "a" starts a group
    EXPECT_NE(xml.find(sumRow + "A</DATA></FIELD>\r\n<FIELD><NAME>K</NAME><DATA>3</DATA></FIELD>\r\n"
                                "<FIELD><NAME>N</NAME><DATA>0</DATA></FIELD>\r\n"
                                "<FIELD><NAME>T</NAME><DATA>0</DATA></FIELD>\r\n</ROW>\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(xml.find(sumRow + "a</DATA></FIELD>\r\n<FIELD><NAME>K</NAME><DATA>4</DATA>"), std::string::npos);
    // The total row counts the summed numeric columns (N too, null everywhere); T has none.
    EXPECT_NE(xml.find("<ROW SUM=\"2\">\r\n"), std::string::npos);
    EXPECT_NE(xml.find("<NAME>K</NAME><DATA>7</DATA>\r\n</FIELD>\r\n<FIELD >\r\n<NAME>N</NAME><DATA>0</DATA>\r\n"
                       "</FIELD>\r\n<FIELD >\r\n<NAME>T</NAME><DATA> </DATA>"),
              std::string::npos);

    std::string html = runText(groupScript(0), "groups_html");
    EXPECT_EQ(occurrences(html, "<td align=\"right\"><b>3</b></td>"), 1u);
    EXPECT_EQ(occurrences(html, "<td align=\"left\"><b>0</b></td>"), 2u);  // T in both group rows
    EXPECT_NE(html.find("<b>7</b></td><td  align=\"right\" width="), std::string::npos);
}

TEST(SQROutputEdges, TextColumnsWidthsCaptionsAndOrdinals) {
    sqr::SQRScript s;
    s.setReportType(1);
    s.setSqlText(" SELECT CAST('123456789012345678901234567890' AS VARCHAR(30)) AS OPIS, 12 AS ILE,"
                 " CAST('ab' AS VARCHAR(10)) AS K FROM RDB$DATABASE");
    s.setOrdinal(true, 5);
    s.setRowSeparator("");
    s.displayNames() = core::StringList({"OPIS=Dwadzieścia znaków!!", "K=Osiem zn"});
    s.fieldSizes() = core::StringList({"OPIS=10", "K=10", "HIDE=-1"});
    std::vector<std::string> lines = core::splitLines(runText(s, "text"));
    ASSERT_GE(lines.size(), 6u);
    // Caption of 20 characters over a width of 10: 20 wide, left-aligned; 9 characters over
    // 10: padded in front.
    EXPECT_EQ(lines[2], "   Lp.|Dwadzieścia znaków!! |        ILE|   Osiem zn|");
    EXPECT_EQ(core::charLength(lines[1]), core::charLength(lines[2]) + 2);  // the rule counts the CR LF
    EXPECT_EQ(lines[4], "     1|12345678901234567890 |         12|ab         |");
    EXPECT_EQ(lines[5], " ");  // no row separator line, no totals
}

TEST(SQROutputEdges, HtmlSpansPagesAndTotalLine) {
    sqr::SQRScript s;
    s.setReportType(0);
    s.setSqlText(" SELECT 1 AS ID, 'x' AS NAZWA, 5 AS KWOTA, 'y' AS UWAGI, 'colspan=2' AS TDATRIB_KWOTA FROM RDB$DATABASE"
                 " UNION ALL SELECT 2, 'z', 6, '  ', '' FROM RDB$DATABASE");
    s.fieldSizes() = core::StringList({"TDATRIB_KWOTA=-1", "ID=-1"});
    s.sumFields() = core::StringList({"KWOTA=0", "ID=0"});
    s.setFirstPageRows(-1);
    s.setNextPageRows(1);
    s.setRowSeparator("");
    std::string html = runText(s, "spans");
    EXPECT_EQ(occurrences(html, "<tr class=\"zlam\""), 0u);
    // Row 1: KWOTA spans two columns, UWAGI gets no cell; row 2 has both, the blank value
    // as &nbsp.
    EXPECT_NE(html.find("<td colspan=2  align=\"right\" width="), std::string::npos);
    EXPECT_EQ(occurrences(html, ">y</td>"), 0u);
    EXPECT_NE(html.find(">&nbsp</td></tr>"), std::string::npos);
    // The hidden, summed ID still counts: no visible cell, but KWOTA totals 11.
    EXPECT_NE(html.find("<b>11</b>"), std::string::npos);
    EXPECT_NE(html.find("<td   style=\"border-type: solid; border-left-width: 0px; border-right-width: 1px; "
                        "border-top-width: 1px;"),
              std::string::npos);
}

TEST(SQROutputEdges, SupportFilesAndFullEditionStyles) {
    SqrDb::get();
    std::string folder = freshFolder("support");
    core::SaveTextFile(folder + "sqruser.css", "td {color: red;}");
    core::SaveTextFile(folder + "html2xls.js", "zmienione ręcznie");
    sqr::T_MNG_SQR_HTMLTAB m;
    m.setOutputFolder(folder);
    std::string links = m.styleLinks();
    EXPECT_EQ(links, " <link rel=\"stylesheet\" href=\"file://" + folder + "sqruser.css\" type=\"text/css\"> \n");
    EXPECT_EQ(readBytes(folder + "sqruser.css"), "td {color: red;}");
    std::string js = readBytes(folder + "html2xls.js");
    EXPECT_NE(js.find("SaveAs(path + \".xls\", xlWorkbookNormal); \r\n"), std::string::npos);
    EXPECT_NE(readBytes(folder + "html2ods.js").find("storeAsURL(url + \".ods\""), std::string::npos);
    EXPECT_NE(m.styleRules().find(".mso_number2 {mso-number-format:\"0.00\";}"), std::string::npos);
    EXPECT_EQ(m.cellValue(""), "&nbsp");
    EXPECT_EQ(m.cellValue("  "), "  &nbsp");
    EXPECT_EQ(m.cellValue("0"), "0");
    EXPECT_EQ(m.fontStyle(2), "font-size:12px; font-family: Arial, Arial, Helvetica, sans-serif;");
    m.setFullEdition(true);
    EXPECT_EQ(m.styleRules().find(".gruby"), std::string::npos);

    // [ALIGNCOL]: exact upper-case letters only.
    sqr::SQRScript a = groupScript(3);
    a.columnAlign() = core::StringList({"G=P", "T=p", "K=C", "ORD=L"});
    std::string xml = runText(a, "align");
    for (const char* field : {"<NAME>G</NAME>\r\n<TYPE>string</TYPE>", "<NAME>K</NAME>", "<NAME>T</NAME>", "<NAME>ORD</NAME>"})
        EXPECT_NE(xml.find(field), std::string::npos) << field;
    auto alignOf = [&](const std::string& name) {
        std::size_t at = xml.find("<NAME>" + name + "</NAME>\r\n<TYPE>");
        std::size_t a1 = xml.find("<ALIGN>", at), a2 = xml.find("</ALIGN>", at);
        return xml.substr(a1 + 7, a2 - a1 - 7);
    };
    EXPECT_EQ(alignOf("G"), "right");
    EXPECT_EQ(alignOf("T"), "left");  // lower-case p: the text column's default
    EXPECT_EQ(alignOf("K"), "center");
    EXPECT_EQ(alignOf("ORD"), "left");

    sqr::T_MNG_SQR_XML x;
    x.script().setFont("Tahoma", 10);
    EXPECT_EQ(x.fontAttributes(2), "  FONT_SIZE=\"12\"  FONT_NAME=\"Tahoma, Arial, Helvetica, sans-serif\"");
    EXPECT_EQ(x.cellValue("  "), " ");
}

TEST(SQROutputEdges, FullEditionPageLinksItsStyleFile) {
    SqrDb::get();
    core::FixedClock clock(fixedMoment());
    core::ClockOverride use(clock);
    sqr::SQRScript s = groupScript(0);
    s.setOrdinal(true, 3);
    std::string page = readBytes(sqr::createSQRraps(0, true)->run(s, freshFolder("full")));
    const std::string styles = core::programFolder() + "sqrmain.css";
    EXPECT_NE(page.find(" \n<link rel=\"stylesheet\" href=\"file://" + styles + "\" type=\"text/css\"> <link "),
              std::string::npos);
    EXPECT_EQ(page.find(".gruby"), std::string::npos);
    EXPECT_NE(readBytes(styles).find(".mso_number2 {mso-number-format:\"0\\.00\";}"), std::string::npos);
    // Header cells follow their fields; "Lp." is right-aligned.
    EXPECT_NE(page.find("<th align=\"right\" width="), std::string::npos);
    EXPECT_NE(page.find(" align=\"left\"  width="), std::string::npos);
}

TEST(SQROutputEdges, TemplateDocumentEdges) {
    SqrDb::get();
    // No statement: only the texts of the script.
    sqr::SQRScript s;
    s.setReportType(4);
    s.setFont("Tahoma \"X\"", 8);
    EXPECT_EQ(runText(s, "tpl_empty"),
              "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\n<SQR_XML>\r\n"
              "<HEADER  FONT_SIZE=\"10\"  FONT_NAME=\"Tahoma &quot;X&quot;, Arial, Helvetica, sans-serif\"  align=\"left\">"
              "</HEADER><HEADER_EXT  FONT_SIZE=\"9\"  FONT_NAME=\"Tahoma &quot;X&quot;, Arial, Helvetica, sans-serif\"  "
              "align=\"left\"></HEADER_EXT>\r\n"
              "<FOOTER  FONT_SIZE=\"9\"  FONT_NAME=\"Tahoma &quot;X&quot;, Arial, Helvetica, sans-serif\"  ALIGN=\"left\">"
              "</FOOTER>\r\n</SQR_XML>\r\n");

    // No rows: definitions of every field, an empty data list, no sum rows.
    s.setSqlText(" SELECT CAST('x' AS VARCHAR(20)) AS OPIS, CAST('y' AS VARCHAR(20)) AS UWAGI, 1 AS K"
                 " FROM RDB$DATABASE WHERE 1 = 0");
    s.fieldSizes() = core::StringList({"OPIS=5", "UWAGI=-1"});
    s.sumFields() = core::StringList({"K=0"});
    s.groupFields() = core::StringList({"OPIS=0"});
    std::string xml = runText(s, "tpl_norows");
    EXPECT_NE(xml.find("<FIELDS_DATA>\r\n</FIELDS_DATA>\r\n</SQR_XML>"), std::string::npos);
    EXPECT_EQ(occurrences(xml, "<FIELD>\r\n<NAME>"), 3u);
    EXPECT_EQ(occurrences(xml, "<ROW"), 0u);
    EXPECT_NE(xml.find("<NAME>OPIS</NAME>\r\n<TYPE>string</TYPE>\r\n<DATA_TYPE>1</DATA_TYPE>\r\n<DISPLAY_FORMAT>"
                       "</DISPLAY_FORMAT>\r\n<DISPLAY_NAME>OPIS</DISPLAY_NAME>\r\n<DISPLAY_SIZE>20</DISPLAY_SIZE>"),
              std::string::npos);
    EXPECT_NE(xml.find("<DISPLAY_NAME>UWAGI</DISPLAY_NAME>\r\n<DISPLAY_SIZE>-1</DISPLAY_SIZE>"), std::string::npos);

    // A blank value is one blank; without [SUMFIELDS] no total row and blank sum cells.
    s.setSqlText(" SELECT CAST('  ' AS VARCHAR(20)) AS OPIS, 'a<b' AS UWAGI, 1 AS K FROM RDB$DATABASE");
    s.sumFields() = core::StringList();
    xml = runText(s, "tpl_blank");
    EXPECT_NE(xml.find("<NAME>OPIS</NAME><DATA> </DATA>\r\n"), std::string::npos);
    EXPECT_NE(xml.find("<NAME>UWAGI</NAME><DATA>a&lt;b</DATA>\r\n"), std::string::npos);
    EXPECT_NE(xml.find("</ROW>\r\n<ROW SUM=\"0\"><FIELD><NAME>OPIS</NAME><DATA> </DATA></FIELD>\r\n"
                       "<FIELD><NAME>UWAGI</NAME><DATA> </DATA></FIELD>\r\n<FIELD><NAME>K</NAME><DATA> </DATA></FIELD>\r\n"
                       "</ROW>\r\n\r\n</FIELDS_DATA>"),
              std::string::npos);

    // The name carries the time of the run.
    core::FixedClock clock(core::EncodeDate(2011, 3, 1) + core::EncodeTime(9, 5, 7, 0));
    core::ClockOverride use(clock);
    std::string folder = freshFolder("tpl_name");
    EXPECT_EQ(sqr::createSQRraps(4)->run(s, folder), folder + "SQR__0905D07.xml");
}

// A write that fails after the file was made (the disk full) ends the output with the
// report's error naming the file, and no half-written file stays. The file-size limit runs
// in a child so that the database files of this process are never written under it.
TEST(SQROutputEdges, AWriteThatFailsIsAnErrorAndLeavesNoFile) {
    const std::string folder = freshFolder("write_fails");
    const struct {
        const char* name;
        std::size_t bytes;   // written in one piece: past the buffer it goes down at once
    } cases[] = {{"wielki.txt", 200000}, {"maly.txt", 3000}};
    for (const auto& c : cases) {
        const std::string path = folder + c.name;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            int code = 1;   // no error
            try {
                sqr::SQROutputFile out;
                out.create(path);
                out.write(std::string(c.bytes, 'x'));
                out.close();
            } catch (const sqr::ESQRException& e) {
                const std::string m = e.what();
                code = m.find("Nie można zapisać pliku wynikowego raportu") != std::string::npos &&
                               m.find(path) != std::string::npos
                           ? 0
                           : 2;
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << " (1: no error, 2: another message)";
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
}
