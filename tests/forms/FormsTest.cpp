// Every form description in the source tree loads through its class: the description's
// kinds, settings, members and handlers match the class both ways, and a description no
// class loads fails here. With VELMORA_FORM_SHOTS set, each form is also rendered there.
#include "AllForms.h"
#include "RealInput.h"
#include "TestHook.h"
#include "DemoData.h"
#include "DemoForm.h"

#include "PROGMAIN/TMenuForm.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "kalk/GUI/TKalkOdsetekFrm.h"
#include "kalk/GUI/TStopyProcDlg.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "obgui/KSIEG/OkresMng.h"
#include "obgui/KSIEG/T_FEdKsg.h"
#include "obgui/KSIEG/T_SlZobFRM.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsg.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsgZob.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "obgui/KWITY/GUI/T_FPrintPokw.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "obgui/UPOM/T_CheckUpForm.h"
#include "obgui/UPOM/T_EdTytForm.h"
#include "obgui/UPOM/T_FEdUpom.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "swm/forms/TSWMDisplayKonto.h"
#include "swm/forms/TSWMFrmIdentInputerADM.h"
#include "swm/forms/TSWMFrmIdentInputerKSG.h"
#include "swm/forms/TSWMFrmKontaOsbADM.h"
#include "swm/forms/TSWMFrmKontaOsbKSG.h"
#include "swm/forms/TSWMFrmGrid.h"
#include "swm/forms/TSWMFrmIdentInputer.h"
#include "swm/forms/TSWMFrmIdentInputerFull.h"
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmListaKontADM.h"
#include "swm/forms/TSWMFrmListaKontKSG.h"
#include "swm/forms/TSWMFrmNavigator.h"
#include "swm/forms/TSWMFrmQueryBuilderADM.h"
#include "swm/forms/TSWMFrmQueryBuilderAdrKSG.h"
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"
#include "swm/forms/TSWMSelectKontoDlg.h"
#include "swm/forms/TSWMDisplayKontoAQ.h"
#include "swm/forms/TSWMDisplayKontoLE.h"
#include "swm/forms/TSWMDisplayKontoPU.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"
#include "swm/forms/TSWMFrmListaKontAQ.h"
#include "swm/forms/TSWMFrmListaKontLE.h"
#include "swm/forms/TSWMFrmListaKontPU.h"
#include "swm/forms/TSWMFrmQueryBuilderAQ.h"
#include "swm/forms/TSWMFrmQueryBuilderLE.h"
#include "swm/forms/TSWMFrmQueryBuilderPU.h"
#include "swm/forms/cf/TSWMDisplayKontoCF.h"
#include "swm/forms/cf/TSWMFrmIdentInputerCF.h"
#include "swm/forms/cf/TSWMFrmListaKontCF.h"
#include "swm/forms/tx/TSWMDisplayKontoTX.h"
#include "swm/forms/tx/TSWMFrmIdentInputerTX.h"
#include "swm/forms/vh/TSWMDisplayKontoVH.h"
#include "swm/forms/vh/TSWMFrmIdentInputerVH.h"
#include "swm/forms/tx/TxSearch.h"
#include "swm/forms/vh/VhSearch.h"
#include "obgui/GUI/T_WydrSerFRM.h"
#include "PROGMAIN/TSplashScreen.h"
#include "PROGMAIN/TOpcjeWydrukow.h"
#include "PROGMAIN/TWykazDlaPlatnika.h"
#include "PROGMAIN/TWykazKontrah.h"
#include "PROGMAIN/T_fmBaseZest.h"
#include "PROGMAIN/TfmPrzegladanieOplat.h"
#include "PROGMAIN/TfmZestWplywow.h"
#include "PROGMAIN/TStatystyki.h"
#include "PROGMAIN/T_UstawieniaFRM.h"
#include "baseforms/T_FEDITMULTI.h"
#include "baseforms/T_FGRID.h"
#include "PROGMAIN/T_FBazowa.h"
#include "PROGMAIN/TFDBStruct.h"
#include "PROGMAIN/TDM_NM.h"
#include "PROGMAIN/TFNM_SlKateg.h"
#include "PROGMAIN/T_NowaVmFRM.h"
#include "PROGMAIN/T_ImportWycFRM.h"
#include "PROGMAIN/T_ImportZKasyFRM.h"
#include "PROGMAIN/TmsgGetNumOplat.h"
#include "PROGMAIN/SLOWNIKI/T_EdycjaSlowVmFRM.h"
#include "PROGMAIN/SLOWNIKI/T_SlownikVmFRM.h"
#include "PROGMAIN/T_VK_DBInfo.h"
#include "obgui/EDYCJA/VIEW/T_EdycjaKWFRM.h"
#include "obgui/EDYCJA/VIEW/T_ListHip4KWFRM.h"
#include "obgui/EDYCJA/VIEW/T_NotesForm.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOds.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOdsR.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/T_OdpUmNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrEditFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/T_RozNal2FRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/T_FRozKsgWpl1.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "Obligon/TYTULY/GUI/TDANEIDEN.h"
#include "Obligon/TYTULY/GUI/TDANEIDENWSP.h"
#include "Obligon/TYTULY/GUI/TDANEPDS.h"
#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzFRM.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"
#include "Obligon/TYTULY/GUI/TTytWyk.h"
#include "Obligon/TYTULY/GUI/TTytWykSzcz.h"
#include "obgui/EDYCJA/VIEW/T_WybKontaKFRM.h"
#include "obgui/EDYCJA/VIEW/T_WybWlascFRM.h"
#include "PROGMAIN/TOpisRozliczenia.h"
#include "PROGMAIN/T_IB_Backup.h"
#include "baseforms/TDirectorySel.h"
#include "payments/TfmEdOsoby.h"
#include "payments/TfmKonfigLPT.h"
#include "payments/TfmParametry.h"
#include "payments/TfmOsWybor.h"
#include "payments/TfmPrzelew.h"
#include "payments/TfmStat.h"
#include "payments/TfmSlwTytulem.h"
#include "sql/Database.h"
#include "PROGMAIN/TWykazRozliczenia.h"
#include "PROGMAIN/T_WybDodOpcFRM.h"
#include "PROGMAIN/T_WykazVmFRM.h"
#include "tlfin/forms/TfmKlasyfTL.h"
#include "tlfin/forms/TfmKontaTL.h"
#include "tlfin/forms/TfmUmowyTL.h"
#include "tlfin/forms/TfmZadaniaTL.h"
#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "TfmNowaBaza.h"
#include "TfmTworzenieBazy.h"
#include "manager/config/Configuration.h"
#include "manager/formatki/TExcDetailsDef.h"
#include "manager/formatki/TMessageButtonsYesNoCancel.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmError.h"
#include "manager/formatki/TfmKonfigSel.h"
#include "manager/formatki/TfmOProgramie.h"
#include "manager/formatki/TfmSendingExc.h"
#include "manager/updater/TUpdaterDlg.h"
#include "manager/user/TPasswordChg.h"
#include "manager/user/TfmLoginUser.h"
#include "manager/logExt/forms/TLogDetailDlg.h"
#include "ImportManager/forms/T_Progress.h"
#include "ImportManager/forms/T_PrzelewDet.h"
#include "KsiegManager/T_KsiegEPrzOBLIGFRM.h"
#include "KsiegManager/T_KsiegPrzOBLIGFRM.h"
#include "ImportManager/Wyciag.h"
#include "KsiegManager/T_KsiegWyciagFRM.h"
#include "KsiegManager/T_ListaPrzFRM.h"
#include "rss/T_NewsFRA.h"
#include "printing/TPrintWPTools.h"
#include "printing/TfrmNetPrev.h"
#include "printing/TwpPageProp.h"
#include "printing/TwpParObr.h"
#include "printing/TwpParPkt.h"
#include "printing/TwpTable.h"
#include "printing/TwpSymbol.h"
#include "printing/text/TPrevTXT.h"
#include "printing/text/TPrnTXT.h"
#include "printing/text/TSetupTXT.h"
#include "print/CalendarDialog.h"
#include "print/FindDialog.h"
#include "print/PreviewForm.h"
#include "transfer/TNMPodmiotInfoDlg.h"
#include "transfer/T_MainFRM.h"
#include "transfer/TNMSelectSimilarDlg.h"
#include "transfer/TNMUrzedySkarbSelDlg.h"
#include "print/PrinterSetupDialog.h"
#include "manager/logExt/forms/TLogInfoDlg.h"
#include "manager/Manager.h"
#include "utils/ptr/TEditMacrosWin.h"
#include "sqr/forms/TFSQLraps.h"
#include "sqr/forms/TSQREdytor.h"
#include "sqr/forms/TfmEditParamsGrid.h"
#include "sqr/forms/TfmEditParamsMem.h"
#include "sqr/forms/TfmSQRParamGetCheckList.h"
#include "sqr/forms/TfmSQRParamGetDate.h"
#include "sqr/forms/TfmSQRParamGetGrid.h"
#include "sqr/forms/TfrmSQRParamsCG.h"
#include "ui/FontDialog.h"
#include "ui/FormLoader.h"
#include "ui/Frame.h"
#include "ui/Label.h"

