/*
 * These tests drive RTF printing at two levels: through the PrinterRTF calls, which take lines or
 * a file, and through the TPrintWPTools window, operated by its menu items, tool buttons and
 * boxes. Windows are modal, so a test queues its answers on the hook before the call that opens
 * them, in the order in which they will open. A window opened from within another's answer takes
 * the next answer in the queue. Results are judged by what leaves the program: the text of the
 * printed PDF, the saved file loaded again, or the pages rendered from it. Failures are read from
 * the fixture's error list, whose order counts.
 */
#include "PrintingFixture.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "print/RichEditor.h"
#include "print/RtfModel.h"
#include "print/Ruler.h"
#include "print/RtfDocument.h"
#include "print/RtfRenderer.h"
#include "printing/PrinterRTF.h"
#include "printing/TPrintWPTools.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/MessageBox.h"
#include "ui/PrintPage.h"
#include "ui/CheckBox.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/Edit.h"
#include "ui/UserInput.h"
#include "utils/ptr/Pattern.h"

#include <QBuffer>
#include <QImage>
#include <regex>

using namespace prn;
namespace fs = std::filesystem;

namespace {

// A fee confirmation as the template engine hands it over: one RTF document in lines.
core::StringList confirmation()
{
    core::StringList l;
    // The group opened here is closed by the last brace of the last line, so the lines form a
    // valid document only together and in this order. Code page 1250 decides how the escapes below
    // read: \'b3 is ł, \'b9 is ą, \'8c is Ś.
    l.add("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}");
    // Measures are in twips, 1440 to the inch: 11906 by 16838 is A4, and 1134 is a margin of 2 cm.
    // Later tests compute with these numbers, so changing them here breaks the expectations on
    // margins, column widths and ruler positions.
    l.add("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134");
    l.add("\\pard\\qc\\b\\fs28 Potwierdzenie wp\\'b3aty op\\'b3aty skarbowej\\b0\\par");
    l.add("\\pard\\ql\\fs22 Wp\\'b3acaj\\'b9cy: Grzegorz \\'8cwi\\'eatoch\\'b3owski\\par");
    l.add("\\pard Kwota: 17,00 z\\'b3\\par}");
    return l;
}

// Sends print output to a PDF in the test's temporary folder for as long as the fixture lives. The
// setting is made through a free function and outlives the object, so the destructor has to clear
// it or the next test would print into this one's file.
struct RtfTarget : PrintingFixture {
    RtfTarget() { ui::SetPrintToFile(tmp.file("printer.pdf")); }
    ~RtfTarget() override { ui::SetPrintToFile(""); }
    std::string printed() const { return pdfText(tmp.file("printer.pdf"), false); }
};

TEST_F(RtfTarget, LinesPrintWithoutAWindow)
{
    PrinterRTF rtf;
    ASSERT_TRUE(rtf.printLines(confirmation()));
    // No answer was queued, and none may be needed: printing lines directly must not open the
    // preview or the print dialog.
    EXPECT_TRUE(hook.Shown().empty());
    const std::string text = printed();
    // The source holds these letters as code page escapes, so finding them as UTF-8 in the PDF
    // covers the whole way from decoding to the embedded text.
    EXPECT_NE(text.find("Potwierdzenie wpłaty opłaty skarbowej"), std::string::npos) << text;
    EXPECT_NE(text.find("Grzegorz Świętochłowski"), std::string::npos) << text;
}

TEST_F(RtfTarget, PreviewCaptionsNameTheFile)
{
    const std::string file = tmp.file("potw.rtf");
    core::StringList lines = confirmation();
    lines.saveToFile(file);
    std::string pageText;
    // The first preview is inspected and closed by this callback, the second by the bare result
    // queued after it. The string therefore tells only whether the first window had its status
    // bar.
    hook.Answer([&](ui::Form& f) {
        pageText = f.Find<ui::Control>("StatusBar1") ? "ok" : "";
        f.SetModalResult(ui::mrCancel);
    });
    hook.AnswerResult(ui::mrCancel);
    PrinterRTF rtf;
    // Both windows are closed with Cancel and the calls still return true: the result says whether
    // the preview could be shown, not how the user left it.
    ASSERT_TRUE(rtf.previewFile(file));
    ASSERT_TRUE(rtf.previewLines(lines));
    ASSERT_EQ(hook.Shown().size(), 2u);
    // The caption carries the file name without its folder; lines have no name, so the second
    // caption ends after the title.
    EXPECT_EQ(hook.Shown()[0].caption, "Podgląd wydruku - potw.rtf");
    EXPECT_EQ(hook.Shown()[1].caption, "Podgląd wydruku");
    EXPECT_EQ(pageText, "ok");
}

TEST_F(RtfTarget, FailuresNameTheStep)
{
    PrinterRTF rtf;
    // Four calls fail one after another, and each adds exactly one message. The list compared at
    // the end relies on this order, so a new failing call needs its message at the same place
    // there.
    EXPECT_FALSE(rtf.printFile(tmp.file("none.rtf")));
    core::StringList broken;
    // The outer group is never closed, which makes the document unreadable. Since it comes from
    // lines, the message speaks of the buffer and not of a file.
    broken.add("{\\rtf1 never closed");
    EXPECT_FALSE(rtf.previewLines(broken));
    EXPECT_EQ(rtf.editFileSaved(tmp.file("none.rtf"), tmp.file(""), nullptr), "");
    // The print file points into a folder that does not exist, so the document itself is good and
    // only the output step can fail.
    ui::SetPrintToFile(tmp.file("no/such/folder/x.pdf"));
    EXPECT_FALSE(rtf.printLines(confirmation()));
    EXPECT_TRUE(hook.Shown().empty());   // no window was shown for any of them
    EXPECT_EQ(errors, (std::vector<std::string>{"Błąd formatu RTF: Błąd podczas otwierania pliku ",
                                                "Błąd formatu RTF: Błąd podczas otwierania bufora ",
                                                "Błąd formatu RTF: Błąd podczas otwierania pliku ",
                                                "Błąd formatu RTF: Błąd drukowania "}));
}

TEST_F(RtfTarget, CopyIntoAFolderThenPrint)
{
    const std::string src = tmp.file("a.rtf");
    confirmation().saveToFile(src);
    fs::create_directories(tmp.file("kopie"));
    PrinterRTF rtf;
    // The target ends in a slash, which makes it a folder: the copy gets a made-up name of three
    // small letters, fourteen digits and the extension .RTF. The returned path is the one way for
    // the caller to learn it.
    const std::string made = rtf.printFileCopy(src, tmp.file("kopie") + "/");
    EXPECT_TRUE(std::regex_match(core::ExtractFileName(made), std::regex("[a-z]{3}[0-9]{14}\\.RTF"))) << made;
    EXPECT_TRUE(fs::exists(made));
    EXPECT_NE(printed().find("Kwota: 17,00 zł"), std::string::npos);
    // A missing source gives an empty name and one message about saving, not about opening,
    // because the copy is the step that fails.
    EXPECT_EQ(rtf.printFileCopy(tmp.file("missing.rtf"), tmp.file("kopie") + "/"), "");
    EXPECT_EQ(errors, std::vector<std::string>{"Błąd formatu RTF: Błąd podczas zapisywania pliku "});
}

TEST_F(RtfTarget, NewDocumentHidesTheMacroListWithoutMacros)
{
    // The expectations inside the callback run only if the window really opens. The check that
    // nothing is pending at the end is what keeps this test from passing without a window.
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Nowy dokument");
        EXPECT_FALSE(f.Find<ui::ComboBox>("cbTools")->Visible());
        EXPECT_EQ(f.Find<ui::Panel>("WPToolBar2")->Height(), 8);
        f.SetModalResult(ui::mrCancel);
    });
    PrinterRTF rtf;
    EXPECT_TRUE(rtf.newDocument(nullptr));
    EXPECT_EQ(hook.Pending(), 0u);
}

