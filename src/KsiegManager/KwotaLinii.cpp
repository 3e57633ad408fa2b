/*
 * Finds the ledger's split in a statement line, works out what is left to book from it, and
 * compares that with a total the caller gives, asking the operator when the two differ.
 */
#include "KsiegManager/KwotaLinii.h"

#include "ImportManager/Wyciag.h"
#include "core/NumberFormat.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Types.h"

namespace vxl {

const PrzelewDet* detalOblig(const Przelew& line) {
    const PrzelewDet* wynik = nullptr;
    for (const PrzelewDet& det : line)
        if (det.getIdSystemu() == kSysOblig) wynik = &det;
    return wynik;
}

core::Currency kwotaLinii(const Przelew& line) {
    const PrzelewDet* det = detalOblig(line);
    if (!det) return core::Currency();
    core::Currency kwota = det->getKwota();
    // A split of 500 with 200 booked brings 300; a zero or negative amount is returned unreduced.
    if (kwota > core::Currency()) kwota -= det->getKwotaZaks();
    return kwota;
}

bool kwotaLiniiPotwierdzona(const Przelew& line, core::Currency razem, const std::string& zrodlo,
                            const std::string& pytanie) {
    const core::Currency kwota = kwotaLinii(line);
    if (kwota == razem) return true;
    auto zl = [](core::Currency c) { return core::FormatCurr("#,##0.00", c) + " zł"; };
    // Any answer other than Yes counts as a refusal.
    return mng::showQuestion("Kwota przelewu " + zl(kwota) + " różni się od kwoty " + zrodlo + " " + zl(razem) +
                                 ".\n" + pytanie,
                             "OSTRZEŻENIE", 4 | 0x20 | 0x100) == ui::mrYes;
}

}  // namespace vxl