#include "DbSchema.h"
#include "TestDatabase.h"
#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/screens/TNMChanges.h"
#include "NOMARIS/screens/TNMFrameAdres.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMFrameMlz.h"
#include "NOMARIS/screens/TNMFramePodmiot.h"
#include "NOMARIS/screens/TNMFramePrw.h"
#include "NOMARIS/screens/TfmOsobaEdit.h"
#include "NOMARIS/screens/TNMGridSelect.h"
#include "NOMARIS/screens/TNMParametersSMS.h"
#include "edition/TNMGridModify.h"
#include "NOMARIS/screens/TNMSelectDlg.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "ui/MessageBox.h"
#include "utils/forms/TKALKULATOR.h"
#include "utils/forms/TfmColumner.h"
#include "utils/forms/TfmOpenDir.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/StreamDB.h"
#include "tlfin/forms/TfmKontrahTL.h"
#include "tlfin/forms/TfmKontrahWeTL.h"
#include "tlfin/forms/TFKwotyWeTL.h"
#include "tlfin/forms/TfmKsiegaWeTL.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

struct Case {
    const char* name;  // the description's name (the class)
    std::function<std::unique_ptr<ui::Form>()> make;
};

template <class F> std::unique_ptr<ui::Form> dialog()
{
    auto f = std::make_unique<F>();
    static_cast<mng::TfmBaseDlg&>(*f).setHeader("Velmora", "wersja 1.0.0.0");
    return f;
}

template <class F> std::unique_ptr<ui::Form> form() { return std::make_unique<F>(); }
// The Manager connected to a database with the project's schema, for the windows that
// read it when they open.
void connectManager()
{
    static TestDatabase db;
    static bool built = false;
    if (!built)
    {
        buildSchema(db);
        built = true;
    }
    mng::Manager& m = mng::Manager::getInstance();
    if (!m.isInitialised())
    {
        m.init(512, 1, db.folder() + "/errors_log.xml");
        connectManagerToTestLink(m, db);
    }
}

// The budget ledger's pickers on the Manager's connection (they read it only when shown).
template <class F> std::unique_ptr<ui::Form> budgetPicker()
{
    connectManager();
    return std::make_unique<F>(nullptr, mng::ManagerDB::instance().getConnectionMan());
}

const mng::Configuration& emptyConfiguration()
{
    static mng::Configuration c;
    return c;
}

// The register's windows need a database link: one test database for all of them.
nms::ConnectionNM* registerConnection()
{
    static std::unique_ptr<TestDatabase> db;
    static std::unique_ptr<nms::ConnectionNM> connection;
    if (!connection)
    {
        db = std::make_unique<TestDatabase>();
        buildSchema(*db);
        mng::ManagerDB::instance().init(1);
        connectManagerDB(*db);
        connection = std::make_unique<nms::ConnectionNM>(mng::ManagerDB::instance().getConnectionMan());
    }
    return connection.get();
}

