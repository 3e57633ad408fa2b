/*
 * Books a statement line into the ledger of a given system. KsiegMngFact makes a manager on
 * request and keeps it until zwolnij; its ksieguj checks the right, prepares the posting, and in
 * the two ledgers that book reports through wynik.zapisano whether something was written. Register
 * links are then stored by zapiszLinkPrzelewu. The liabilities manager collects them from the
 * shared LinkBufor, while the budget manager gets its single link from the saved register
 * document.
 */
#include "KsiegManager/KsiegMng.h"

#include "ImportManager/Ob2Vxl.h"
#include "ImportManager/Wyciag.h"
#include "ImportManager/forms/T_PrzelewDet.h"
#include "KsiegManager/KsiegPrzOBLIGCtrl.h"
#include "KsiegManager/KwotaLinii.h"
#include "core/Convert.h"
#include "data/Params.h"
#include "obgui/GUI/KsgFrm.h"
#include "konta/TIdK.h"
#include "konta/TKsiegowanie.h"
#include "manager/Manager.h"
#include "manager/db/CounterDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"
#include "manager/formatki/TMessageDlg.h"
#include "rdk/KsgBud.h"
#include "rdk/Master.h"
#include "tlfin/TLMng.h"
#include "utils/kyutils/TMyIni.h"