std::string macroValue(std::string) { return "17,00"; }

TEST_F(RtfTarget, NewDocumentListsTheTemplatesMacros)
{
    // The macro functions are needed only to register the entries; the list shows what selectMacro
    // returns, so the expected items are taken from there instead of being written out.
    ptr::Pattern macros;
    macros.addMacro("@KWOTA", macroValue, "Kwota opłaty");
    macros.addMacro("@NAZWA", macroValue, "Nazwa płatnika");
    const std::vector<std::string> expected = macros.selectMacro().lines();
    // Guards the comparison below: without it, an empty macro list would match an empty box.
    ASSERT_GE(expected.size(), 2u);
    hook.Answer([&](ui::Form& f) {
        auto* tools = f.Find<ui::ComboBox>("cbTools");
        EXPECT_TRUE(tools->Visible());
        EXPECT_EQ(tools->Items(), expected);
        // The tool bar is 28 high with the macro box and 8 without it, as the test before expects.
        EXPECT_EQ(f.Find<ui::Panel>("WPToolBar2")->Height(), 28);
        f.SetModalResult(ui::mrCancel);
    });
    PrinterRTF rtf;
    EXPECT_TRUE(rtf.newDocument(&macros));
    EXPECT_EQ(hook.Pending(), 0u);
}

TEST_F(RtfTarget, EditAndSaveWritesTheTargetOnlyWhenPrinted)
{
    fs::create_directories(tmp.file("zapis"));
    const std::string folder = tmp.file("zapis") + "/";
    // printed from the menu, the print dialog cancelled: the target is written all the same
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Edycja dokumentu");
        f.Find<ui::MenuItem>("tmiPrint")->Click();
        f.SetModalResult(ui::mrCancel);
    });
    // Queued second because the print dialog opens inside the first callback, during the click on
    // the print item. Swapping the two answers would close the editor at once and hand the
    // callback to nothing.
    hook.AnswerResult(ui::mrCancel);   // the print dialog
    PrinterRTF rtf;
    const std::string made = rtf.editLinesSaved(confirmation(), folder, nullptr);
    ASSERT_EQ(made.substr(0, folder.size()), folder);
    // The part after the folder must match as a whole, so a further subfolder or a suffix in the
    // name would fail.
    EXPECT_TRUE(std::regex_match(made.substr(folder.size()), std::regex("[a-z]{3}[0-9]{14}\\.RTF"))) << made;
    ASSERT_TRUE(fs::exists(made));
    EXPECT_NE(RtfDocument::load(made).plainText().find("Świętochłowski"), std::string::npos);

    // closed without printing: nothing
    hook.AnswerResult(ui::mrCancel);
    // The same PrinterRTF has just saved a document, so this also shows that the earlier success
    // does not carry over. Here the target is a file name and not a folder, and it must not be
    // created.
    EXPECT_EQ(rtf.editLinesSaved(confirmation(), tmp.file("inny.rtf"), nullptr), "");
    EXPECT_FALSE(fs::exists(tmp.file("inny.rtf")));
}

using RtfWindow = PrintingFixture;

