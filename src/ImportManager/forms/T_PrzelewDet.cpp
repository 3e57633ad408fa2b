/*
 * Copies the values of one statement line into the fields of a frame. The constructor ties the
 * members to the components of the form resource by name, and show then writes dates and amount
 * into them as text. The line itself is not kept, so a line changed later needs another show.
 */
#include "ImportManager/forms/T_PrzelewDet.h"

#include "ImportManager/Wyciag.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"

VELMORA_FORM(T_PrzelewDet);

namespace vxl {

T_PrzelewDet::T_PrzelewDet(ui::Component* owner, ui::Control* parent) : ui::Frame(owner, parent) {
    // The names must match the components in the form resource; show uses the bound pointers
    // without a check.
    ui::FormBinder b;
    b.member(m_NWKED, "m_NWKED")
        .member(m_DataWalED, "m_DataWalED")
        .member(m_DataKsiegED, "m_DataKsiegED")
        .member(m_ZnacObcED, "m_ZnacObcED")
        .member(m_OpisKsiegED, "m_OpisKsiegED")
        .member(m_TytulemED, "m_TytulemED")
        .member(m_NazwaAdresKontrED, "m_NazwaAdresKontrED")
        .member(m_KwotaNE, "m_KwotaNE");
    ui::LoadForm(*this, velmora_forms::T_PrzelewDet, b);
}

void T_PrzelewDet::show(const Przelew& line) {
    m_NWKED->SetCaption(line.getNrKKontr());
    m_DataWalED->SetCaption(core::DateToStr(line.getDataWal()));
    m_DataKsiegED->SetCaption(core::DateToStr(line.getDataKsieg()));
    if (line.getZnacObc() == "C")
        m_ZnacObcED->SetCaption("Przychód");
    else if (line.getZnacObc() == "D")
        m_ZnacObcED->SetCaption("Rozchód");
    m_OpisKsiegED->SetCaption(line.getOpisKsieg());
    m_TytulemED->SetCaption(line.getTytulem());
    m_NazwaAdresKontrED->SetCaption(line.getNazwaAdresKontr());
    // Grouped thousands and two decimals: 1234.5 shows as 1,234.50, up to the separators in use.
    m_KwotaNE->SetCaption(core::FormatCurr("#,##0.00", line.getKwota()));
}

}  // namespace vxl
