#pragma once
// The person register's detail panes of the account screens: under the register's grid of
// persons they list the current person's accounts (KontaOsbKSG: in one ledger system,
// KontaOsbADM: in every system) and keep the one current when a person is accepted. The
// frames belong to the owner the register gives; the handlers are not owned by the register.
#include "NOMARIS/PlatformNM.h"
#include "manager/config/SysID.h"
#include "swm/Konto.h"

namespace swm {

class TSWMFrmKontaOsbKSG;
class TSWMFrmKontaOsbADM;

class KontaOsbKSG : public nms::DetailHandler {
public:
    explicit KontaOsbKSG(mng::SysID system) : system_(system), konto_(system) {}
    ui::Control* createDetail(ui::Component* owner, data::DataSource* persons) override;
    // Empty: no caption bar above the pane.
    std::string getCaption() override { return {}; }
    void onRecordChange(const ::OsobaID& osoba, const ::AdresID& adres) override;
    void onSelect(const ::OsobaID& osoba, const ::AdresID& adres) override;
    void onCancel() override;
    void onEnter() override;

    // The account current when a person was accepted; element -1 when none.
    const KontoID& getKontoID() const { return konto_; }
    mng::SysID getSysID() const { return system_; }
    TSWMFrmKontaOsbKSG* frame() const { return frame_; }

private:
    mng::SysID system_;
    KontoID konto_;
    TSWMFrmKontaOsbKSG* frame_ = nullptr;
};

class KontaOsbADM : public nms::DetailHandler {
public:
    ui::Control* createDetail(ui::Component* owner, data::DataSource* persons) override;
    std::string getCaption() override { return {}; }
    void onRecordChange(const ::OsobaID& osoba, const ::AdresID& adres) override;
    void onSelect(const ::OsobaID& osoba, const ::AdresID& adres) override;
    void onCancel() override;
    void onEnter() override;

    // The account current when a person was accepted; undefined when none.
    const KontoID& getKontoID() const { return konto_; }
    TSWMFrmKontaOsbADM* frame() const { return frame_; }

private:
    KontoID konto_;
    TSWMFrmKontaOsbADM* frame_ = nullptr;
};

}  // namespace swm
