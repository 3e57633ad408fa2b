#include "Wyciag.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace vxl {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

void* allocateLines(std::size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, size);
    if (!p) throw std::bad_alloc();
    ::madvise(p, size, MADV_HUGEPAGE);  // advice only: without huge pages it works as before
    return p;
}

void freeLines(void* p, std::size_t bytes) noexcept {
    if (bytes < kHugePage)
        ::operator delete(p);
    else
        std::free(p);
}

Przelew::Przelew()
    : dets_{PrzelewDet(kSysNone, 'T'), PrzelewDet(kSysBudget, 'T'), PrzelewDet(kSysOblig, 'T'),
            PrzelewDet(kSysVelmora, 'T')} {}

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