// The budget ledger's database (its B_ tables from the tlfin tests' fixture) on a
// connection of its own.
mng::ConnectionMan* budgetConnection()
{
    static std::unique_ptr<TestDatabase> db;
    static std::unique_ptr<mng::ConnectionMan> connection;
    if (!connection)
    {
        db = std::make_unique<TestDatabase>();
        buildSchema(*db);
        db->runScript(std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/src/tlfin/budget_fixture.sql");
        mng::ConnectionInfo ci;
        ci.setKind(3);
        ci.setName("Budżet");
        ci.setAlias(db->path());
        ci.setUser("SYSDBA");
        connection = std::make_unique<mng::ConnectionMan>(mng::ManagerDB::instance().getLibType());
        connection->connectTo(ci);
    }
    return connection.get();
}

// The older register's data module on the register's link; kept to the end of the program.
TDM_NM& categoryModule()
{
    registerConnection();
    static TDM_NM* dm = new TDM_NM;
    return *dm;
}

// The notification dialog of a person, on the register's database with the SM_ tables.
std::unique_ptr<ui::Form> notificationDialog()
{
    mng::ConnectionMan* cm = registerConnection()->getConnection();
    static bool made = false;
    if (!made)
    {
        made = true;
        std::unique_ptr<mng::QueryDB> q = cm->createQuery();
        for (const char* sql :
             {"create table SM_ADRESACI (ID_OSOBY integer not null primary key, TELEFON varchar(20), MAIL varchar(100))",
              "create table SM_KOMUNIKATY (ID_KOMUNIKATU integer not null, ID_SYSTEMU integer not null, NAZWA varchar(100))",
              "create table SM_KOMUNIKATY_DO_ADRESATA (ID_OSOBY integer, ID_KOMUNIKATU integer, ID_SYSTEMU integer)",
              "insert into SM_KOMUNIKATY values (1, 1, 'Przypomnienie o terminie płatności')",
              "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, CHG_KOD) values (990, 'F', 'T', 'Żak Łucja', 'W')",
              "insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (990, 'Żak', 'Łucja', 'K')",
              "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) values (990, 990, 'Łódź', 'M')"})
            q->execSQL(sql);
    }
    return std::make_unique<nms::TNMParametersSMS>(nullptr, false, mng::PodmiotID(990), cm);
}

// The person search of a system supplies its query; the frame alone is shown here.
class PersonSearchFrame : public swm::TSWMFrmQueryBuilderPdm {
public:
    using TSWMFrmQueryBuilderPdm::TSWMFrmQueryBuilderPdm;
    mng::Query buildQuery() override { return mng::Query("NM_MAIN nmm", selectColumns()); }
};

// An account list of the ledger's own accounts of system 8.
class AccountListFrame : public swm::TSWMFrmListaKont {
public:
    using TSWMFrmListaKont::TSWMFrmListaKont;
    mng::SysID getSysID() const override { return mng::SysID(8); }
};

// The preview base with nothing of a system's in it.
class EmptyPreview : public swm::TSWMDisplayKonto {
public:
    using TSWMDisplayKonto::TSWMDisplayKonto;
    void loadKonto(const swm::KontoID&) override {}
};

// An identifier input with no accounts to step over.
class EmptyIdentInput : public swm::TSWMFrmIdentInputer {
public:
    using TSWMFrmIdentInputer::TSWMFrmIdentInputer;
    swm::KontoID firstKontoID() override { return {}; }
    swm::KontoID priorKontoID(const swm::KontoID&) override { return {}; }
    swm::KontoID nextKontoID(const swm::KontoID&) override { return {}; }
    swm::KontoID lastKontoID() override { return {}; }
    swm::KontoID findKontoID() override { return {}; }
    mng::SysID getSysID() const override { return mng::SysID(8); }
};

// A frame shown on a plain form of its size.
template <class F> std::unique_ptr<ui::Form> framed()
{
    auto f = std::make_unique<ui::Form>();
    auto* frame = new F(f.get());
    f->SetClientSize(frame->Width(), frame->Height());
    frame->PlaceInto(f.get(), ui::Align::Client);
    return f;
}

// A frame made for one system, on a plain form of its size.
template <class F, class... A> std::unique_ptr<ui::Form> framedFor(A... a)
{
    auto f = std::make_unique<ui::Form>();
    auto* frame = new F(f.get(), a...);
    f->SetClientSize(frame->Width(), frame->Height());
    frame->PlaceInto(f.get(), ui::Align::Client);
    return f;
}

// The descriptions applied to a form and to every frame on it, whether the form owns the
// frame or only holds it as a child control.
void collectDescriptions(const ui::Component& c, std::set<std::string>& out)
{
    auto* ctl = dynamic_cast<const ui::Control*>(&c);
    if (ctl)
        for (const std::string& d : ui::FormDescriptions(*ctl))
            out.insert(d);
    for (const ui::Component* child : c.Components())
        collectDescriptions(*child, out);
    if (ctl)
        for (const ui::Control* child : ctl->Controls())
            if (child->Owner() != &c)
                collectDescriptions(*child, out);
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"TfmBaseDlg", [] { return dialog<mng::TfmBaseDlg>(); }},
        {"TfmLoginUser", [] { return dialog<mng::TfmLoginUser>(); }},
        {"TPasswordChg", [] { return dialog<mng::TPasswordChg>(); }},
        {"TfmKonfigSel",
         [] {
             auto f = std::make_unique<mng::TfmKonfigSel>(nullptr, emptyConfiguration());
             f->setHeader("Velmora", "wersja 1.0.0.0");
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TMessageDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<mng::TMessageDlg>()); }},
        {"TfmError", [] { return dialog<mng::TfmError>(); }},
        {"TfmSendingExc", [] { return std::unique_ptr<ui::Form>(std::make_unique<mng::TfmSendingExc>()); }},
        {"TfmOProgramie", [] { return std::unique_ptr<ui::Form>(std::make_unique<mng::TfmOProgramie>()); }},
        {"TfmNowaBaza", [] { return dialog<velmora::TfmNowaBaza>(); }},
        {"TfmTworzenieBazy",
         [] {
             auto f = std::make_unique<velmora::TfmTworzenieBazy>();
             f->laBaza->SetCaption("Tworzenie bazy danych /home/urzad/velmora/velmora.fdb");
             f->script("/home/urzad/velmora/SPT/000033.spt", 12, 27);
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TUpdaterDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<udb::TUpdaterDlg>()); }},
        {"TEditMacrosWin",
         [] {
             auto f = std::make_unique<ptr::TEditMacrosWin>();
             f->addValue("Urząd Gminy Żółkiewka\nul. Łąkowa 5", "Adres płatnika");
             f->addValue("125,00", "Kwota opłaty");
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TLogDetailDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<mng::log::TLogDetailDlg>()); }},
        {"T_Progress", [] { return form<vxl::T_Progress>(); }},
        {"T_PrzelewDet",
         [] {
             auto host = std::make_unique<ui::Form>();
             (new vxl::T_PrzelewDet(host.get(), host.get()))->PlaceInto(host.get());
             return host;
         }},
        {"T_ListaPrzFRM",
         [] {
             connectManager();
             return framed<vxl::T_ListaPrzFRM>();
         }},
        {"T_KsiegPrzOBLIGFRM",
         [] {
             connectManager();
             return form<vxl::T_KsiegPrzOBLIGFRM>();
         }},
        {"T_KsiegEPrzOBLIGFRM", [] { return form<vxl::T_KsiegEPrzOBLIGFRM>(); }},
        {"TMenuForm", [] { return form<TMenuForm>(); }},
        {"T_NewsFRA",
         [] {
             auto host = std::make_unique<ui::Form>();
             host->SetClientSize(400, 300);
             new rss::T_NewsFRA(host.get());
             return host;
         }},
        {"TPrintWPTools", [] { return form<prn::TPrintWPTools>(); }},
        {"TwpSymbol", [] { return form<prn::TwpSymbol>(); }},
        {"TwpParPkt", [] { return form<prn::TwpParPkt>(); }},
        {"TwpTable", [] { return form<prn::TwpTable>(); }},
        {"TwpParObr", [] { return form<prn::TwpParObr>(); }},
        {"TwpPageProp", [] { return form<prn::TwpPageProp>(); }},
        {"TfrmNetPrev",
         [] {
             prn::PageList pages;
             pages.Title = "Wykaz opłat";
             prn::PageItem line;
             line.x = 20;
             line.y = 20;
             line.w = 170;
             line.h = 6;
             line.text = "Opłata skarbowa – Łódź, Żółkiewka";
             pages.Pages.resize(2);
             pages.Pages[0].items.push_back(line);
             return std::unique_ptr<ui::Form>(std::make_unique<kyutils::TfrmNetPrev>(pages));
         }},
        {"TSetupTXT", [] { return form<prn::TSetupTXT>(); }},
        {"TPrevTXT",
         [] {
             auto f = std::make_unique<prn::TPrevTXT>();
             f->setText("<B>POKWITOWANIE nr 12/2026</B>\nWpłacający: Łucja Żółkiewska\nKwota: 125,00 zł\n");
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TPrnTXT", [] { return form<prn::TPrnTXT>(); }},
        {"TSplashScreen", [] { return form<TSplashScreen>(); }},
        {"PreviewForm",
         [] {
             prn::PageList pages;
             pages.Pages.push_back(prn::Page{});
             return std::unique_ptr<ui::Form>(std::make_unique<prn::PreviewForm>(pages));
         }},
        {"CalendarForm", [] { return form<prn::CalendarForm>(); }},
        {"FindForm", [] { return form<prn::FindForm>(); }},
        {"ReplaceForm", [] { return form<prn::ReplaceForm>(); }},
        {"PrinterSetupForm", [] { return form<prn::PrinterSetupForm>(); }},
        {"FontForm", [] { return form<ui::FontForm>(); }},
        {"T_WybWlascFRM", [] { return form<T_WybWlascFRM>(); }},
        {"T_ListHip4KWFRM", [] { return form<T_ListHip4KWFRM>(); }},
        {"T_NotesForm", [] { return form<T_NotesForm>(); }},
        {"T_WizardWplForm",
         [] {
             connectManager();
             return form<ksiegowy::T_WizardWplForm>();
         }},
        {"T_OdpUmNalFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_OdpUmNalFRM>();
         }},
        {"T_UOdrNalFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_UOdrNalFRM>();
         }},
        {"T_FKsgOds",
         [] {
             connectManager();
             return form<obgui::T_FKsgOds>();
         }},
        {"T_FKsgOdsR",
         [] {
             connectManager();
             return form<obgui::T_FKsgOdsR>();
         }},
        {"T_UOdrEditFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_UOdrEditFRM>();
         }},
        {"T_DaneOsobyFRA", [] { return framed<ksiegowy::T_DaneOsobyFRA>(); }},
        {"TDANEPDS", [] { return framed<TDANEPDS>(); }},
        {"TDANEIDEN", [] { return framed<TDANEIDEN>(); }},
        {"TDANEIDENWSP", [] { return framed<TDANEIDENWSP>(); }},
        {"TWYKZALTYT",
         [] {
             connectManager();
             return framed<TWYKZALTYT>();
         }},
        {"T_MakePrzFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_MakePrzFRM>();
         }},
        {"T_MakePrzRozFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_MakePrzRozFRM>();
         }},
        {"T_RozNalFRM",
         [] {
             connectManager();
             return form<ksiegowy::T_RozNalFRM>();
         }},
        {"TTytWyk",
         [] {
             connectManager();
             return form<TTytWyk>();
         }},
        {"TTytWykSzcz",
         [] {
             connectManager();
             return form<TTytWykSzcz>();
         }},
        {"T_RozNal2FRM",
         [] {
             connectManager();
             return form<ksiegowy::T_RozNal2FRM>();
         }},
        {"T_FRozKsgWpl1",
         [] {
             connectManager();
             return form<ksiegowy::T_FRozKsgWpl1>();
         }},
        {"T_EdycjaKWFRM",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<T_EdycjaKWFRM>(true));
         }},
        {"T_WybKontaKFRM",
         [] {
             connectManager();
             return form<T_WybKontaKFRM>();
         }},
        {"T_FBASE", [] { return form<T_FBASE>(); }},
        {"T_FEDITONE", [] { return form<T_FEDITONE>(); }},
        {"T_FEDITEXT", [] { return form<T_FEDITEXT>(); }},
        {"T_FGRID", [] { return form<T_FGRID>(); }},
        {"T_FEDITMULTI", [] { return form<T_FEDITMULTI>(); }},
        {"T_FBazowa", [] { return form<T_FBazowa>(); }},
        {"T_FBazOK", [] { return form<T_FBazOK>(); }},
        {"TFDBStruct", [] { return form<TFDBStruct>(); }},
        {"TFNM_SlKateg", [] { return std::unique_ptr<ui::Form>(std::make_unique<TFNM_SlKateg>(categoryModule())); }},
        {"TFNM_SKEdit", [] { return std::unique_ptr<ui::Form>(std::make_unique<TFNM_SKEdit>(categoryModule())); }},
        {"T_NowaVmFRM", [] { return form<T_NowaVmFRM>(); }},
        {"T_ImportWycFRM", [] { return form<T_ImportWycFRM>(); }},
        {"T_ImportZKasyFRM",
         [] {
             connectManager();
             return form<T_ImportZKasyFRM>();
         }},
        {"TmsgGetNumOplat", [] { return form<TmsgGetNumOplat>(); }},
        {"T_SlownikVmFRM", [] { return form<T_SlownikVmFRM>(); }},
        {"T_EdycjaSlowVmFRM", [] { return form<T_EdycjaSlowVmFRM>(); }},
        {"T_VK_DBInfo", [] { return form<T_VK_DBInfo>(); }},
        {"TOpcjeWydrukow", [] { return form<TOpcjeWydrukow>(); }},
        {"TWykazDlaPlatnika", [] { return form<TWykazDlaPlatnika>(); }},
        {"TWykazKontrah", [] { return form<TWykazKontrah>(); }},
        {"T_fmBaseZest", [] { return form<T_fmBaseZest>(); }},
        {"TfmPrzegladanieOplat", [] { return form<TfmPrzegladanieOplat>(); }},
        {"TfmZestWplywow", [] { return form<TfmZestWplywow>(); }},
        {"TStatystyki", [] { return form<TStatystyki>(); }},
        {"T_UstawieniaFRM", [] { return form<T_UstawieniaFRM>(); }},
        {"T_WykazVmFRM", [] { return form<T_WykazVmFRM>(); }},
        {"TfmKontaTL", [] { return budgetPicker<tlfin::TfmKontaTL>(); }},
        {"TfmKlasyfTL", [] { return budgetPicker<tlfin::TfmKlasyfTL>(); }},
        {"TfmZadaniaTL", [] { return budgetPicker<tlfin::TfmZadaniaTL>(); }},
        {"TfmUmowyTL", [] { return budgetPicker<tlfin::TfmUmowyTL>(); }},
        {"TOpisRozliczenia", [] { return form<TOpisRozliczenia>(); }},
        {"T_IB_Backup",
         [] {
             static sql::Database unattached;  // the dialog reads it only when a button runs
             return std::unique_ptr<ui::Form>(std::make_unique<T_IB_Backup>(nullptr, unattached, false, IBBackupConfig{}));
         }},
        {"TDirectorySel", [] { return std::unique_ptr<ui::Form>(std::make_unique<TDirectorySel>(nullptr, false, "*.*")); }},
        {"TfmOsWybor", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmOsWybor>(nullptr)); }},
        {"TfmEdOsoby", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmEdOsoby>(nullptr)); }},
        {"TfmKonfigLPT", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmKonfigLPT>(nullptr)); }},
        {"TfmParametry", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmParametry>(nullptr)); }},
        {"TfmPrzelew", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmPrzelew>(nullptr)); }},
        {"TfmStat", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmStat>(nullptr)); }},
        {"TfmSlwTytulem", [] { return std::unique_ptr<ui::Form>(std::make_unique<przelewy::TfmSlwTytulem>(nullptr)); }},
        {"TWykazRozliczenia",
         [] {
             registerConnection();
             return form<TWykazRozliczenia>();
         }},
        {"T_WybDodOpcFRM",
         [] {
             registerConnection();
             return form<T_WybDodOpcFRM>();
         }},
        {"TLogInfoDlg",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<mng::log::TLogInfoDlg>(nullptr));
         }},
        {"TLogInfoDlg (administration)",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<mng::log::TLogInfoDlg>(nullptr, mng::SysID(1)));
         }},
        {"MessageDlg",
         [] {
             return std::unique_ptr<ui::Form>(std::make_unique<ui::MessageDlg>(
                 "Czy usunąć zapis?", "Pytanie", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION));
         }},
        {"TMessageButtonsOK", [] { return framed<mng::TMessageButtonsOK>(); }},
        {"TMessageButtonsYesNo", [] { return framed<mng::TMessageButtonsYesNo>(); }},
        {"TMessageButtonsYesNoCancel", [] { return framed<mng::TMessageButtonsYesNoCancel>(); }},
        {"TExcDetailsDef", [] { return framed<mng::TExcDetailsDef>(); }},
        {"TKALKULATOR", [] { return std::unique_ptr<ui::Form>(std::make_unique<kyutils::TKALKULATOR>()); }},
        {"TfmOpenDir", [] { return std::unique_ptr<ui::Form>(std::make_unique<kyutils::TfmOpenDir>()); }},
        {"TFSQLraps",
         [] {
             auto f = std::make_unique<sqr::TFSQLraps>();
             f->frmParams->load({"ROK=2011", "MIESIAC=3"}, nullptr);
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TSQREdytor",
         [] {
             auto f = std::make_unique<sqr::TSQREdytor>();
             f->addMacroRow("@DATA#", "Bieżąca data.");
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TfmEditParamsGrid", [] { return form<sqr::TfmEditParamsGrid>(); }},
        {"TfmEditParamsMem", [] { return form<sqr::TfmEditParamsMem>(); }},
        {"TfmSQRParamGetDate", [] { return std::unique_ptr<ui::Form>(std::make_unique<sqr::TfmSQRParamGetDate>(nullptr)); }},
        {"TfmSQRParamGetGrid",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<sqr::TfmSQRParamGetGrid>(nullptr));
         }},
        {"TfmSQRParamGetCheckList",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<sqr::TfmSQRParamGetCheckList>(nullptr)); }},
        {"T_FWbKonta",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<obgui::T_FWbKonta>(nullptr));
         }},
        {"TFKsieguj",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<obgui::TFKsieguj>(nullptr));
         }},
        {"T_WyborKontaFR", [] { return framed<obgui::T_WyborKontaFR>(); }},
        {"T_CheckUpForm",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<T_CheckUpForm>());
         }},
        {"T_FEdUpom",
         [] {
             connectManager();
             static TDM_INTF* dm = createDataModule();  // kept to the end of the program
             return std::unique_ptr<ui::Form>(std::make_unique<T_FEdUpom>(*dm));
         }},
        {"T_EdTytForm", [] { return form<T_EdTytForm>(); }},
        {"T_FRozKsg",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<T_FRozKsg>());
         }},
        {"T_FRozKsgZob",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<T_FRozKsgZob>());
         }},
        {"T_FEdKsg",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<obgui::T_FEdKsg>());
         }},
        {"T_FPrintPokw",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<T_FPrintPokw>());
         }},
        {"TOkresMngFr", [] { return std::unique_ptr<ui::Form>(std::make_unique<obmng::TOkresMngFr>()); }},
        {"T_SlZobFRM", [] { return std::unique_ptr<ui::Form>(std::make_unique<obgui::T_SlZobFRM>()); }},
        {"T_KsiegWyciagFRM",
         [] {
             static const vxl::Wyciag wyciag;
             return std::unique_ptr<ui::Form>(std::make_unique<vxl::T_KsiegWyciagFRM>(wyciag));
         }},
        {"TSWMFrmQueryBuilderPdm", [] { return framed<PersonSearchFrame>(); }},
        {"TSWMSelectKontoDlg",
         [] {
             connectManager();
             auto dlg = std::make_unique<swm::TSWMSelectKontoDlg>();
             dlg->setQueryBuilder(new PersonSearchFrame(dlg.get()));
             dlg->setListaKont(new AccountListFrame(dlg.get()), true);
             return std::unique_ptr<ui::Form>(std::move(dlg));
         }},
        {"TSWMDisplayKonto", [] { return std::unique_ptr<ui::Form>(std::make_unique<EmptyPreview>()); }},
        {"TSWMFrmQueryBuilderAdrKSG",
         [] {
             auto f = std::make_unique<ui::Form>();
             auto* frame = new swm::TSWMFrmQueryBuilderAdrKSG(f.get(), mng::SysID(8));
             f->SetClientSize(frame->Width(), frame->Height());
             frame->PlaceInto(f.get(), ui::Align::Client);
             return f;
         }},
        {"TSWMFrmQueryBuilderADM", [] { return framed<swm::TSWMFrmQueryBuilderADM>(); }},
        {"TSWMFrmListaKontKSG",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontKSG>();
         }},
        {"TSWMFrmListaKontADM",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontADM>();
         }},
        {"TSWMFrmIdentInputerKSG",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerKSG>();
         }},
        {"TSWMFrmIdentInputerADM",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerADM>();
         }},
        {"TSWMFrmKontaOsbKSG",
         [] {
             connectManager();
             return framed<swm::TSWMFrmKontaOsbKSG>();
         }},
        {"TSWMFrmKontaOsbADM",
         [] {
             connectManager();
             return framed<swm::TSWMFrmKontaOsbADM>();
         }},
        {"TSWMFrmIdentInputer", [] { return framed<EmptyIdentInput>(); }},
        {"TSWMFrmNavigator", [] { return framed<swm::TSWMFrmNavigator>(); }},
        {"TSWMFrmGrid",
         [] {
             connectManager();
             return framed<swm::TSWMFrmGrid>();
         }},
        {"TSWMFrmListaRat",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaRat>();
         }},
        {"TSWMFrmListaPlat",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaPlat>();
         }},
        {"TSWMFrmListaFaktur",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaFaktur>();
         }},
        {"TSWMFrmIdentInputerFull", [] { return framed<swm::TSWMFrmIdentInputerFull>(); }},
        {"TSWMFrmIdentInputerCF",
         [] {
             connectManager();
             // The local fees' settings table belongs to that system: made here for the ranges.
             static bool made = false;
             if (!made)
             {
                 made = true;
                 mng::QueryDB q;
                 q.execSQL("create table CF_KONFIG (PAR varchar(40) not null primary key, WART varchar(40))");
             }
             return framed<swm::TSWMFrmIdentInputerCF>();
         }},
        {"TSWMDisplayKontoCF",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoCF>());
         }},
        {"TSWMDisplayKontoTX",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoTX>());
         }},
        {"TSWMDisplayKontoVH",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoVH>());
         }},
        {"TSWMFrmIdentInputerTX",
         [] {
             connectManager();
             return framedFor<swm::TSWMFrmIdentInputerTX>(false);
         }},
        {"TSWMFrmIdentInputerVH",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerVH>();
         }},
        {"TSWMFrmListaKont",
         [] {
             connectManager();
             return framed<AccountListFrame>();
         }},
        {"TSWMFrmIdentInputerLE",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerLE>();
         }},
        {"TSWMFrmIdentInputerPU",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerPU>();
         }},
        {"TSWMFrmIdentInputerAQ",
         [] {
             connectManager();
             return framed<swm::TSWMFrmIdentInputerAQ>();
         }},
        {"TSWMDisplayKontoAQ", [] { return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoAQ>()); }},
        {"TSWMDisplayKontoLE",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoLE>());
         }},
        {"TSWMDisplayKontoPU",
         [] {
             connectManager();
             return std::unique_ptr<ui::Form>(std::make_unique<swm::TSWMDisplayKontoPU>());
         }},
        {"TSWMFrmQueryBuilderAdrLE", [] { return framed<swm::TSWMFrmQueryBuilderAdrLE>(); }},
        {"TSWMFrmQueryBuilderFktLE", [] { return framed<swm::TSWMFrmQueryBuilderFktLE>(); }},
        {"TSWMFrmQueryBuilderDzkLE", [] { return framed<swm::TSWMFrmQueryBuilderDzkLE>(); }},
        {"TSWMFrmQueryBuilderPdmLE", [] { return framed<swm::TSWMFrmQueryBuilderPdmLE>(); }},
        {"TSWMFrmQueryBuilderPdmPU", [] { return framed<swm::TSWMFrmQueryBuilderPdmPU>(); }},
        {"TSWMFrmQueryBuilderAdrPU", [] { return framed<swm::TSWMFrmQueryBuilderAdrPU>(); }},
        {"TSWMFrmQueryBuilderFktPU", [] { return framed<swm::TSWMFrmQueryBuilderFktPU>(); }},
        {"TSWMFrmQueryBuilderDzkPU", [] { return framed<swm::TSWMFrmQueryBuilderDzkPU>(); }},
        {"TSWMFrmQueryBuilderPdmAQ", [] { return framed<swm::TSWMFrmQueryBuilderPdmAQ>(); }},
        {"TSWMFrmQueryBuilderFktAQ", [] { return framed<swm::TSWMFrmQueryBuilderFktAQ>(); }},
        {"TSWMFrmListaKontLE",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontLE>();
         }},
        {"TSWMFrmListaKontFktLE",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontFktLE>();
         }},
        {"TSWMFrmListaKontDzkLE",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontDzkLE>();
         }},
        {"TSWMFrmListaKontPU",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontPU>();
         }},
        {"TSWMFrmListaKontFktPU",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontFktPU>();
         }},
        {"TSWMFrmListaKontDzkPU",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontDzkPU>();
         }},
        {"TSWMFrmListaKontAQ",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontAQ>();
         }},
        {"TSWMFrmListaKontFktAQ",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontFktAQ>();
         }},
        {"TSWMFrmListaKontCF",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontCF>();
         }},
        {"TSWMFrmListaKontTX",
         [] {
             connectManager();
             return framedFor<swm::TSWMFrmListaKontTX>(mng::SysID(4096));
         }},
        {"TSWMFrmListaKontPnmTX",
         [] {
             connectManager();
             return framedFor<swm::TSWMFrmListaKontPnmTX>(mng::SysID(32));
         }},
        {"TSWMFrmQueryBuilderAdrTX", [] { return framedFor<swm::TSWMFrmQueryBuilderAdrTX>(mng::SysID(4096)); }},
        {"TSWMFrmQueryBuilderPnmTX", [] { return framedFor<swm::TSWMFrmQueryBuilderPnmTX>(mng::SysID(4096)); }},
        {"TSWMFrmQueryBuilderRejVH", [] { return framed<swm::TSWMFrmQueryBuilderRejVH>(); }},
        {"TSWMFrmListaKontVH",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontVH>();
         }},
        {"TSWMFrmListaKontRejVH",
         [] {
             connectManager();
             return framed<swm::TSWMFrmListaKontRejVH>();
         }},
        {"TBaseForm", [] { return std::unique_ptr<ui::Form>(std::make_unique<TBaseForm>()); }},
        {"TStopyProcDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<kalk::TStopyProcDlg>()); }},
        {"TKalkOdsetekFrm", [] { return framed<kalk::TKalkOdsetekFrm>(); }},
        {"TKalkOdsetekExt", [] { return framed<kalk::TKalkOdsetekExt>(); }},
        {"TfmKalkOdsetekProsty",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<kalk::TfmKalkOdsetekProsty>()); }},
        {"TKalkOdsetekPelny", [] { return std::unique_ptr<ui::Form>(std::make_unique<kalk::TKalkOdsetekPelny>()); }},
        {"T_WydrSerFRM", [] { return std::unique_ptr<ui::Form>(std::make_unique<obgui::T_WydrSerFRM>(nullptr)); }},
        {"TfmColumner",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<kyutils::TfmColumner>(nullptr, nullptr)); }},
        {"ChildForm", [] { return std::unique_ptr<ui::Form>(std::make_unique<demo::ChildForm>(nullptr)); }},
        {"DemoForm",
         [] {
             static auto fees = makeFees(100);
             static auto kinds = makeKinds();
             return std::unique_ptr<ui::Form>(std::make_unique<demo::DemoForm>(*fees, *kinds));
         }},
        {"TNMGridSelect",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMGridSelect>(nullptr, registerConnection())); }},
        {"TNMGridModify",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMGridModify>(nullptr, registerConnection())); }},
        {"TNMSelectDlg",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMSelectDlg>(nullptr, registerConnection())); }},
        {"TNMAppendDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMAppendDlg>(nullptr)); }},
        {"TNMFrameFizSimple", [] { return framed<nms::TNMFrameFizSimple>(); }},
        {"TNMFrameFizExtend", [] { return framed<nms::TNMFrameFizExtend>(); }},
        {"TNMFrameAdres", [] { return framed<nms::TNMFrameAdres>(); }},
        {"TNMFramePrwSimple", [] { return framed<nms::TNMFramePrwSimple>(); }},
        {"TNMFramePrwExtend", [] { return framed<nms::TNMFramePrwExtend>(); }},
        {"TNMFrameMlzSimple", [] { return framed<nms::TNMFrameMlzSimple>(); }},
        {"TNMFrameMlzExtend", [] { return framed<nms::TNMFrameMlzExtend>(); }},
        {"TNMFramePodmiotFiz", [] { return framed<nms::TNMFramePodmiotFiz>(); }},
        {"TNMFramePodmiotPrw", [] { return framed<nms::TNMFramePodmiotPrw>(); }},
        {"TNMFramePodmiotMlz", [] { return framed<nms::TNMFramePodmiotMlz>(); }},
        {"TNMFramePodmiotGlw", [] { return framed<nms::TNMFramePodmiotGlw>(); }},
        {"TfmOsobaEdit",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TfmOsobaEdit>(nullptr, registerConnection())); }},
        {"TNMChangesInfo",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMChangesInfo>(nullptr, registerConnection())); }},
        {"T_MainFRM", [] { return std::unique_ptr<ui::Form>(std::make_unique<T_MainFRM>(nullptr)); }},
        {"TNMSelectSimilarDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMSelectSimilarDlg>(nullptr)); }},
        {"TNMPodmiotInfoDlg", [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMPodmiotInfoDlg>(nullptr)); }},
        {"TNMFramePodmiotAdr", [] { return framed<nms::TNMFramePodmiotAdr>(); }},
        {"TNMUrzedySkarbSelDlg",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMUrzedySkarbSelDlg>(nullptr)); }},
        {"TNMParametersSMS", [] { return notificationDialog(); }},
        {"TfmKontrahTL",
         [] {
             auto f = std::make_unique<tlfin::TfmKontrahTL>(nullptr, budgetConnection());
             f->search();
             return std::unique_ptr<ui::Form>(std::move(f));
         }},
        {"TfmKontrahWeTL",
         [] {
             static mng::StreamDB rows(budgetConnection()->createQuery());
             rows.openSQL("SELECT * FROM B_KONTRA WHERE NR_KONTRAH = 1");
             return std::unique_ptr<ui::Form>(std::make_unique<tlfin::TfmKontrahWeTL>(nullptr, budgetConnection(), rows));
         }},
        {"TFKwotyWeTL", [] { return std::unique_ptr<ui::Form>(std::make_unique<tlfin::TFKwotyWeTL>()); }},
        {"TfmKsiegaWeTL", [] { return std::unique_ptr<ui::Form>(std::make_unique<tlfin::TfmKsiegaWeTL>()); }},
        {"TNMChangeOwner",
         [] { return std::unique_ptr<ui::Form>(std::make_unique<nms::TNMChangeOwner>(nullptr, registerConnection())); }},
    };
    return all;
}

}  // namespace