TEST_F(RtfWindow, PrintWithoutTargetWritesNothingAndRulersFollowTheirTick)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    hook.AnswerResult(ui::mrCancel);
    w.Find<ui::MenuItem>("tmiPrint")->Click();
    // Without a target file there is nothing to write, so choosing the print item alone does not
    // count as saving.
    EXPECT_FALSE(w.isSaved());
    w.Find<ui::MenuItem>("tmiLinijka")->Click();
    // One menu tick governs both rulers; they are checked together after each click so that they
    // cannot drift apart.
    EXPECT_FALSE(w.WPRuler1->Visible());
    EXPECT_FALSE(w.WPVertRuler1->Visible());
    w.Find<ui::MenuItem>("tmiLinijka")->Click();
    EXPECT_TRUE(w.WPRuler1->Visible() && w.WPVertRuler1->Visible());
}

TEST_F(RtfWindow, EditedDocumentIsSavedAsRtfOthersRead)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    // Selecting the whole text and inserting an empty string is how the tests empty the document
    // while going through the editor's own editing path.
    w.m_MainED->SelectAll();
    w.m_MainED->InsertText("");
    w.m_MainED->InsertText("Zażółć gęślą jaźń");
    w.m_MainED->InsertPageBreak();
    w.m_MainED->InsertText("Druga strona");
    EXPECT_TRUE(w.m_MainED->Modified());
    // Save of a new document asks for the name; the caption then names the file.
    w.m_MainED->LastFileName = "0";
    const std::string file = tmp.file("nowy.rtf");
    // Save asks for a path because the last file name is "0", the mark of a document that has no
    // file yet. Without this answer the click would meet a dialog nobody expects.
    hook.AnswerPath(file);
    w.Find<ui::MenuItem>("FileSave")->Click();
    EXPECT_FALSE(w.m_MainED->Modified());
    EXPECT_EQ(w.Caption(), "Edycja dokumentu do wydruku - nowy.rtf");
    // Starts at -1 so that a command which never reports its exit code cannot pass for a success.
    int rc = -1;
    // A separate RTF reader has to understand the file, not just this program's own loader. The
    // test therefore needs the unrtf command on the machine.
    EXPECT_NE(runCommand("unrtf --text '" + file + "' 2>/dev/null", &rc).find("Druga strona"), std::string::npos);
    EXPECT_EQ(rc, 0);
    const RtfDocument saved = RtfDocument::load(file);
    // Searching backwards from position 0 can match only at the very start, so this reads as
    // "begins with". It proves that nothing of the old text was left in front.
    EXPECT_EQ(saved.plainText().rfind("Zażółć gęślą jaźń\n", 0), 0u) << saved.plainText();
    EXPECT_EQ(RenderRtf(saved).Count(), 2);

    // a new document, Save As cancelled: the caption stays and the document counts as saved
    w.Find<ui::MenuItem>("FileNew")->Click();
    EXPECT_EQ(w.Caption(), "Nowy dokument");
    w.m_MainED->InsertText("x");
    // An empty path stands for a cancelled file dialog.
    hook.AnswerPath("");
    w.Find<ui::MenuItem>("FileSave")->Click();
    EXPECT_EQ(w.Caption(), "Nowy dokument");
    EXPECT_FALSE(w.m_MainED->Modified());
}

TEST_F(RtfWindow, FailedTargetWriteIsReportedAndNotCountedAsSaved)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    w.setTargetFile(tmp.file("no/folder/x.rtf"));
    // Cancelling the print dialog does not stop the target from being written, so the attempt is
    // still made and fails on the missing folder. The message here ends with the full path.
    hook.AnswerResult(ui::mrCancel);
    w.Find<ui::MenuItem>("tmiPrint")->Click();
    EXPECT_FALSE(w.isSaved());
    EXPECT_EQ(errors, std::vector<std::string>{"Błąd formatu RTF: Błąd podczas zapisywania pliku " +
                                               tmp.file("no/folder/x.rtf")});
}


