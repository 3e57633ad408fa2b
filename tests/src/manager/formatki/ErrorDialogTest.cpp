/*
 * Drives the error dialog, its details frame, the printed description and the error report from an
 * exception record to the final message. Modal windows are answered by callbacks queued in a
 * TestHook before the call that opens them; they are used in the order in which the windows
 * appear, and the hook records each window for later checks. Program data comes from an installed
 * DialogContext. Reports go to a local HTTP server whose address is passed in an environment
 * variable, so the tests can inspect the request and choose the reply.
 */
#include "FormatkiTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "LocalHttpServer.h"
#include "core/CodePage.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/ErrorReport.h"
#include "manager/formatki/ExceptionFramesBuilder.h"
#include "manager/formatki/TExcDetailsDef.h"
#include "manager/formatki/TfmError.h"
#include "manager/formatki/TfmSendingExc.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/PrintPage.h"
#include "xml/XMLSequence.h"

using namespace mng;
using testsupport::LocalHttpServer;
using testsupport::ScriptedReply;

namespace {

// Supplies the fixed values that the dialogs and the report display or send, such as 512 for
// appid. The owner and the note flag are plain fields, so a test can change them after the context
// is installed.
struct TestContext : DialogContext {
    std::string owner = "Urząd Gminy Nowa Wieś";
    bool noteRequired = false;
    bool reportNoteRequired() const override { return noteRequired; }
    std::string systemName() const override { return "Rejestr Velmora"; }
    std::string programVersion() const override { return "2.5.1"; }
    std::string ownerText() const override { return owner; }
    SysID systemID() const override { return SysID(512); }
    std::string databaseVersion() const override { return "000042"; }
    std::string userName() const override { return "KOWALSKA"; }
};

// Throws e so that Info, which takes no argument, is built while the exception is being handled.
// The template matters: "throw e" copies the static type, so a VKException parameter would slice a
// VKEDefault and the record would lose its type name.
template <class E>
VKException::Info recordOf(const E& e)
{
    try
    {
        throw e;
    }
    catch (...)
    {
        return VKException::Info();
    }
}

VKException::Info startupError()
{
    return recordOf(VKEDefault("Nie zostało wybrane żadne łącze do bazy danych", "Opis <błędu> & reszta",
                               "PROGMAIN\\platform", "Platform::initialize", 225));
}

class ErrorDialogTest : public ::testing::Test {
protected:
    // Only a pointer is installed, so TearDown must withdraw it before the fixture and its context
    // are destroyed.
    void SetUp() override { DialogContext::install(&context); }
    void TearDown() override
    {
        DialogContext::install(nullptr);
        ::unsetenv("VELMORA_ERROR_REPORT_URL");
        // The print target and the report address outlive a single test; resetting them keeps one
        // test's settings out of the next.
        ui::SetPrintToFile("");
    }
    TestContext context;
};

std::vector<std::string> memoLines(ui::Form& f)
{
    return f.Find<ui::Memo>("meDetails")->Lines();
}

// True when part occurs inside at least one line; false for an empty list.
bool anyLineContains(const std::vector<std::string>& lines, const std::string& part)
{
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(ErrorDialogTest, ShowsTitleDescriptionHeaderAndStartsWithDetailsHidden)
{
    const VKException::Info record = startupError();
    TestHook hook;
    // The callback runs while the dialog is open and has to close it, here through bbWrite, so
    // that showErrorDialog can return.
    hook.Answer([](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Błąd wykonania programu");
        EXPECT_EQ(f.Find<ui::Label>("laTitle")->Caption(), "Nie zostało wybrane żadne łącze do bazy danych");
        EXPECT_EQ(f.Find<ui::Label>("laDetails")->Caption(), "Opis <błędu> && reszta");  // '&' shown as it is
        EXPECT_EQ(f.Find<ui::Label>("laSysName")->Caption(), "Rejestr Velmora");
        EXPECT_EQ(f.Find<ui::Label>("laVersion")->Caption(), "2.5.1");
        EXPECT_EQ(f.ClientWidth(), 518);
        EXPECT_FALSE(f.Find<ui::Panel>("paInformation")->Visible());
        EXPECT_TRUE(f.Find<ui::Button>("btSzczegoly")->Visible());
        ASSERT_NE(f.ActiveControl(), nullptr);
        EXPECT_EQ(f.ActiveControl()->Name(), "bbWrite");
        renderForm(f, "error_dialog");
        f.Find<ui::Button>("bbWrite")->Click();
    });
    showErrorDialog(record);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "fmError");
    EXPECT_EQ(hook.Shown()[0].result, ui::mrOk);
}

TEST_F(ErrorDialogTest, TextsAreFlattenedAndSized)
{
    const VKException::Info record = startupError();
    std::string tall;
    // Sixty repetitions are enough to exceed the height allowed for the description.
    for (int i = 0; i < 60; ++i)
        tall += "Bardzo długi opis błędu, który nie mieści się w oknie. ";

    TfmError dlg;
    // Each run of line breaks becomes one blank, and blanks at both ends are dropped.
    dlg.prepare(record, "Pierwsza linia\r\n\r\nDruga linia", "  Opis\nw dwóch liniach  ");
    EXPECT_EQ(dlg.laTitle->Caption(), "Pierwsza linia Druga linia");
    EXPECT_EQ(dlg.laDetails->Caption(), "Opis w dwóch liniach");
    EXPECT_EQ(dlg.ClientWidth(), 518);

    // The long title widens the window from 518 to 708, while the tall description stops at
    // kMaxDetailsHeight. The client height must still equal the two panels together.
    dlg.prepare(record, std::string(200, 'W'), tall);
    EXPECT_EQ(dlg.ClientWidth(), 708);
    EXPECT_EQ(dlg.laDetails->Height(), TfmError::kMaxDetailsHeight);
    EXPECT_EQ(dlg.ClientHeight(), dlg.paMain->Height() + dlg.paBottom->Height());

    // Empty details: the exception message stands in.
    const VKException::Info plain =
        recordOf(VKException("Komunikat wyjątku", "source\\db\\query_db", "QueryDB::open", 0));
    dlg.prepare(plain, "Własny tytuł", "");
    EXPECT_EQ(dlg.laDetails->Caption(), "Komunikat wyjątku");
}

TEST_F(ErrorDialogTest, DetailsToggleShowsPlaceAndXml)
{
    const VKException::Info record = startupError();
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        auto* toggle = f.Find<ui::Button>("btSzczegoly");
        // Read before the first click, because both the opened and the closed height are checked
        // against it.
        const int firstHeight = f.ClientHeight();
        toggle->Click();
        EXPECT_EQ(toggle->Caption(), "Ukryj");
        EXPECT_TRUE(f.Find<ui::Panel>("paInformation")->Visible());
        // The window grows by the frame's designed height and 2 more; the second click must take
        // back exactly that.
        EXPECT_EQ(f.ClientHeight(), firstHeight + TExcDetailsDef::kDesignedHeight + 2);
        EXPECT_EQ(f.Find<ui::Edit>("edModul")->Caption(), "PROGMAIN\\platform");
        EXPECT_EQ(f.Find<ui::Edit>("edFunc")->Caption(), "Platform::initialize(225)");
        EXPECT_TRUE(f.Find<ui::Edit>("edModul")->ReadOnly());
        const auto lines = memoLines(f);
        ASSERT_FALSE(lines.empty());
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        // The same idiom is used in the checks further down.
        EXPECT_EQ(lines.front().rfind("<exception ", 0), 0u) << lines.front();
        EXPECT_TRUE(anyLineContains(lines, "type=\"VKEDefault\""));
        EXPECT_TRUE(anyLineContains(lines, "line=\"225\""));
        // Character references are shown as the characters.
        EXPECT_TRUE(anyLineContains(lines, "<Details >Opis <błędu> & reszta</Details>"));
        renderForm(f, "error_dialog_details");
        toggle->Click();
        EXPECT_EQ(toggle->Caption(), "Szczegóły");
        EXPECT_EQ(f.ClientHeight(), firstHeight);
        f.Find<ui::Button>("bbWrite")->Click();
    });
    // The replaced title concerns the heading only: the memo still shows the record's own
    // description, and the window caption stays the same.
    showErrorDialogMsg(record, "Błąd uniemożliwiający pracę", "");
    EXPECT_EQ(hook.Shown().at(0).caption, "Błąd wykonania programu");
}