TEST(FormDescriptions, EveryFormLoadsFromItsDescriptionWithMatchingBindings)
{
    const char* shots = std::getenv("VELMORA_FORM_SHOTS");
    std::set<std::string> loaded;
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ui::Form> f;
        try
        {
            f = c.make();
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Frames placed on the form carry descriptions of their own.
        collectDescriptions(*f, loaded);
        if (shots)
        {
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(f->RenderToPng((std::filesystem::path(shots) / (std::string(c.name) + ".png")).string()));
        }
    }
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised())
        m.done();
    // A description that no class above loads is either new and untested or dead.
    for (const char* const* n = kAllForms; *n; ++n)
    {
        EXPECT_TRUE(ui::FormLibrary::find(*n)) << *n << ": its class does not load it";
        EXPECT_TRUE(loaded.count(*n)) << *n << ": no case of this test creates its form";
    }
}

namespace {
const Case& caseNamed(const std::string& name)
{
    for (const Case& c : cases())
        if (name == c.name)
            return c;
    throw std::runtime_error("no case " + name);
}
}  // namespace

// Escape closes the windows that close with a button of their own (the error box's
// "Gotowe", the preview's "Koniec", the editor's "Wyjdź", the database information's
// "Zamknij"); Return takes "Utwórz" of a new database from its password fields.
TEST(FormKeys, EscapeClosesByTheCloseButtonAndReturnPressesTheDefaultOne)
{
    {
        TestHook hook;
        for (const char* name : {"TfmError", "PreviewForm", "TPrintWPTools"})
        {
            SCOPED_TRACE(name);
            std::unique_ptr<ui::Form> f = caseNamed(name).make();
            real::show(*f);
            ASSERT_TRUE(f->IsVisibleWindow());
            real::key(*f, Qt::Key_Escape);
            EXPECT_FALSE(f->IsVisibleWindow());
        }
        // The database information is shown modally.
        std::unique_ptr<ui::Form> info = caseNamed("T_VK_DBInfo").make();
        hook.Answer([&](ui::Form& f) {
            real::show(f);
            real::key(f, Qt::Key_Escape);
        });
        EXPECT_NE(info->ShowModal(), ui::mrNone);
        EXPECT_FALSE(info->IsVisibleWindow());
        std::unique_ptr<ui::Form> f = caseNamed("TfmNowaBaza").make();
        auto& nowa = dynamic_cast<velmora::TfmNowaBaza&>(*f);
        hook.Answer([&](ui::Form&) {
            real::show(nowa);
            real::type(nowa, "Tajne1");
            real::tab(nowa);
            real::type(nowa, "Tajne1");
            real::key(nowa, Qt::Key_Return);
        });
        EXPECT_EQ(nowa.ShowModal(), ui::mrOk);
        EXPECT_EQ(nowa.password(), "Tajne1");
    }
    mng::Manager& m = mng::Manager::getInstance();
    while (m.isInitialised())
        m.done();
}