TEST_F(RtfWindow, SymbolsListsAndThePageGoIntoTheDocument)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    w.m_MainED->SelectAll();
    w.m_MainED->InsertText("");
    w.m_MainED->InsertText("Opłata\nZwrot\nKwota ");

    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Wstaw symbol");
        auto* list = f.Find<ui::ListBox>("lbSymbols");
        // Entry 5 of the symbol list is the euro sign, as the text below confirms; reordering the
        // list breaks this test. The second window is cancelled and must add nothing.
        list->SetItemIndex(5);
        f.Find<ui::Button>("bbOK")->Click();
    });
    w.Find<ui::MenuItem>("EditFont")->Click();
    hook.AnswerResult(ui::mrCancel);
    w.Find<ui::MenuItem>("EditFont")->Click();
    EXPECT_EQ(w.m_MainED->PlainText(), "Opłata\nZwrot\nKwota €");

    // Applies one list style to the whole text and returns the result. The text is selected anew
    // on every call, because the mark has to go on all three paragraphs. Style 1 gives bullets, 2
    // numbers and 3 letters.
    auto list = [&](int style) {
        hook.Answer([style](ui::Form& f) {
            f.Find<ui::RadioGroup>("rgStyle")->SetItemIndex(style);
            f.Find<ui::Button>("bbOK")->Click();
        });
        w.m_MainED->SelectAll();
        w.Find<ui::MenuItem>("tmiPkt")->Click();
        return w.m_MainED->PlainText();
    };
    EXPECT_EQ(list(2), "1.\tOpłata\n2.\tZwrot\n3.\tKwota €");
    EXPECT_EQ(list(3), "a)\tOpłata\nb)\tZwrot\nc)\tKwota €") << "a mark set before is replaced";
    EXPECT_EQ(list(1), "•\tOpłata\n•\tZwrot\n•\tKwota €");

    // margins leaving no room are refused with a word; A5 across is taken
    hook.Answer([](ui::Form& f) {
        f.Find<ui::SpinEdit>("edLeft")->SetValue(180);
        // With 180 mm on the left and the document's 20 mm on the right, 10 of the 210 mm remain,
        // and the window refuses. The message box opens during this click and takes the answer
        // queued after the callback; the window stays open, which is why its result is still
        // mrNone.
        f.Find<ui::Button>("bbOK")->Click();
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        auto* paper = f.Find<ui::ComboBox>("cbPaper");
        paper->SetItemIndex(1);
        // The test calls the change handler itself after setting the index, as it does for the
        // tool bar's boxes further down.
        paper->OnChange(paper);
        f.Find<ui::RadioGroup>("rgOrientation")->SetItemIndex(1);
        f.Find<ui::SpinEdit>("edLeft")->SetValue(10);
        f.Find<ui::Button>("bbOK")->Click();
    });
    hook.AnswerResult(ui::IDOK);
    w.Find<ui::MenuItem>("tmiUstStr")->Click();
    EXPECT_EQ(hook.Pending(), 0u);
    // Two symbol windows, three list windows, the page window and its message make seven.
    ASSERT_EQ(hook.Shown().size(), 7u);
    EXPECT_TRUE(std::any_of(hook.Shown().begin(), hook.Shown().end(), [](const ui::ModalRecord& r) {
        return r.text.find("Marginesy nie zostawiają miejsca na tekst") != std::string::npos;
    }));

    // what is written and printed carries it all
    const std::string file = tmp.file("lista.rtf");
    w.m_MainED->LastFileName = file;
    w.Find<ui::MenuItem>("FileSave")->Click();
    const RtfDocument saved = RtfDocument::load(file);
    EXPECT_EQ(saved.plainText().rfind("•\tOpłata\n•\tZwrot\n•\tKwota €", 0), 0u) << saved.plainText();
    const PageList pages = RenderRtf(saved);
    ASSERT_EQ(pages.Count(), 1);
    // A5 is 148 by 210 mm, so lying across it is 210 wide and 148 high.
    EXPECT_NEAR(pages.Pages[0].width, 210, 0.5);
    EXPECT_NEAR(pages.Pages[0].height, 148, 0.5);
    // Starts beyond any page width, so that the first text item always replaces it; the smallest x
    // left over is the edge where the text begins.
    double left = 1000;
    for (const PageItem& i : pages.Pages[0].items)
        if (i.kind == PageItem::Kind::Text && !i.text.empty())
            left = std::min(left, i.x);
    EXPECT_NEAR(left, 10, 0.5) << "the text starts at the new left margin";
}


TEST_F(RtfWindow, ParagraphBordersAndShadingArePrintedAndReadBack)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    // The frame goes on the paragraph holding the cursor, so the cursor has to be moved off the
    // title first.
    ui::SendKey(*w.m_MainED, ui::VK_END, ui::ssCtrl);   // the last paragraph, the amount
    const std::string file = tmp.file("ramka.rtf");
    // Sets the frame through its window, saves under the fixed name and loads the file again. It
    // acts on the first window, whose cursor stays in the last paragraph, so the second call at
    // the end takes the frame off the same paragraph.
    auto frame = [&](int shade, bool all) {
        hook.Answer([&](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Obramowanie i cieniowanie");
            f.Find<ui::Button>(all ? "bbAll" : "bbNone")->Click();
            f.Find<ui::RadioGroup>("rgShading")->SetItemIndex(shade);
            f.Find<ui::Button>("bbOK")->Click();
        });
        w.Find<ui::MenuItem>("tmiObr")->Click();
        w.m_MainED->LastFileName = file;
        w.Find<ui::MenuItem>("FileSave")->Click();
        return RtfDocument::load(file);
    };
    const RtfDocument boxed = frame(2, true);
    const PageList pages = RenderRtf(boxed);
    ASSERT_EQ(pages.Count(), 1);
    int lines = 0;
    // Points into the page's items, so the page list has to stay alive and unchanged while it is
    // used.
    const PageItem* fill = nullptr;
    double titleY = -1, amountY = -1;
    for (const PageItem& i : pages.Pages[0].items)
    {
        lines += i.kind == PageItem::Kind::Line;
        if (i.kind == PageItem::Kind::Rect && i.filled)
            fill = &i;
        if (i.text.find("Potwierdzenie") != std::string::npos)
            titleY = i.y;
        if (i.text.find("Kwota") != std::string::npos)
            amountY = i.y;
    }
    // One line for each side of the frame; more would mean that a neighbouring paragraph was
    // framed too.
    EXPECT_EQ(lines, 4);
    ASSERT_TRUE(fill);
    // Shading entry 2 is a quarter grey: three quarters of 255 is 191.
    EXPECT_EQ(fill->fill, ui::RGB(191, 191, 191));
    EXPECT_TRUE(amountY >= fill->y && amountY < fill->y + fill->h) << "the amount is in the frame";
    EXPECT_LT(titleY, fill->y) << "the other paragraphs are not";

    // read into the window again, the paragraph keeps its frame; "Brak" takes it away
    TPrintWPTools again;
    again.loadFile(file);
    ui::SendKey(*again.m_MainED, ui::VK_END, ui::ssCtrl);
    // 15 is the four side bits set together.
    EXPECT_EQ(again.m_MainED->ParagraphBorders(), 15);
    EXPECT_EQ(again.m_MainED->ParagraphShading(), ui::RGB(191, 191, 191));
    const RtfDocument plain = frame(0, false);
    const PageList unframed = RenderRtf(plain);
    for (const PageItem& i : unframed.Pages[0].items)
        EXPECT_EQ(i.kind, PageItem::Kind::Text);
}