TEST_F(ErrorDialogTest, RecordWithoutLineShowsOnlyTheModule)
{
    const VKException::Info record = recordOf(VKException("Coś", "source\\db\\query_db", "QueryDB::open", 0));
    TfmError dlg;
    dlg.prepare(record, record.getTitle(), record.getDescription());
    auto* frame = dynamic_cast<TExcDetailsDef*>(dlg.detailsFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->edModul->Caption(), "source\\db\\query_db");
    EXPECT_EQ(frame->edFunc->Caption(), "");
    EXPECT_FALSE(frame->meDetails->Lines().empty());
}

TEST_F(ErrorDialogTest, RegisteredFrameBuilderServesItsClassOnly)
{
    struct OwnBuilder : ExceptionFramesBuilder::Builder {
        std::string name() const override { return "VKEWlasny"; }
        ui::Frame* create(const xmlLib::XMLElement*, const std::string&, const std::string&, int,
                          ui::Component* owner) override
        {
            auto* f = new ui::Frame(owner);
            f->SetName("OwnFrame");
            f->SetHeight(77);
            return f;
        }
    };
    // The registry takes ownership of the builder. Nothing here removes it, so the name stays
    // registered after this test.
    ExceptionFramesBuilder::getInstance().add(std::make_unique<OwnBuilder>());
    ui::Form owner;
    // Built without an owner, the frame belongs to the caller, hence the unique_ptr. The next
    // frame gets a form as owner and is held by a plain pointer, since deleting it here as well
    // would free it twice.
    std::unique_ptr<ui::Frame> own(
        ExceptionFramesBuilder::getInstance().build("VKEWlasny", nullptr, "", "", 0, nullptr));
    EXPECT_EQ(own->Name(), "OwnFrame");
    // Names are matched with their case, so the lower-case one finds no builder and gets the
    // default frame.
    ui::Frame* def = ExceptionFramesBuilder::getInstance().build("vkewlasny", nullptr, "m", "f", 3, &owner);
    ASSERT_NE(dynamic_cast<TExcDetailsDef*>(def), nullptr);
    EXPECT_EQ(static_cast<TExcDetailsDef*>(def)->edFunc->Caption(), "f(3)");
    EXPECT_EQ(def->Owner(), &owner);
}

