#include "transfer/T_MainFRM.h"

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/updater/DatabaseUpdater.h"
#include "NOMARIS/LoaderNM.h"
#include "manager/db/TransactionDB.h"
#include "transfer/SaverNM.h"
#include "transfer/SimilarPdm.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/StatusBar.h"

VELMORA_FORM(T_MainFRM);

namespace {

const char* const kSource = "transfer\\T_MainFRM";
constexpr int kDbExpress = 1;

[[noreturn]] void stop(const std::string& title, const std::string& details, int line) {
    throw mng::VKEDefault(title, details, kSource, "T_MainFRM::FormShow", line);
}

}  // namespace

T_MainFRM::T_MainFRM(ui::Component* owner) : ui::Form(owner) {
    source_ = std::make_unique<mng::ConnectionMan>(kDbExpress);
    stream_ = std::make_unique<mng::StreamDB>(source_->createQuery());
    ui::FormBinder b;
    b.member(DBGrid1, "DBGrid1")
        .member(Button1, "Button1")
        .member(Button2, "Button2")
        .member(Button3, "Button3")
        .member(Button4, "Button4")
        .member(m_PG, "m_PG")
        .source("m_DS", &m_DS)
        .handler("FormShow", this, &T_MainFRM::FormShow)
        .handler("Button1Click", this, &T_MainFRM::Button1Click)
        .handler("Button2Click", this, &T_MainFRM::Button2Click)
        .handler("Button3Click", this, &T_MainFRM::Button3Click)
        .handler("Button4Click", this, &T_MainFRM::Button4Click);
    ui::LoadForm(*this, velmora_forms::T_MainFRM, b);
}

T_MainFRM::~T_MainFRM() {
    m_DS.SetDataSet(nullptr);
    saver_.reset();
    loader_.reset();
    similar_.reset();
    mapInsert_.reset();
    stepTx_.reset();
    sourceTx_.reset();
    stream_.reset();
    source_.reset();
}

void T_MainFRM::FormShow(ui::Component*) {
    if (started_) return;
    try {
        started_ = startUp();
    } catch (...) {
        started_ = false;
        mng::Manager::getInstance().handleException(true);
    }
}

bool T_MainFRM::startUp() {
    mng::Manager& manager = mng::Manager::getInstance();
    manager.init(mng::SysID(kSystemId), kDbExpress, "");
    manager.useFrameworkDialogs();
    manager.loadConfiguration(kConfigFile);
    const mng::Configuration config = manager.getConfiguration();
    const auto app = config.getApplications().find(mng::SysID(kSystemId));
    if (app == config.getApplications().end())
        stop("Brak aplikacji o identyfikatorze 512",
             std::string("Plik konfiguracyjny '") + kConfigFile + "' nie opisuje aplikacji o identyfikatorze 512.",
             __LINE__);
    if (app->getLinks().count() < 2)
        stop("Za mało łączy do baz danych",
             std::string("Aplikacja 512 w pliku '") + kConfigFile +
                 "' musi mieć dwa łącza: pierwsze do bazy źródłowej (Velmora), drugie do bazy docelowej (KMT).",
             __LINE__);
    const mng::ConnectionInfo sourceInfo = app->getLinks().at(0).getConnectionInfo();
    const mng::ConnectionInfo targetInfo = app->getLinks().at(1).getConnectionInfo();
    int threshold = nms::SimilarPdm::kDefaultThreshold;
    const std::string param = core::Trim(app->getParameters().valueOf(kThresholdParam));
    if (!param.empty()) {
        try {
            threshold = std::stoi(param);
        } catch (...) {
        }
    }

    source_->connectTo(sourceInfo);
    mng::ManagerDB& db = mng::ManagerDB::instance();
    db.setConnectionInfo(targetInfo);
    db.connect();
    target_ = db.getConnectionMan();

    stream_->close();
    stream_->attachDataSource(m_DS);
    stream_->openSQL("select ID_OSOBY, ID_ADRESU from nm_main m, nm_adres a where a.ID_OSOBY = m.ID_OSOBY", -1);

    registerSystem();
    if (!runUpdateScript()) return false;

    // Made after the script: its run reconnects the target.
    sourceTx_ = source_->createTransaction();
    loader_ = std::make_unique<nms::LoaderNM>(*source_, sourceTx_.get(), true);
    stepTx_ = target_->createTransaction();
    similar_ = std::make_unique<nms::SimilarPdm>(target_, -1, stepTx_.get());
    similar_->setThreshold(threshold);
    saver_ = std::make_unique<nms::SaverNM>(*target_, stepTx_.get());
    mapInsert_ = stepTx_->newQuery();
    mapInsert_->setSQL(
        "INSERT INTO NM_MAIN_PRZENIES VALUES (:OLD_ID_OSOBY,:OLD_ID_ADRESU,:NEW_ID_OSOBY,:NEW_ID_ADRESU)");
    return true;
}

void T_MainFRM::registerSystem() {
    auto q = target_->createQuery();
    q->setSQL("SELECT * FROM VK_REJESTR WHERE ID_SYSTEMU = 512");
    q->open();
    const bool missing = q->isEmpty();
    q->close();
    if (missing) {
        auto ins = target_->createQuery();
        ins->execSQL(
            "INSERT INTO VK_REJESTR(ID_SYSTEMU,NAZWA,OPIS,ROK,DBVERSION) VALUES(512,'VELMORA','Velmora',2010,'100519')");
    }
}

bool T_MainFRM::runUpdateScript() {
    udb::DatabaseUpdater updater(mng::SysID(), "");
    return updater.runNamedScript(kScriptFile);
}

bool T_MainFRM::canRunStep() {
    if (busy_) return false;
    if (!started_) {
        mng::showWarning(
            "Przenoszenie danych nie jest możliwe: uruchomienie programu nie zakończyło się poprawnie "
            "(plik konfiguracyjny, połączenia z bazami danych lub skrypt aktualizacji).",
            "Uwaga");
        return false;
    }
    return true;
}

void T_MainFRM::Button4Click(ui::Component*) { Close(); }