// A template as an office program writes it: a header for the first page and one for the
// others, a footer with page fields, a bordered table and two pictures, a PNG and a metafile
// the editor cannot show.
std::string templateWithEverything(const std::string& pngHex)
{
    // Both page fields carry the stored result 1. The footer can therefore read "Strona 2 z 2" on
    // the second page only if the renderer counts for itself. Cell edges, picture sizes and the
    // font's nested group are compared literally in the test below, so the two must be changed
    // together.
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Liberation Sans;}"
           "{\\f1\\froman\\fprq2\\fcharset238{\\*\\panose 02020603050405020304}Liberation Serif;}}\r\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n"
           "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\f1\\fs20 Header;}}\r\n"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\titlepg\\headery567\\footery567\r\n"
           "{\\headerf\\pard\\s1\\qc\\f1\\fs20 Nag\\'b3\\'f3wek pierwszej strony\\par}\r\n"
           "{\\header\\pard\\s1\\qr\\cf2\\f1\\fs20 Urz\\'b9d Miasta - nag\\'b3\\'f3wek\\par}\r\n"
           "{\\footer\\pard\\qc\\fs18 Strona {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z "
           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\r\n"
           "\\pard\\qc\\b\\fs28 Potwierdzenie wp\\'b3aty\\b0\\par\r\n"
           "\\trowd\\trgaph108\\trleft200\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
           "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx7000\r\n"
           "\\pard\\intbl\\fs22 Kwota\\cell 17,00 z\\'b3\\cell\\row\r\n"
           "\\trowd\\trgaph108\\trleft200\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
           "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx7000\r\n"
           "\\pard\\intbl\\fs22 Data\\cell 17.12.2026\\cell\\row\r\n"
           "\\pard {\\pict\\pngblip\\picw8\\pich8\\picwgoal600\\pichgoal600\r\n" + pngHex + "}"
           "{\\pict\\wmetafile8\\picw1000\\pich500\\picwgoal567\\pichgoal283\r\n"
           "010009000003c40000000000}\\par\r\n"
           "\\page\\pard Druga strona\\par}";
}

TEST_F(RtfWindow, AnEditedTemplateKeepsItsHeadersFootersTablesAndPictures)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(QColor(10, 120, 200));
    QByteArray png;
    QBuffer buf(&png);
    // The buffer has to be open for writing before the image is saved into it; the bytes then go
    // into the template as hex, the form RTF uses for pictures.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    const std::string file = tmp.file("szablon.rtf");
    core::writeFileBytes(file, templateWithEverything(png.toHex().toStdString()));

    TPrintWPTools w;
    hook.AnswerPath(file);
    w.Find<ui::MenuItem>("FileOpen")->Click();
    ASSERT_EQ(w.Caption(), "Edycja dokumentu do wydruku - szablon.rtf");
    w.m_MainED->InsertText("Zmieniony ");
    w.Find<ui::MenuItem>("FileSave")->Click();

    const RtfDocument saved = RtfDocument::load(file);
    const rtfmodel::Doc d = rtfmodel::Collect(saved);
    // The newline in front of the searched text shows that the insertion went to the start of the
    // title's line.
    EXPECT_NE(saved.plainText().find("\nZmieniony Potwierdzenie"), std::string::npos) << saved.plainText();
    // headers and footers, with their font, colour and page fields
    ASSERT_EQ(d.stories.size(), 3u);
    EXPECT_TRUE(d.titlepg);
    EXPECT_EQ(d.headery, 567);
    const rtfmodel::Para& header = d.stories.at("header").front().para;
    EXPECT_EQ(header.runs.at(0).text, "Urząd Miasta - nagłówek");
    EXPECT_EQ(d.fonts.at(header.runs[0].fmt.font), "Liberation Serif");
    // Colour 2 in the template is the red one, since the empty entry before the first semicolon
    // counts as 0.
    EXPECT_EQ(d.colors.at(std::size_t(header.runs[0].fmt.color)), ui::RGB(200, 0, 0));
    const std::vector<rtfmodel::Run>& foot = d.stories.at("footer").front().para.runs;
    // The footer splits into "Strona ", the page field, " z " and the page count field, so the
    // fields sit at 1 and 3.
    ASSERT_EQ(foot.size(), 4u);
    EXPECT_EQ(foot[1].field, 'p');
    EXPECT_EQ(foot[3].field, 'n');
    EXPECT_NE(saved.write().find("{\\*\\panose 02020603050405020304}"), std::string::npos) << "the font entry as it was";
    // no paragraph came or went around the table
    std::vector<rtfmodel::Block::Kind> kinds;
    for (const rtfmodel::Block& b : d.blocks)
        kinds.push_back(b.kind);
    using K = rtfmodel::Block::Kind;
    // The title, two table rows, the paragraph with both pictures, the break and the last
    // paragraph. An editor that put an empty paragraph before or after the table would show up
    // here as an extra entry.
    EXPECT_EQ(kinds, (std::vector<K>{K::Para, K::Row, K::Row, K::Para, K::PageBreak, K::Para}));
    // the table: two bordered cells at their places
    const auto row = std::find_if(d.blocks.begin(), d.blocks.end(),
                                  [](const rtfmodel::Block& b) { return b.kind == rtfmodel::Block::Kind::Row; });
    ASSERT_NE(row, d.blocks.end());
    ASSERT_EQ(row->row.cells.size(), 2u);
    EXPECT_EQ(row->row.left, 200);
    EXPECT_EQ(row->row.cells[0].right, 3000);
    EXPECT_EQ(row->row.cells[1].right, 7000);
    EXPECT_TRUE(row->row.cells[0].border && row->row.cells[1].border);
    EXPECT_EQ(row->row.cells[1].paras.at(0).runs.at(0).text, "17,00 zł");
    // both pictures, the metafile too, as they were read
    ASSERT_EQ(d.pictures.size(), 2u);
    ASSERT_TRUE(d.pictures[0].data);
    // Compared byte for byte: the picture must pass through the editor without being encoded
    // again.
    EXPECT_EQ(*d.pictures[0].data, png.toStdString());
    EXPECT_EQ(d.pictures[1].format, rtfmodel::Picture::Format::Other);
    // The metafile cannot be shown, but its size is kept: 567 twips are 10 mm.
    EXPECT_NEAR(d.pictures[1].width, rtfmodel::mm(567), 0.01);
    EXPECT_NE(saved.write().find("010009000003c40000000000"), std::string::npos);

    // and they print: the first page's own header, then the others', the footer counting
    const PageList pages = RenderRtf(saved);
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_NE(pages.PageText(0).find("Nagłówek pierwszej strony"), std::string::npos) << pages.PageText(0);
    EXPECT_NE(pages.PageText(1).find("Urząd Miasta - nagłówek"), std::string::npos) << pages.PageText(1);
    EXPECT_NE(pages.PageText(1).find("Strona 2 z 2"), std::string::npos) << pages.PageText(1);
}