TEST_F(ErrorDialogTest, PrintWritesTheDescriptionAndConfirms)
{
    const std::filesystem::path pdf = testFolder("print") / "opis.pdf";
    // Sends the printout to a file, which the test can then open and read.
    ui::SetPrintToFile(pdf.string());
    ::setenv("VELMORA_MAKER_FAX", "81 555 01 02", 1);
    const VKException::Info record = startupError();
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        // The confirmation opens inside this click, while the error dialog is still shown, so it
        // is recorded second.
        f.Find<ui::Button>("btDrukuj")->Click();
        f.Find<ui::Button>("bbWrite")->Click();
    });
    hook.AnswerResult(1);  // the confirmation
    showErrorDialog(record);
    ::unsetenv("VELMORA_MAKER_FAX");
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].formName, "MessageDlg");
    EXPECT_EQ(hook.Shown()[1].text, "Opis błędu został wydrukowany");
    EXPECT_EQ(hook.Shown()[1].caption, "Błąd wykonania programu");

    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    // The text is compared only where pdftotext is installed; elsewhere the test stops at the PDF
    // signature.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0)
    {
        const std::string txt = (pdf.parent_path() / "opis.txt").string();
        ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt + "'").c_str()), 0);
        std::ifstream t(txt);
        const std::string text((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("OPIS BŁĘDU - PROSIMY PRZESŁAĆ FAXEM POD NUMER 81 555 01 02"), std::string::npos);
        EXPECT_NE(text.find("Właściciel: Urząd Gminy Nowa Wieś"), std::string::npos);
        EXPECT_NE(text.find("Opis <błędu> & reszta"), std::string::npos) << text;
    }
}

TEST_F(ErrorDialogTest, FailedPrintShowsNoConfirmation)
{
    // The folder doesn't exist, so the file can't be created and the function reports that by
    // returning false.
    ui::SetPrintToFile("/nonexistent-folder/x/opis.pdf");
    EXPECT_FALSE(printErrorDescription(startupError()));
}

// --- the error report ------------------------------------------------------------------

class ErrorReportTest : public ErrorDialogTest {
protected:
    void SetUp() override
    {
        ErrorDialogTest::SetUp();
        // The handler reads the reply member at each request, so a test can assign a new reply at
        // any time after SetUp.
        server.route("/bledy.php", [this](const testsupport::RecordedRequest&) { return reply; });
        ::setenv("VELMORA_ERROR_REPORT_URL", (server.baseUrl() + "/").c_str(), 1);
    }
    // Values travel in code page 1250; converting them back allows comparison with the UTF-8
    // literals here.
    std::string sent(const std::string& key) const
    {
        return core::fromCp1250(server.lastRequest().queryValue(key));
    }
    LocalHttpServer server;
    ScriptedReply reply = ScriptedReply::text("OK");
};