namespace vxl {

namespace {

// When the right is missing the operator is told here, and the manager returns with wynik
// untouched.
bool ksiegMngUprawnienie(const char* kod, const char* system) {
    if (mng::Manager::getInstance().hasRight(kod)) return true;
    mng::showInfo(std::string("Brak uprawnień do księgowania w ") + system + "!\n", mng::kCaptionWarning);
    return false;
}

}  // namespace

// The insert query must already hold the link statement. The number is confirmed before the row is
// written, so a failed insert leaves a gap in the numbering, not a number that could be used
// twice.
void zapiszLinkPrzelewu(mng::CounterDB& licznik, mng::QueryDB& insert, int idPrzelewDet, const rdk::RLink& link) {
    mng::CounterPair para("Mr");
    const int id = licznik.getValue(para);
    licznik.applyValue("Mr", id);
    insert.prepare();
    insert.paramByName("ID_PRZELEW2RDK").SetAsInteger(id);
    insert.paramByName("ID_PRZELEWDET").SetAsInteger(idPrzelewDet);
    insert.paramByName("ID_LINK").SetAsInteger(link.getIdLink());
    insert.paramByName("ID_LINK1").SetAsInteger(link.getIdLink1());
    insert.paramByName("ID_LINK2").SetAsInteger(link.getIdLink2());
    insert.paramByName("ROK").SetAsInteger(link.getRok());
    insert.execute();
}

// ---- the liabilities ledger

const char* const KsiegOBLIG::kSqlPrzelewy =
    "SELECT p.*,d.*,k.*                    FROM OB_PRZELEWY p, OB_PRZELEWYDET d, OB_KSIEG k                    "
    "WHERE p.ID_PRZELEWY=d.ID_PRZELEWY AND d.ID_KSG=k.ID_KSG                    AND d.ROK=k.ROK AND "
    "d.ID_SYSTEMU=k.ID_SYSTEMU AND p.ID_PRZELEWY=:ID_PRZELEWY";

KsiegOBLIG::KsiegOBLIG()
    : okno_(std::make_unique<ksg::KsgFrm>()),
      detale_(std::make_unique<T_PrzelewDet>()),
      link_(std::make_unique<mng::QueryDB>()),
      przelewy_(std::make_unique<mng::QueryDB>()),
      licznik_(std::make_unique<mng::CounterDB>(mng::SysID(kSystemLinkow), false)),
      ob2Vxl_(std::make_unique<Ob2Vxl>()),
      ini_(std::make_unique<kyutils::TMyIni>()) {
    // The statements are set once and prepared again at each use, because the manager serves many
    // lines.
    link_->setSQL(KsiegPrzOBLIGCtrl::kSqlLink);
    przelewy_->setSQL(kSqlPrzelewy);
    // The line's details in the posting window's top row, at a size that shows every field.
    okno_->embed(detale_.get());
    detale_->SetWidth(600);
    detale_->SetHeight(230);
    detale_->SetVisible(false);
}

KsiegOBLIG::~KsiegOBLIG() {
    // The queries and the details frame go first, and okno_, in which that frame is embedded, goes
    // last.
    link_.reset();
    przelewy_.reset();
    detale_.reset();
    okno_.reset();
}

void KsiegOBLIG::ksieguj(const Przelew& line, core::TDateTime data, KsiegWynik& wynik) {
    if (!ksiegMngUprawnienie("VXLOB", "Obligon")) return;
    konta::TKsiegowanie ksg;
    rdk::LinkBufor& bufor = rdk::LinkBufor::instance();

    // Stands for an undefined account, and stays when the number is unknown or its lookup fails;
    // the booking goes on either way.
    ksg.setIdKW(konta::TIdKW(0, -1));
    try {
        const mng::VirtAccountNum nr = mng::VirtAccountNumDB().loadByNRB(line.getNwk());
        if (nr.isDefined())
            ksg.setIdKW(konta::TIdKW(nr.getID().getSysID().toInt(), nr.getID().getElementID()));
    } catch (...) {
        // An account that cannot be looked up stays undefined.
    }

    // 1 takes the date handed in and 2 takes today. With another value, such as the default 0, the
    // posting keeps the date it was built with.
    const int dataKsg = ini_->readInteger("OBLIG", "DataKsg", 0);
    if (dataKsg == 1)
        ksg.SetDataKsg(data);
    else if (dataKsg == 2)
        ksg.SetDataKsg(core::Date());
    ksg.SetDataWyk(line.getDataWal());
    ksg.setDataRlz(line.getDataKsieg());

    // The buffer is shared by the whole program, so links left by a booking that ended early would
    // otherwise be tied to this line.
    bufor.clear();

    const PrzelewDet* det = detalOblig(line);
    // 0 stands for a line without a liabilities split.
    const int idDet = det ? det->getId() : 0;
    ksg.SetKwota(kwotaLinii(line));
    if (line.getZnacObc() == "C")
        ksg.setTyp('W');
    else if (line.getZnacObc() == "D")
        ksg.setTyp('Z');
    if (ini_->readBool("OBLIG", "Tyt2Note", true)) ksg.SetUwagi(line.getTytulem());

    detale_->show(line);
    detale_->SetVisible(true);
    detale_->BringToFront();

    // A transfer form number is looked for first, so it wins when the title holds an e-transfer
    // number as well. The messages below write the two as NR15VK and N15S. Zero means not found,
    // and with neither number the posting window opens.
    if (const int nrVk = ob2Vxl_->findNrVk(line.getTytulem())) {
        przelewy_->close();
        przelewy_->prepare();
        przelewy_->paramByName("ID_PRZELEWY").SetAsInteger(nrVk);
        przelewy_->open();
        // Only the existence of the transfer form matters here. An unknown number ends the booking
        // with nothing written; it does not fall through to the posting window.
        const bool jest = !przelewy_->isEmpty();
        przelewy_->close();
        if (!jest) {
            mng::showInfo("Brak identyfikatora w bazie o podanym NR" + core::IntToStr(nrVk) + "VK!\n",
                          mng::kCaptionWarning);
            return;
        }
        wynik.zapisano = ob2Vxl_->bookTransferForm(nrVk, line, ksg);
    } else if (const int nrS = ob2Vxl_->findNS(line.getTytulem())) {
        mng::QueryDB q;
        q.setSQL("SELECT ID_PRZELEWU FROM OB_EPRZELEWY WHERE ID_PRZELEWU=:ID_PRZELEWU");
        q.prepare();
        q.paramByName("ID_PRZELEWU").SetAsInteger(nrS);
        q.open();
        const bool jest = !q.isEmpty();
        q.close();
        if (!jest) {
            mng::showInfo("Brak identyfikatora w bazie o podanym N" + core::IntToStr(nrS) + "S!\n",
                          mng::kCaptionWarning);
            return;
        }
        wynik.zapisano = ob2Vxl_->bookETransfer(nrS, line, ksg);
    } else {
        const std::string forma = ini_->readString("OBLIG", "FORMA", "B");
        ksg.setForma(forma);
        // The window takes a single character, so an empty setting becomes a blank.
        okno_->setForma(forma.empty() ? ' ' : forma[0]);
        wynik.zapisano = okno_->show(ksg) > 0;
    }

    // Each link becomes a row of its own, tied to the same split.
    for (const rdk::RLink& l : bufor) zapiszLinkPrzelewu(*licznik_, *link_, idDet, l);
    bufor.clear();
}

// ---- the budget ledger

KsiegBUD::KsiegBUD()
    : tlMng_(std::make_unique<tlfin::TLMng>()),
      licznik_(std::make_unique<mng::CounterDB>(mng::SysID(kSystemLinkow), false)) {}

KsiegBUD::~KsiegBUD() = default;

void KsiegBUD::ksieguj(const Przelew& line, core::TDateTime, KsiegWynik& wynik) {
    if (!ksiegMngUprawnienie("VXLTL", "Tallaro")) return;
    rdk::Detail detail;
    rdk::Master master(rdk::CurrentMaster::instance().get());
    rdk::KsgBud& bud = rdk::KsgBud::instance();
    rdk::RLink link;

    mng::QueryDB q;
    q.setSQL("SELECT w.ID_DOK FROM VXL_WYCIAG w, VXL_PRZELEW p WHERE w.ID_WYCIAG = p.ID_WYCIAG "
             "AND p.ID_PRZELEW = :ID_PRZELEW");
    q.prepare();
    q.paramByName("ID_PRZELEW").SetAsString(core::IntToStr(line.getId()));
    q.open();
    // The register document of the statement that holds this line, or 0 when the line is not
    // stored under a statement.
    const int idDok = q.isEmpty() ? 0 : q.fieldByName("ID_DOK").AsInteger();
    q.close();

    core::Currency kwota;
    int idDet = 0;
    // Sums the budget splits alone: with splits of 100.00 budget, 40.00 liabilities and 25.00
    // budget, kwota becomes 125.00.
    for (const PrzelewDet& det : line) {
        if (det.getIdSystemu() != kSysBudget) continue;
        kwota += det.getKwota();
        idDet = det.getId();
    }
    detail.setIdDok(idDok);
    detail.setOpis(line.getNazwaAdresKontr() + " " + line.getTytulem());
    detail.setKwota(kwota);

    bool zaksiegowano;
    // The simple posting needs both a credit account in wynik and the budget marker in the title.
    // Only this branch sets wynik.zaksiegowano; zapisano is set further down for both.
    if (!wynik.konto.empty() && bud.hasBudgetMarker(line.getTytulem(), true)) {
        detail.setKontoMa(wynik.konto);
        zaksiegowano = bud.bookSimple(detail);
        wynik.zaksiegowano = zaksiegowano;
    } else {
        zaksiegowano = bud.book(detail, -1);
    }
    // Only a posting the budget ledger reports posted reaches the register.
    if (!zaksiegowano) return;
    // Has to come before the link row is stored, because the save fills in link.
    master.save(detail, link);
    wynik.zapisano = true;
    mng::QueryDB insert;
    insert.setSQL(KsiegPrzOBLIGCtrl::kSqlLink);
    zapiszLinkPrzelewu(*licznik_, insert, idDet, link);
}

// ---- the stamp-duty register

void KsiegVELMO::ksieguj(const Przelew&, core::TDateTime, KsiegWynik&) { ksiegMngUprawnienie("VXLVM", "Velmora"); }

// ---- the factory

namespace {

struct KsiegMngMiejsca {
    std::unique_ptr<KsiegOBLIG> oblig;
    std::unique_ptr<KsiegVELMO> velmo;
    std::unique_ptr<KsiegBUD> bud;
    // Empties the places without closing them: a later get makes a new manager.
    void zwolnij() {
        bud.reset();
        velmo.reset();
        oblig.reset();
    }
    ~KsiegMngMiejsca() { zwolnij(); }
};

// Made at first use. Managers still held when the program ends are destroyed with it, so code that
// needs them gone earlier has to call zwolnij itself.
KsiegMngMiejsca& ksiegMngMiejsca() {
    static KsiegMngMiejsca m;
    return m;
}

}  // namespace

// The factory keeps ownership: callers must not delete the manager, nor use the pointer after
// zwolnij.
IKsiegMng* KsiegMngFact::get(int idSystemu) {
    KsiegMngMiejsca& m = ksiegMngMiejsca();
    switch (idSystemu) {
    case kSysOblig:
        if (!m.oblig) m.oblig = std::make_unique<KsiegOBLIG>();
        return m.oblig.get();
    case kSysBudget:
        if (!m.bud) m.bud = std::make_unique<KsiegBUD>();
        return m.bud.get();
    case kSysVelmora:
        if (!m.velmo) m.velmo = std::make_unique<KsiegVELMO>();
        return m.velmo.get();
    default:
        return nullptr;
    }
}

void KsiegMngFact::zwolnij() { ksiegMngMiejsca().zwolnij(); }

}  // namespace vxl
