// Notification addressees of Trandor's register: the phone and e-mail checks, the contact
// written when the register saves a person, the settings dialog read-only and editable, the
// list window's action, and everything off without the SM_ tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ScreensDb.h"
#include "NOMARIS/ManagerSMS.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/TNMPodmiotDM.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMFramePrw.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "NOMARIS/screens/TNMParametersSMS.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "manager/db/TransactionDB.h"
#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

// The feature as Trandor's process has it.
struct Enabled {
    Enabled() { ManagerSMS::setEnabled(true); }
    ~Enabled() { ManagerSMS::setEnabled(false); }
};

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź");
        s.db.addPrw(4, "Zakład Łączności", "", "", 40, "Kraków");
    }
    void createTables() {
        s.db.exec("create table SM_ADRESACI (ID_OSOBY integer not null primary key, TELEFON varchar(20), "
                  "MAIL varchar(100))");
        s.db.exec("create table SM_KOMUNIKATY (ID_KOMUNIKATU integer not null, ID_SYSTEMU integer not null, "
                  "NAZWA varchar(100), primary key (ID_KOMUNIKATU, ID_SYSTEMU))");
        s.db.exec("create table SM_KOMUNIKATY_DO_ADRESATA (ID_OSOBY integer not null, ID_KOMUNIKATU integer not "
                  "null, ID_SYSTEMU integer not null, primary key (ID_OSOBY, ID_KOMUNIKATU, ID_SYSTEMU))");
        s.db.exec("insert into SM_KOMUNIKATY values (1, 1, 'Przypomnienie o terminie płatności')");
        s.db.exec("insert into SM_KOMUNIKATY values (2, 1, 'Zaległość')");
        s.db.exec("insert into SM_KOMUNIKATY values (3, 1, 'Potwierdzenie wpłaty')");
    }
    mng::ConnectionMan* cm() { return s.connection()->getConnection(); }
    std::string contact(int id, const char* column) {
        return s.db.text(std::string("select ") + column + " from SM_ADRESACI where ID_OSOBY = " + std::to_string(id));
    }
    Enabled on;
    ScreensDb s;
};

// A person saved through the register's data objects with new phone and e-mail values.
void saveContacts(ConnectionNM* c, int id, const char* phone, const char* mail) {
    PodmiotDB db(c);
    db.edit(mng::PodmiotID(id));
    if (phone) db.fieldByName(0, "TELEFON").SetAsString(phone);
    if (mail) db.fieldByName(0, "EMAIL").SetAsString(mail);
    db.applyUpdates();
}

}  // namespace