// The document a window holds, read as it would be printed.
rtfmodel::Doc savedModel(TPrintWPTools& w, const std::string& file)
{
    // With a name already set, Save writes there without asking, so no answer needs to be queued.
    // The model comes from the file and not from the editor, so whatever the writer loses is
    // missing from it.
    w.m_MainED->LastFileName = file;
    w.Find<ui::MenuItem>("FileSave")->Click();
    return rtfmodel::Collect(RtfDocument::load(file));
}

const rtfmodel::Run* runWith(const rtfmodel::Doc& d, const std::string& text)
{
    // Looks at the runs of the blocks' own paragraphs, not at those in table cells. The text must
    // lie within one run: a phrase split by a change of format is not found. The pointer is into
    // the document passed in, which has to outlive it.
    for (const rtfmodel::Block& b : d.blocks)
        for (const rtfmodel::Run& r : b.para.runs)
            if (r.text.find(text) != std::string::npos)
                return &r;
    return nullptr;
}

const PageItem* itemWith(const PageList& pages, const std::string& text)
{
    // Searches the first page alone, and the pointer belongs to the page list, so callers keep
    // that list in a variable.
    for (const PageItem& i : pages.Pages.at(0).items)
        if (i.kind == PageItem::Kind::Text && i.text.find(text) != std::string::npos)
            return &i;
    return nullptr;
}

TEST_F(RtfWindow, FontSizeAndColoursFromTheToolBarArePrintedAsChosen)
{
    TPrintWPTools w;
    w.loadLines(confirmation());   // "Kwota: 17,00 zł" at 11 pt
    w.m_MainED->SelectAll();
    auto* name = w.Find<ui::ComboBox>("cbFontName");
    ASSERT_GE(name->IndexOf("Liberation Serif"), 0);
    name->SetItemIndex(name->IndexOf("Liberation Serif"));
    name->OnChange(name);
    auto* size = w.Find<ui::ComboBox>("cbFontSize");
    // The box is emptied first, or the typed figures would join the size already shown. The size
    // takes effect with Return and is written with a decimal comma.
    size->SetCaption("");
    ui::TypeText(*size, "10,5");
    ui::SendKey(*size, ui::VK_RETURN);
    auto* color = w.Find<ui::ComboBox>("cbColor");
    color->SetItemIndex(9);   // "Czerwony"
    color->OnChange(color);
    auto* back = w.Find<ui::ComboBox>("cbBkColor");
    back->SetItemIndex(12);   // "Żółty"
    back->OnChange(back);

    const rtfmodel::Doc d = savedModel(w, tmp.file("kolory.rtf"));
    const rtfmodel::Run* amount = runWith(d, "Kwota");
    ASSERT_TRUE(amount);
    EXPECT_EQ(d.fonts.at(amount->fmt.font), "Liberation Serif");
    // RTF counts in half points, so 10.5 pt is 21 and needs no rounding.
    EXPECT_EQ(amount->fmt.halfPoints, 21);
    EXPECT_EQ(d.colors.at(std::size_t(amount->fmt.color)), ui::RGB(255, 0, 0));
    EXPECT_EQ(d.colors.at(std::size_t(amount->fmt.highlight)), ui::RGB(255, 255, 0));

    // printed at 10.5 pt: narrower than at 11 by 10.5/11, on a yellow ground
    const PageList pages = RenderRtf(RtfDocument::load(tmp.file("kolory.rtf")));
    const PageItem* at105 = itemWith(pages, "Kwota");
    ASSERT_TRUE(at105);
    EXPECT_EQ(at105->font.Color, ui::RGB(255, 0, 0));
    ui::Font at11 = at105->font;
    at11.ExactSize = 0;
    at11.Size = 11;
    // The same text is measured at 11 pt, with the exact size cleared so that the whole one
    // counts. The ratio is 0.955; a size rounded to 10 would give 0.909 and one rounded to 11
    // would give 1, both outside the tolerance.
    EXPECT_NEAR(at105->w / TextWidthMm(at11, at105->text), 10.5 / 11, 0.01);
    EXPECT_TRUE(std::any_of(pages.Pages[0].items.begin(), pages.Pages[0].items.end(), [&](const PageItem& i) {
        return i.kind == PageItem::Kind::Rect && i.filled && i.fill == ui::RGB(255, 255, 0) &&
               std::abs(i.x - at105->x) < 0.01;
    }));

    // the tool bar shows what is at the cursor
    w.m_MainED->Clear();
    w.loadFile(tmp.file("kolory.rtf"));
    // The whole document was formatted alike, so these values hold wherever the cursor stands
    // after loading.
    EXPECT_EQ(size->Caption(), "10,5");
    EXPECT_EQ(name->Caption(), "Liberation Serif");
    EXPECT_EQ(color->Caption(), "Czerwony");
    EXPECT_EQ(back->Caption(), "Żółty");
}

