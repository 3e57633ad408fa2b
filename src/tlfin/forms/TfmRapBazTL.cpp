#include "tlfin/forms/TfmRapBazTL.h"

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/User.h"
#include "print/PageList.h"
#include "print/Report.h"
#include "printing/TfrmNetPrev.h"
#include "utils/kyutils/TMyIni.h"

namespace tlfin {

namespace {

std::string tlVersion() {
    try {
        mng::Manager& m = mng::Manager::getInstance();
        if (mng::SystemInfo* info = m.getSystemInfo()) return "TL " + info->getVersion();
    } catch (...) {
        // without a running system the version stays out
    }
    return "TL ";
}

std::string tlOwner() {
    try {
        if (mng::SystemInfo* info = mng::Manager::getInstance().getSystemInfo()) return info->getOwner();
    } catch (...) {
    }
    return {};
}

}  // namespace

TfmRapBazTL::TfmRapBazTL(const std::string& name) : report_(std::make_unique<prn::Report>(name)) {
    prn::Report& r = *report_;
    r.PrintIfEmpty = true;
    r.FirstPageHeader = true;
    r.LastPageFooter = true;
    r.Font.Name = "Arial";
    r.Font.Size = 9;
    r.BeforePrint = [this](prn::Report&, bool&) {
        fillLabels();
        beforePrint();
    };
    const double w = pageWidth();

    qbTytul = &r.AddBand(prn::BandType::rbTitle, "qbTytul", 24);
    rlSystem = &qbTytul->AddLabel("rlSystem", 0, 1, 60, "<nazwa systemu>");
    rlSystem->Font.Size = 8;
    rlNazwaRaportu = &qbTytul->AddLabel("rlNazwaRaportu", 30, 6, w - 60, "Nazwa Raportu");
    rlNazwaRaportu->Alignment = ui::Alignment::Center;
    rlNazwaRaportu->Font.Size = 12;
    rlNazwaRaportu->Font.Bold = true;
    rlParametry = &qbTytul->AddLabel("rlParametry", 30, 12, w - 60, "Parametry Raportu");
    rlParametry->Alignment = ui::Alignment::Center;
    rlUzytkownik = &qbTytul->AddLabel("rlUzytkownik", 0, 18, w / 2, "Nazwa operatora/użytkownika");
    rlUzytkownik->Font.Size = 8;
    qrlbNazwaJednostki = &qbTytul->AddLabel("qrlbNazwaJednostki", w / 2, 18, w / 2, "qrlbNazwaJednostki");
    qrlbNazwaJednostki->Alignment = ui::Alignment::Right;

    qbNaglowek = &r.AddBand(prn::BandType::rbColumnHeader, "qbNaglowek", 6);
    qbDetail = &r.AddBand(prn::BandType::rbDetail, "qbDetail", 6);
    qbPodsumowanie = &r.AddBand(prn::BandType::rbSummary, "qbPodsumowanie", 4);
    chbEND = &r.AddBand(prn::BandType::rbChild, "chbEND", 12);
    qbPodsumowanie->ChildBand = chbEND;
    lbEND = &chbEND->AddLabel("lbEND", 0, 1, w, "Koniec wydruku");
    lbEND->Alignment = ui::Alignment::Center;
    lbSporz = &chbEND->AddLabel("lbSporz", 0, 6, w, "Sporządził:");

    qbStopkaStrony = &r.AddBand(prn::BandType::rbPageFooter, "qbStopkaStrony", 6);
    qbStopkaStrony->Frame.DrawTop = true;
    const double h = qbStopkaStrony->Height - 1;
    rlStrona = &qbStopkaStrony->AddSysData("rlStrona", w - 40, 1, 40, prn::SysDataKind::qrsPageNumber);
    rlStrona->Caption = "Strona ";
    rlStrona->Alignment = ui::Alignment::Right;
    rlData = &qbStopkaStrony->AddSysData("rlData", 0, 1, 50, prn::SysDataKind::qrsDateTime);
    rlData->Caption = "";
    rlSys_Jedn = &qbStopkaStrony->AddLabel("rlSys_Jedn", 60, 1, w - 110, "Strona");
    rlSys_Jedn->Alignment = ui::Alignment::Center;
    for (prn::ReportControl* c : {rlStrona, rlData, rlSys_Jedn}) c->Height = h;

    kyutils::TMyIni ini;
    const int margin = ini.readInteger("DRUK", "LewyMargin", 0);
    if (margin > 0) r.Page.LeftMargin = margin;
}

TfmRapBazTL::~TfmRapBazTL() = default;

double TfmRapBazTL::pageWidth() const {
    return report_->Page.pageWidth() - report_->Page.LeftMargin - report_->Page.RightMargin;
}

std::string TfmRapBazTL::preparedBy() {
    mng::Manager& m = mng::Manager::getInstance();
    if (!m.isUserLogged()) return {};
    const mng::User user = m.getUser();
    const std::string description = core::Trim(user.getDescription());
    return description.empty() ? user.getName() : user.getDescription();
}

void TfmRapBazTL::fillLabels() {
    rlSystem->Caption = tlVersion();
    rlUzytkownik->Caption = tlOwner();
    qrlbNazwaJednostki->Caption = "";
    rlSys_Jedn->Caption = tlVersion();
    std::string who;
    try {
        who = preparedBy();
    } catch (...) {
    }
    lbSporz->Caption = "Sporządził/a: " + who;
    report_->ReportTitle = rlNazwaRaportu->Caption;
}

const prn::PageList& TfmRapBazTL::prepare() {
    prn::applyDuplexSetting(*report_);
    const prn::PageList& pages = report_->Prepare();
    afterPrint();
    return pages;
}

void TfmRapBazTL::preview() {
    prn::applyDuplexSetting(*report_);
    struct After {
        TfmRapBazTL& r;
        ~After() { r.afterPrint(); }
    } after{*this};
    report_->Preview();
}

void TfmRapBazTL::print() {
    prn::applyDuplexSetting(*report_);
    struct After {
        TfmRapBazTL& r;
        ~After() { r.afterPrint(); }
    } after{*this};
    report_->Print();
}

}  // namespace tlfin