TEST(NotificationChecks, PhoneAndEmailPatterns) {
    const struct {
        int kind;
        const char* text;
        bool ok;
    } cases[] = {
        {ManagerSMS::kPhone, "48600100200", true},        // 11 digits
        {ManagerSMS::kPhone, "4860010020012345", true},   // 16
        {ManagerSMS::kPhone, "600100200", false},         // 9
        {ManagerSMS::kPhone, "48600100200123456", false}, // 17
        {ManagerSMS::kPhone, "+48600100200", false},
        {ManagerSMS::kPhone, "48 600100200", false},
        {ManagerSMS::kPhone, "48-600100200", false},
        {ManagerSMS::kPhone, "", true},
        {ManagerSMS::kEmail, "jan.kowalski+sms@urzad-gminy.pl", true},
        {ManagerSMS::kEmail, "jan@poczta.urzad.pl", false},  // two points after "@"
        {ManagerSMS::kEmail, "jan@localhost", false},
        {ManagerSMS::kEmail, "żaneta@urzad.pl", false},
        {ManagerSMS::kEmail, "jan@urząd.pl", false},
        {ManagerSMS::kEmail, "jan@urzad.pl ", false},
        {ManagerSMS::kEmail, "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ManagerSMS::validate(c.kind, c.text), c.ok) << c.kind << " " << c.text;
}

TEST_F(NotificationTest, RegisterSaveWritesOnlyTheChangedContact) {
    createTables();
    saveContacts(s.connection(), 1, "48600100200", nullptr);
    EXPECT_EQ(contact(1, "TELEFON"), "48600100200");
    EXPECT_EQ(contact(1, "MAIL"), "<null>");
    // A new e-mail: MAIL written, the phone kept; an unchanged value writes nothing.
    s.db.exec("update SM_ADRESACI set TELEFON = '48999999999' where ID_OSOBY = 1");
    saveContacts(s.connection(), 1, "48600100200", "jan@urzad.pl");
    EXPECT_EQ(contact(1, "MAIL"), "jan@urzad.pl");
    EXPECT_EQ(contact(1, "TELEFON"), "48999999999");
    // A cleared phone is written as the empty text.
    saveContacts(s.connection(), 1, "", nullptr);
    EXPECT_EQ(contact(1, "TELEFON"), "");
    EXPECT_EQ(s.db.count("SM_ADRESACI"), 1);

    // A new person's contact goes under the id the person got.
    PodmiotDB db(s.connection());
    db.append('F');
    db.getDataSet(0)->Edit();  // the main row is posted with its nested rows
    db.fieldByName(0, "EMAIL").SetAsString("ewa@urzad.pl");
    db.fieldByName(1, "NAZWISKO").SetAsString("Nowak");
    db.fieldByName(1, "IMIE").SetAsString("Ewa");
    db.fieldByName(2, "MIASTO").SetAsString("Łódź");
    db.applyUpdates();
    const int id = db.getPodmiotID().getIdOsoby();
    ASSERT_GT(id, 1000);
    EXPECT_EQ(contact(id, "MAIL"), "ewa@urzad.pl");
    EXPECT_EQ(contact(id, "TELEFON"), "<null>");
}

TEST_F(NotificationTest, ExtendedFramesRefuseABadContactOnlyWithTheTables) {
    for (bool tables : {false, true}) {
        if (tables) createTables();
        ui::Form form;
        auto* frame = new TNMFramePrwExtend(&form);
        frame->PlaceInto(&form, ui::Align::Client);
        PodmiotDB db(s.connection());
        db.edit(mng::PodmiotID(4, 40));
        frame->setPodmiotDB(&db);
        frame->setMode(true, false);
        form.Show();
        settle();
        auto* phone = form.Find<ui::DBEdit>("dedTelefon");
        auto* mail = form.Find<ui::DBEdit>("dedAdresEl");
        phone->SetCaption("600 100 200");
        mail->SetCaption("biuro@poczta.zl.pl");
        ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
        if (!tables) {
            EXPECT_TRUE(frame->validate());  // no tables: nothing is checked
            EXPECT_TRUE(hook.Shown().empty());
        } else {
            hook.AnswerResult(ui::mrOk);
            EXPECT_FALSE(frame->validate());
            phone->SetCaption("48600100200");
            hook.AnswerResult(ui::mrOk);
            EXPECT_FALSE(frame->validate());
            mail->SetCaption("biuro@zl.pl");
            EXPECT_TRUE(frame->validate());
            ASSERT_EQ(hook.Shown().size(), 2u);
            EXPECT_EQ(hook.Shown()[0].caption, "Kontrola poprawności danych osobowych");
            EXPECT_EQ(hook.Shown()[0].text, "Nieprawidłowy numer telefonu.");
            EXPECT_EQ(hook.Shown()[1].text, "Nieprawidłowy adres e-mail.");
        }
        frame->setPodmiotDB(nullptr);
    }
}

TEST_F(NotificationTest, WithoutTablesTheActionIsOffAndSavesWriteNothing) {
    ManagerSMS m(cm());
    EXPECT_FALSE(m.isAvailable());
    saveContacts(s.connection(), 1, "nie telefon", "ani adres");
    EXPECT_EQ(s.db.text("select TELEFON from NM_MAIN where ID_OSOBY = 1"), "nie telefon");

    TNMGridSelect grid(nullptr, s.connection());
    grid.setAllowAdd(false, 'N');
    grid.search();
    ASSERT_GT(grid.getRecordCount(), 0);
    EXPECT_TRUE(grid.osbSmsParams->Visible());
    EXPECT_FALSE(grid.osbSmsParams->Enabled());
}

TEST_F(NotificationTest, VelmorasBuildHasNoAction) {
    createTables();
    ManagerSMS::setEnabled(false);
    TNMGridSelect grid(nullptr, s.connection());
    grid.setAllowAdd(false, 'N');
    grid.search();
    EXPECT_FALSE(grid.osbSmsParams->Visible());
    saveContacts(s.connection(), 1, "48600100200", nullptr);
    EXPECT_EQ(s.db.count("SM_ADRESACI"), 0);
}

TEST_F(NotificationTest, ListActionOpensTheReadOnlyDialogThatMovesMessages) {
    createTables();
    s.db.exec("insert into SM_KOMUNIKATY_DO_ADRESATA values (4, 1, 1)");  // another person's message
    TNMGridSelect grid(nullptr, s.connection());
    grid.setAllowAdd(false, 'N');
    grid.search();
    ASSERT_TRUE(grid.osbSmsParams->Enabled());
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
    hook.Answer([&](ui::Form& w) {
        auto& d = dynamic_cast<TNMParametersSMS&>(w);
        EXPECT_FALSE(d.isEditable());
        EXPECT_EQ(d.m_NazwaTE->Caption(), "Kowalski Jan");
        EXPECT_EQ(d.m_TelefonDBE->Caption(), "");
        EXPECT_FALSE(d.m_TelefonDBE->Enabled());
        EXPECT_FALSE(d.sbPost->Enabled());
        EXPECT_EQ(d.m_DKomunikatyDBG->RowCount(), 3);
        d.m_DKomunikatyDBG->OnDblClick(d.m_DKomunikatyDBG);  // the first message
        d.m_AddToRightSB->Click();                              // the next one
        EXPECT_EQ(d.m_DKomunikatyDBG->RowCount(), 1);
        EXPECT_EQ(d.m_PKomunikatyDBG->RowCount(), 2);
        EXPECT_EQ(d.m_PKomunikatyDBG->CellText(0, 1), "Przypomnienie o terminie płatności");
        d.m_AddAllToRightSB->Click();
        EXPECT_EQ(d.m_DKomunikatyDBG->RowCount(), 0);
        d.m_AddToRightSB->Click();  // nothing left: nothing happens
        // Taking all back empties the person's rows whichever row is current.
        d.m_Komunikat2AdresatDS.GetDataSet()->Last();
        d.m_AddAllToLeftSB->Click();
        EXPECT_EQ(d.m_PKomunikatyDBG->RowCount(), 0);
        EXPECT_EQ(d.m_DKomunikatyDBG->RowCount(), 3);
        d.bbWrite->Click();
        return ui::mrCancel;
    });
    grid.osbSmsParams->Execute();
    EXPECT_EQ(hook.Pending(), 0u);
    EXPECT_EQ(s.db.count("SM_KOMUNIKATY_DO_ADRESATA", "ID_OSOBY = 1"), 0);
    EXPECT_EQ(s.db.count("SM_KOMUNIKATY_DO_ADRESATA", "ID_OSOBY = 4"), 1);
    EXPECT_EQ(s.db.count("SM_ADRESACI"), 0);  // the read-only dialog makes no row
}

namespace {

struct RecordingObserver : SMSFormObserver {
    explicit RecordingObserver(std::vector<std::string>& calls) : calls_(calls) {}
    void phoneChanged(const std::string& t, const mng::PodmiotID& id, mng::TransactionDB& tr) override {
        calls_.push_back("telefon " + t + " " + std::to_string(id.getIdOsoby()) + (tr.inTransaction() ? " w" : ""));
    }
    void emailChanged(const std::string& t, const mng::PodmiotID& id, mng::TransactionDB& tr) override {
        calls_.push_back("mail " + t + " " + std::to_string(id.getIdOsoby()) + (tr.inTransaction() ? " w" : ""));
    }
    std::vector<std::string>& calls_;
};

}  // namespace

TEST_F(NotificationTest, EditableDialogSavesTheContactAndTellsTheObserver) {
    createTables();
    std::vector<std::string> calls;
    TNMParametersSMS d(nullptr, true, mng::PodmiotID(1), cm());
    d.setObserver(new RecordingObserver(calls));
    d.Show();
    settle();
    EXPECT_EQ(s.db.count("SM_ADRESACI", "ID_OSOBY = 1"), 1);  // the row is made at once
    // No contact yet: the arrows follow the lists, but a double click moves nothing.
    EXPECT_TRUE(d.m_AddToRightSB->Enabled());
    EXPECT_FALSE(d.m_AddToLeftSB->Enabled());
    d.m_DKomunikatyDBG->OnDblClick(d.m_DKomunikatyDBG);
    EXPECT_EQ(d.m_PKomunikatyDBG->RowCount(), 0);

    d.m_TelefonDBE->SetCaption("+48600100200");
    EXPECT_FALSE(d.sbPost->Enabled());
    d.m_TelefonDBE->SetCaption("48600100200");
    d.m_EmailDBE->SetCaption("jan@urzad");
    EXPECT_FALSE(d.sbPost->Enabled());
    d.m_EmailDBE->SetCaption("");
    EXPECT_TRUE(d.sbPost->Enabled());
    d.sbPost->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"telefon 48600100200 1 w"}));
    EXPECT_EQ(contact(1, "TELEFON"), "48600100200");
    EXPECT_TRUE(d.m_AddToRightSB->Enabled());
    EXPECT_FALSE(d.m_AddToLeftSB->Enabled());
    d.m_DKomunikatyDBG->OnDblClick(d.m_DKomunikatyDBG);
    EXPECT_EQ(d.m_PKomunikatyDBG->RowCount(), 1);
    EXPECT_TRUE(d.m_AddAllToLeftSB->Enabled());

    // An edit taken back is not saved.
    d.m_EmailDBE->SetCaption("jan@urzad.pl");
    d.sbRevert->Click();
    EXPECT_EQ(d.m_EmailDBE->Caption(), "");
    EXPECT_NE(contact(1, "MAIL"), "jan@urzad.pl");

    if (const char* dir = std::getenv("VELMORA_SHOTS")) d.RenderToPng(std::string(dir) + "/TNMParametersSMS.png");
}