TEST_F(RtfWindow, FindAndReplaceKeepTheFormatting)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    // replace all, whole words: "opłaty" in the bold title changes, "opłatyX" would not
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Name(), "ReplaceDialog");
        f.Find<ui::Edit>("edFindText")->SetCaption("OPŁATY");
        f.Find<ui::Edit>("edReplaceText")->SetCaption("należności");
        f.Find<ui::Button>("btnReplaceAll")->Click();
        f.SetModalResult(ui::mrCancel);
    });
    // The closing message appears during the click on replace all, so its answer follows the
    // dialog's. It is the second window shown, hence index 1 below.
    hook.AnswerResult(ui::mrOk);   // "Wyszukiwanie zakończone"
    w.Find<ui::SpeedButton>("tbReplace")->Click();
    EXPECT_EQ(hook.Shown().at(1).text, "Wyszukiwanie zakończone");
    // found upwards from the end: the match is selected, typing replaces it
    ui::SendKey(*w.m_MainED, ui::VK_END, ui::ssCtrl);
    hook.Answer([](ui::Form& f) {
        f.Find<ui::Edit>("edFindText")->SetCaption("grzegorz");
        // Direction 0 searches upwards, which is needed because the cursor stands at the end of
        // the document. The search word is in small letters and still matches the capitalised
        // name.
        f.Find<ui::RadioGroup>("rgDirection")->SetItemIndex(0);
        f.Find<ui::Button>("btnFindNext")->Click();
        f.SetModalResult(ui::mrCancel);
    });
    w.Find<ui::SpeedButton>("tbFind")->Click();
    w.m_MainED->InsertText("Jan");

    const rtfmodel::Doc d = savedModel(w, tmp.file("zamiana.rtf"));
    const rtfmodel::Run* title = runWith(d, "Potwierdzenie");
    ASSERT_TRUE(title);
    // The title is still a single run: the replacement took over the bold 14 pt of the word it
    // replaced instead of starting a run of its own.
    EXPECT_EQ(title->text, "Potwierdzenie wpłaty należności skarbowej");
    EXPECT_TRUE(title->fmt.bold);
    EXPECT_EQ(title->fmt.halfPoints, 28);
    // Found only if the typed name shares one run with the text on both sides of it.
    EXPECT_TRUE(runWith(d, "Wpłacający: Jan Świętochłowski"));

    // nothing more to find: said so, the selection stays
    hook.Answer([](ui::Form& f) {
        f.Find<ui::Edit>("edFindText")->SetCaption("brak takiego tekstu");
        f.Find<ui::Button>("btnFindNext")->Click();
        f.SetModalResult(ui::mrCancel);
    });
    hook.AnswerResult(ui::mrOk);
    w.Find<ui::SpeedButton>("tbFind")->Click();
    EXPECT_EQ(hook.Shown().back().text, "Wyszukiwanie zakończone");
}

