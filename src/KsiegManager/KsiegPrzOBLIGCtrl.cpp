/*
 * Books one statement line in the liabilities ledger by two routes: commit sends a set of dues
 * through the commit object, and ksiegujRecznie opens the posting window preset from the line.
 * Both work on the posting given to setKsg and read the line given to setPrzelew, so those calls
 * come first; the manual route needs both to be non-null.
 */
#include "KsiegManager/KsiegPrzOBLIGCtrl.h"

#include "ImportManager/Wyciag.h"
#include "ImportManager/forms/T_PrzelewDet.h"
#include "KsiegManager/KsiegMng.h"
#include "KsiegManager/KwotaLinii.h"
#include "KsiegManager/KsiegPrzOBLIGCommit.h"
#include "data/Params.h"
#include "obgui/GUI/KsgFrm.h"
#include "obgui/GUI/T_FWbKonta.h"
#include "konta/TKsiegowanie.h"
#include "manager/db/CounterDB.h"
#include "manager/db/QueryDB.h"
#include "rdk/Master.h"

namespace vxl {

const char* const KsiegPrzOBLIGCtrl::kSqlLink =
    "INSERT INTO VXL_PRZELEW2RDK(ID_PRZELEW2RDK,ID_PRZELEWDET,ID_LINK,ID_LINK1,ID_LINK2,ROK)                   "
    "VALUES(:ID_PRZELEW2RDK,:ID_PRZELEWDET,:ID_LINK,:ID_LINK1,:ID_LINK2,:ROK)";

KsiegPrzOBLIGCtrl::KsiegPrzOBLIGCtrl()
    : commit_(std::make_unique<KsiegPrzOBLIGCommit>()),
      licznik_(std::make_unique<mng::CounterDB>(mng::SysID(kSystemLinkow), false)),
      okno_(std::make_unique<ksg::KsgFrm>()),
      link_(std::make_unique<mng::QueryDB>()),
      detale_(std::make_unique<T_PrzelewDet>()) {
    link_->setSQL(kSqlLink);
    // The window's top row places the details; their least size keeps every field whole.
    okno_->embed(detale_.get());
    detale_->SetWidth(600);
    detale_->SetHeight(230);
    // Another account chosen in the window takes the place of the line's details; the
    // window opening on the posting's own account keeps them.
    okno_->setOnSelect([this](ui::Component*) {
        const obgui::T_FWbKonta& w = okno_->window();
        if (ksg_ && w.currentSystem() == ksg_->getIdKW().getId1() && w.currentAccount() == ksg_->getIdKW().getId2())
            return;
        detale_->SetVisible(false);
    });
}

KsiegPrzOBLIGCtrl::~KsiegPrzOBLIGCtrl() {
    link_.reset();
    detale_.reset();
    commit_.reset();
    okno_.reset();
}

// A null line drops the pointer but leaves both dates as they were. A different booking date has
// to be set after this call, which overwrites it.
void KsiegPrzOBLIGCtrl::setPrzelew(const Przelew* line) {
    przelew_ = line;
    if (line) {
        dataWyk_ = line->getDataWal();
        dataKsg_ = line->getDataKsieg();
    }
}

void KsiegPrzOBLIGCtrl::setIdSystemu(int id) {
    // The id is replaced as a pair, so the other half is carried over: system 8 set on (3, 120)
    // gives (8, 120).
    ksg_->setIdKW(konta::TIdKW(id, ksg_->getIdKW().getId2()));
}

void KsiegPrzOBLIGCtrl::setIdKontaW(int id) {
    ksg_->setIdKW(konta::TIdKW(ksg_->getIdKW().getId1(), id));
}

void KsiegPrzOBLIGCtrl::setRok(int rok) { ksg_->SetRok(rok); }

bool KsiegPrzOBLIGCtrl::commit(data::DataSet& dues) {
    ksg_->setBiezace(biezace_ == "T");
    const PrzelewDet* det = przelew_ ? detalOblig(*przelew_) : nullptr;
    // Set on each call, so the split of a previous line is not kept; 0, for no line or no split of
    // this ledger, books without marking one.
    commit_->setRozbicie(det ? det->getId() : 0);
    return commit_->commit(*ksg_, dues, dataKsg_);
}

int KsiegPrzOBLIGCtrl::ksiegujRecznie() {
    rdk::LinkBufor& bufor = rdk::LinkBufor::instance();
    // The buffer is one shared instance: links left in it before the window opens would be tied to
    // this line below.
    bufor.clear();
    core::Currency kwota;
    int idDet = 0;
    // Splits of 100 and 50 for this ledger preset 150, and the links take the id of the second.
    for (const PrzelewDet& det : *przelew_) {
        if (det.getIdSystemu() != kSysOblig) continue;
        kwota += det.getKwota();
        idDet = det.getId();
    }
    ksg_->SetKwota(kwota);
    if (przelew_->getZnacObc() == "C")
        ksg_->setTyp('W');
    else if (przelew_->getZnacObc() == "D")
        ksg_->setTyp('Z');
    ksg_->SetUwagi(przelew_->getTytulem());
    detale_->show(*przelew_);
    detale_->SetVisible(true);
    okno_->setForma('B');
    const int zapisane = okno_->show(*ksg_);
    for (const rdk::RLink& l : bufor) zapiszLinkPrzelewu(*licznik_, *link_, idDet, l);
    bufor.clear();
    return zapisane;
}

}  // namespace vxl
