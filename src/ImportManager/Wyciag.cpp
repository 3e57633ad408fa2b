#include "Wyciag.h"

namespace vxl {

Przelew::Przelew() {
    dets_.reserve(4);
    for (int sys : {kSysNone, kSysBudget, kSysOblig, kSysVelmora}) dets_.emplace_back(sys, 'T');
}

Currency Przelew::getKwota() const {
    Currency sum;
    for (const PrzelewDet& d : dets_) sum += d.getKwota();
    return sum;
}

void Przelew::addDet(const PrzelewDet& det) {
    for (PrzelewDet& d : dets_) {
        if (d.getIdSystemu() != det.getIdSystemu()) continue;
        d.setId(det.getId());
        d.setKwota(d.getKwota() + det.getKwota());
        d.setKwotaZaks(det.getKwotaZaks());
        d.setStatus(det.getStatus());
    }
}

void Przelew::clearDets() {
    for (PrzelewDet& d : dets_) {
        d.setId(-1);
        d.setKwota(Currency());
        d.setKwotaZaks(Currency());
        d.setStatus({});
        d.setChecked('T');
    }
}

const char* const kInsertWyciag =
    "INSERT INTO VXL_WYCIAG (ID_WYCIAG, DATAGODZ, ARCHIVED, PATCH, BANK, NAZWA_WYC, ID_DOK, TYP_DOK, DATA, TYP) "
    "VALUES (:ID_WYCIAG, :DATAGODZ, :ARCHIVED, :PATCH, :BANK, :NAZWA_WYC, :ID_DOK, :TYP_DOK, :DATA, :TYP)";

const char* const kInsertPrzelew =
    "INSERT INTO VXL_PRZELEW (ID_PRZELEW, ID_WYCIAG, POCZKOM, NWK, NRWYCMC, SALDOPOCZ, SALDOPOCZDATA, DATAWAL, "
    "DATAKSIEG, ZNACOBC, KODKSIEG, REFK, REFB, OPISKSIEG, TYTULEM, NRBKONTR, NRKKONTR, SALDOKONC, SALDOKONCDATA, "
    "NAZWAADRESKONTR, DEKRET, KSIEG, OPERATOR) "
    "VALUES (:ID_PRZELEW, :ID_WYCIAG, :POCZKOM, :NWK, :NRWYCMC, :SALDOPOCZ, :SALDOPOCZDATA, :DATAWAL, "
    ":DATAKSIEG, :ZNACOBC, :KODKSIEG, :REFK, :REFB, :OPISKSIEG, :TYTULEM, :NRBKONTR, :NRKKONTR, :SALDOKONC, "
    ":SALDOKONCDATA, :NAZWAADRESKONTR, :DEKRET, :KSIEG, :OPERATOR)";

const char* const kInsertPrzelewDet =
    "INSERT INTO VXL_PRZELEWDET (ID_PRZELEWDET, ID_PRZELEW, KWOTA, KWOTAZAKS, STATUS, ID_SYSTEMU, CHECKED) "
    "VALUES (:ID_PRZELEWDET, :ID_PRZELEW, :KWOTA, :KWOTAZAKS, :STATUS, :ID_SYSTEMU, :CHECKED)";

}  // namespace vxl