TEST_F(RtfWindow, TablesAreMadeAndEditedFromTheToolBar)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Wstaw tabelę");
        f.Find<ui::SpinEdit>("edRows")->SetValue(3);
        f.Find<ui::SpinEdit>("edCols")->SetValue(2);
        f.Find<ui::Button>("bbOK")->Click();
    });
    auto click = [&](const char* name) { w.Find<ui::SpeedButton>(name)->Click(); };
    click("tbTableNew");
    RichEditor& ed = *w.m_MainED;
    // Gives the cursor's row and column, counted from 0, followed by the table's number of rows
    // and columns.
    auto cell = [&] {
        const RichEditor::TableCell c = ed.CurrentCell();
        return std::vector<int>{c.row, c.column, c.rows, c.columns};
    };
    // A new table puts the cursor into its first cell. After a column or row is inserted the
    // cursor stands in the new one, and the typing between the steps relies on that.
    EXPECT_EQ(cell(), (std::vector<int>{0, 0, 3, 2}));
    ed.InsertText("Nazwa");
    click("tbInsCol");   // right of the first, halving it
    EXPECT_EQ(cell(), (std::vector<int>{0, 1, 3, 3}));
    ed.InsertText("Ilość");
    click("tbInsRow");
    EXPECT_EQ(cell(), (std::vector<int>{1, 0, 4, 3}));
    ed.InsertText("Razem");
    click("tbSelRow");
    click("tbCombine");   // the second row: one cell
    click("tbDelRow");    // and away with it
    EXPECT_EQ(cell().at(2), 3);
    click("tbSelRow");
    click("tbCombine");   // the new second row becomes one cell...
    click("tbSplit");     // ... and three again
    FindOptions up;
    up.Down = false;
    // The cursor is in a lower row by now and the word is in the top one, so the search goes up.
    // It also brings the cursor back to the first row, where the line buttons are tried
    // afterwards.
    ASSERT_TRUE(ed.Find("Ilość", up));
    click("tbSelCol");
    click("tbDelCol");    // the column added goes
    EXPECT_EQ(cell().at(3), 2);
    // inner lines off (all were drawn), then the left edge off
    click("tbSelRow");
    click("tbLinesInner");
    click("tbLineLeft");

    const rtfmodel::Doc d = savedModel(w, tmp.file("tabela.rtf"));
    std::vector<const rtfmodel::Row*> rows;
    for (const rtfmodel::Block& b : d.blocks)
        if (b.kind == rtfmodel::Block::Kind::Row)
            rows.push_back(&b.row);
    ASSERT_EQ(rows.size(), 3u);
    using S = rtfmodel::ParFmt::Side;
    const int all = S::Top | S::Bottom | S::Left | S::Right;
    // the page's text is 11906 - 2 * 1134 wide: the first column gave half of its half to
    // the one added, which went again
    const int text = 11906 - 2 * 1134;
    ASSERT_EQ(rows[0]->cells.size(), 2u);
    // The text is 9638 twips wide, so each of the two columns began with 4819. The first gave half
    // to the inserted column and stays at about 2409; the second ends at about 7228. The tolerance
    // of 2 covers the rounding, and the width of the deleted column is not handed back.
    EXPECT_NEAR(rows[0]->cells[0].right, text / 4, 2);
    EXPECT_NEAR(rows[0]->cells[1].right, text / 4 + text / 2, 2);
    EXPECT_EQ(rows[0]->cells[0].paras.at(0).runs.at(0).text, "Nazwa");
    EXPECT_EQ(d.fonts.at(rows[0]->cells[0].paras[0].runs[0].fmt.font), "Liberation Sans")
        << "typed in a new cell: the document's default font, as the editor shows it";
    EXPECT_EQ(rows[0]->cells[0].sides, all & ~S::Right & ~S::Left) << "no inner line, no left edge";
    // An inner line is stored with both cells that share it, so switching it off must clear the
    // right side of the first cell and the left side of the second.
    EXPECT_EQ(rows[0]->cells[1].sides, all & ~S::Left);
    EXPECT_EQ(rows[1]->cells.size(), 2u);
    EXPECT_EQ(rows[1]->cells[0].sides, all) << "the other rows keep their lines";
}

TEST_F(RtfWindow, ZoomRulersTabStopsAndPrinterSetup)
{
    TPrintWPTools w;
    w.loadLines(confirmation());
    Ruler& ruler = *w.WPRuler1;
    auto cm = [&] { return ruler.XOf(1134) - ruler.XOf(567); };   // one centimetre, in pixels
    const int at100 = cm();
    // One centimetre at 96 pixels to the inch is 37.8 pixels.
    EXPECT_NEAR(at100, 96 / 2.54, 1);
    w.Find<ui::SpeedButton>("tbZoomIn")->Click();
    w.Find<ui::SpeedButton>("tbZoomIn")->Click();
    // Each click changes the zoom by 10: two up give 120, and four down from there give 80.
    EXPECT_EQ(w.wpZoom->Value(), 120);
    EXPECT_NEAR(cm(), 1.2 * 96 / 2.54, 1);
    for (int i = 0; i < 4; ++i)
        w.Find<ui::SpeedButton>("tbZoomOut")->Click();
    EXPECT_EQ(w.m_MainED->Zoom(), 80);

    // a left stop at 2 cm, then the selector turned to centred and one at 5 cm
    ruler.ClickAt(ruler.XOf(1134));
    // Five pixels from the left edge is the selector and not the scale, so this click changes the
    // kind of the next stop instead of setting one.
    ruler.ClickAt(5);
    EXPECT_EQ(ruler.TabKind(), 'c');
    ruler.ClickAt(ruler.XOf(2835));
    const std::vector<rtfmodel::Tab> tabs = w.m_MainED->TabStops();
    ASSERT_EQ(tabs.size(), 2u);
    // At 80 per cent a centimetre is about 30 pixels, so one pixel is worth nearly 19 twips. A
    // click cannot hit a position more closely than that, hence the tolerance of 20.
    EXPECT_NEAR(tabs[0].pos, 1134, 20);
    EXPECT_EQ(tabs[0].kind, 'l');
    EXPECT_NEAR(tabs[1].pos, 2835, 20);
    EXPECT_EQ(tabs[1].kind, 'c');
    const rtfmodel::Doc d = savedModel(w, tmp.file("tab.rtf"));
    // The cursor has not moved since loading, so the stops belong to the first paragraph.
    const auto& par = d.blocks.front().para.fmt;
    ASSERT_EQ(par.tabs.size(), 2u);
    EXPECT_EQ(par.tabs[1].kind, 'c');

    hook.AnswerResult(ui::mrCancel);
    w.Find<ui::SpeedButton>("tbPrintSetup")->Click();
    ASSERT_FALSE(hook.Shown().empty());
    EXPECT_EQ(hook.Shown().back().caption, "Ustawienia drukarki");
}

}  // namespace
