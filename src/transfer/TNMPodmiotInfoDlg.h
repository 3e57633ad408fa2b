#pragma once
// One entity read-only: the summary frame of its kind and the address frame.
#include "NOMARIS/screens/TNMFrameBase.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Edit;
class Panel;
}  // namespace ui

namespace nms {

class Podmiot;

// The address of an entity in ten read-only boxes.
class TNMFramePodmiotAdr : public TNMFramePodmiotBase {
public:
    explicit TNMFramePodmiotAdr(ui::Component* owner);
    void showPodmiot(const Podmiot& podmiot) override { setPodmiot(podmiot); }
    void setPodmiot(const Podmiot& podmiot);

    ui::Edit* edMiejscowosc = nullptr;
    ui::Edit* edTypUl = nullptr;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Edit* edKodP = nullptr;
    ui::Edit* edPoczta = nullptr;
    ui::Edit* edGmina = nullptr;
    ui::Edit* edPowiat = nullptr;
    ui::Edit* edWojewodztwo = nullptr;
};

class TNMPodmiotInfoDlg : public ui::Form {
public:
    explicit TNMPodmiotInfoDlg(ui::Component* owner);
    ~TNMPodmiotInfoDlg() override;

    void showPodmiot(const Podmiot& podmiot);
    void setPodmiot(const Podmiot& podmiot);
    TNMFramePodmiotBase* personFrame() const { return frameOsb_; }
    TNMFramePodmiotAdr* addressFrame() const { return frameAdr_; }

    ui::Panel* paDaneOsb = nullptr;
    ui::Panel* paDaneAdr = nullptr;
    ui::Button* bbClose = nullptr;

private:
    void FormShow(ui::Component*);

    TNMFramePodmiotBase* frameOsb_ = nullptr;
    TNMFramePodmiotAdr* frameAdr_ = nullptr;
};

}  // namespace nms