TEST_F(ErrorReportTest, SendFromTheDialogShowsWhatGoesOutThenDisablesTheButton)
{
    const VKException::Info record = startupError();
    TestHook hook;
    hook.Answer([&](ui::Form& f) {
        // This click opens the sending dialog, which the second callback answers, and then the
        // confirmation. It returns after both are closed, so the next line sees the final state of
        // the button.
        f.Find<ui::Button>("bbSend")->Click();
        EXPECT_FALSE(f.Find<ui::Button>("bbSend")->Enabled());
        f.Find<ui::Button>("bbWrite")->Click();
    });
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Name(), "fmSendingExc");
        EXPECT_EQ(f.Caption(), "Wysyłanie informacji o błędzie");
        // Before anything is sent the operator sees the address and the values.
        EXPECT_EQ(server.requestCount(), 0u);
        const auto preview = f.Find<ui::Memo>("meSentData")->Lines();
        EXPECT_TRUE(anyLineContains(preview, server.baseUrl() + "/bledy.php"));
        EXPECT_TRUE(anyLineContains(preview, "klient: Urząd Gminy Nowa Wieś"));
        EXPECT_TRUE(anyLineContains(preview, "appid: 512"));
        EXPECT_TRUE(anyLineContains(preview, "blad: <exception "));
        // The inner break becomes a blank and the trailing blanks and break are dropped, which
        // gives the "Błąd przy starcie" checked below.
        f.Find<ui::Memo>("meUserInfo")->SetCaption("Błąd przy\r\nstarcie  \n");
        renderForm(f, "sending_dialog");
        f.Find<ui::Button>("bbSend")->Click();
    });
    hook.AnswerResult(1);
    showErrorDialog(record);

    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[2].caption, "Przesyłanie informacji o błędzie");
    EXPECT_EQ(hook.Shown()[2].text, "Informacja o błędzie została przesłana i zapisana");
    // The mask picks out the icon part of the style: 0x40 after success, 0x30 for warnings and
    // failures.
    EXPECT_EQ(hook.Shown()[2].style & 0xF0, 0x40);
    ASSERT_EQ(server.requestCount(), 1u);
    const auto req = server.lastRequest();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.path, "/bledy.php");
    EXPECT_EQ(req.query.rfind("appid=512&appver=2.5.1&dbver=000042&klient=", 0), 0u) << req.query;
    EXPECT_EQ(sent("klient"), "Urząd Gminy Nowa Wieś");
    EXPECT_EQ(sent("info"), "Błąd przy starcie");
    // Every value is percent-encoded: no raw blank, '<', '"' or '&' inside a value.
    for (char c : {' ', '<', '>', '"', '\r', '\n'})
        EXPECT_EQ(req.query.find(c), std::string::npos) << int(c);
    const std::string blad = sent("blad");
    EXPECT_EQ(blad.rfind("<exception ", 0), 0u) << blad;
    // In the report the ampersand of each character reference is replaced by a semicolon: "<" is
    // "&lt;" in XML and is sent as ";lt;".
    EXPECT_NE(blad.find("<Details >Opis ;lt;błędu;gt; ;amp; reszta</Details>"), std::string::npos) << blad;
    EXPECT_EQ(blad.find('\r'), std::string::npos);
    EXPECT_NE(req.query.find("&info="), std::string::npos);
    // The last '&' of the query is the one before info, so the operator's comment is the final
    // parameter.
    EXPECT_EQ(req.query.find("&info="), req.query.rfind('&'));
}

TEST_F(ErrorReportTest, RepliesAndFailuresGiveThePartsMessages)
{
    // One server reply with the expected return value, message and icon. The text is compared as a
    // prefix because a failed transfer adds further details after the line break.
    struct Case {
        ScriptedReply reply;
        bool result;
        std::string text;  // start of the message
        int icon;
    };
    // The reply is compared without regard to case but isn't trimmed: "ok" is a success, "OK" with
    // a line break is not. "NO" has a message of its own, apart from other unknown replies.
    const std::vector<Case> cases = {
        {ScriptedReply::text("OK"), true, "Informacja o błędzie została przesłana i zapisana", 0x40},
        {ScriptedReply::text("ok"), true, "Informacja o błędzie została przesłana i zapisana", 0x40},
        {ScriptedReply::text("OK\r\n"), false, "Nie udało się przesłać informacji o błędzie", 0x30},
        {ScriptedReply::text("NO"), false, "Błąd podczas próby zapisania przesłanego błędu", 0x30},
        {ScriptedReply::text("coś innego"), false, "Nie udało się przesłać informacji o błędzie", 0x30},
        {ScriptedReply::text("Internal", 500), false, "Błąd podczas próby przesłania informacji o błędzie\n", 0x30},
    };
    const VKException::Info record = startupError();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        reply = c.reply;
        // A new hook for each case starts with an empty record, so exactly one window is expected
        // every time.
        TestHook hook;
        hook.Answer([](ui::Form& f) {
            EXPECT_EQ(f.Find<ui::Button>("btOk")->Caption(), "Gotowe");
            EXPECT_EQ(f.Find<ui::Button>("btCancel"), nullptr);
            f.Find<ui::Button>("btOk")->Click();
        });
        EXPECT_EQ(sendErrorReport(record, "", true), c.result);
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].text.rfind(c.text, 0), 0u) << hook.Shown()[0].text;
        EXPECT_EQ(hook.Shown()[0].style & 0xF0, c.icon);
        EXPECT_EQ(hook.Shown()[0].caption, "Przesyłanie informacji o błędzie");
    }
    // Without showResult nothing is shown.
    reply = ScriptedReply::text("NO");
    TestHook silent;
    // The result is still returned, so a silent caller can learn of the failure.
    EXPECT_FALSE(sendErrorReport(record, "", false));
    EXPECT_TRUE(silent.Shown().empty());
}

