#pragma once
// One statement line shown read-only: account, dates, credit or debit, booking text,
// title, counterparty and the amount.
#include "ui/Frame.h"

namespace ui {
class Edit;
class Memo;
}  // namespace ui

namespace vxl {

class Przelew;

class T_PrzelewDet : public ui::Frame {
public:
    explicit T_PrzelewDet(ui::Component* owner = nullptr, ui::Control* parent = nullptr);
    void show(const Przelew& line);

    ui::Edit* m_NWKED;
    ui::Edit* m_DataWalED;
    ui::Edit* m_DataKsiegED;
    ui::Edit* m_ZnacObcED;
    ui::Edit* m_OpisKsiegED;
    ui::Memo* m_TytulemED;
    ui::Edit* m_NazwaAdresKontrED;
    ui::Edit* m_KwotaNE;
};

}  // namespace vxl