TEST_F(ErrorReportTest, FailedSendKeepsTheSendingDialogOpen)
{
    reply = ScriptedReply::text("NO");
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        f.Find<ui::Button>("bbSend")->Click();
        // After a failure the dialog stays open for another try, so the callback must close it
        // itself to let execute() return false.
        EXPECT_TRUE(f.IsVisibleWindow());
        f.Close();
    });
    hook.AnswerResult(1);
    TfmSendingExc dlg;
    const VKException::Info record = startupError();
    EXPECT_FALSE(dlg.execute(record));
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ErrorReportTest, CommentOfBlanksAndBreaksSendsNoInfoAndOwnerBlanksAreEncoded)
{
    // The context is asked when the report is sent, so a change made after SetUp still counts.
    context.owner = "Gmina Zażółć";
    const VKException::Info record = startupError();
    EXPECT_TRUE(sendErrorReport(record, " \r\n \n\r ", false));
    const auto req = server.lastRequest();
    // Nothing is left of the comment after flattening, and the key is then left out altogether
    // instead of being sent empty.
    EXPECT_FALSE(req.hasQueryKey("info"));
    // A blank is sent as %20, not '+', and each Polish letter is one byte of code page 1250: ż is
    // BF, ó F3, ł B3, ć E6.
    EXPECT_NE(req.query.find("klient=Gmina%20Za%BF%F3%B3%E6&"), std::string::npos) << req.query;
}

TEST_F(ErrorReportTest, MissingAddressOrUnreachableServiceIsReportedNotThrown)
{
    const VKException::Info record = startupError();
    ::setenv("VELMORA_ERROR_REPORT_URL", "", 1);
    TestHook hook;
    hook.AnswerResult(1);
    // With an empty address the failure is reported before any request is made.
    EXPECT_FALSE(sendErrorReport(record, "x", true));
    EXPECT_EQ(hook.Shown().at(0).text.rfind("Błąd podczas próby przesłania informacji o błędzie\n", 0), 0u);
    EXPECT_EQ(server.requestCount(), 0u);

    ::setenv("VELMORA_ERROR_REPORT_URL", "http://127.0.0.1:1/", 1);
    hook.AnswerResult(1);
    // Nothing is expected to listen on port 1, so the connection fails; the caller gets false and
    // a message, not an exception.
    EXPECT_FALSE(sendErrorReport(record, "x", true));
    EXPECT_EQ(hook.Shown().at(1).text.rfind("Błąd podczas próby przesłania informacji o błędzie\n", 0), 0u);
}

TEST_F(ErrorReportTest, ARequiredNoteIsAskedForBeforeSending)
{
    context.noteRequired = true;
    TestHook hook;
    hook.Answer([](ui::Form& f) {
        // The note is still empty, so this click brings only the warning. The dialog stays open,
        // and the second click sends.
        f.Find<ui::Button>("bbSend")->Click();
        f.Find<ui::Memo>("meUserInfo")->SetCaption("Program zamknął się przy zapisie");
        f.Find<ui::Button>("bbSend")->Click();
    });
    hook.AnswerResult(1);  // the warning
    hook.AnswerResult(1);  // the confirmation
    TfmSendingExc dlg;
    const VKException::Info record = startupError();
    EXPECT_TRUE(dlg.execute(record));
    ASSERT_EQ(hook.Shown().size(), 3u);
    EXPECT_EQ(hook.Shown()[1].style & 0xF0, 0x30);
    // A single request shows that the refused first click sent nothing.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(sent("info"), "Program zamknął się przy zapisie");
}
