#pragma once
// Who registered and changed an entity and who owns its data (change information), and the
// owner change with its change-log records; the register's operator combo.
#include <memory>

#include "manager/db/User.h"
#include "manager/formatki/Dictionary.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

namespace ui {
class Button;
class ComboBox;
class Edit;
class GroupBox;
}  // namespace ui

namespace nms {

class ConnectionNM;
class PodmiotDB;

namespace Operatorzy {
// The empty line (no owner) first, then the active operators by name.
mng::Dictionary<mng::UserID> dictionary(ConnectionNM* connection);
class Combo : public mng::DictionaryCombo<mng::UserID> {
public:
    Combo(ConnectionNM* connection, ui::ComboBox* box, bool omitFirst)
        : mng::DictionaryCombo<mng::UserID>(box, Operatorzy::dictionary(connection), omitFirst) {}
};
}  // namespace Operatorzy

class TNMChangesInfo : public ui::Form {
public:
    TNMChangesInfo(ui::Component* owner, ConnectionNM* connection);
    void show(const mng::PodmiotID& id);
    void fill(PodmiotDB& db);

    ui::Edit* edDataWprOsb = nullptr;
    ui::Edit* edDataZmOsb = nullptr;
    ui::Edit* edOwnerOsb = nullptr;
    ui::Edit* edNazwaPop = nullptr;
    ui::Edit* edDataZmAdr = nullptr;
    ui::Edit* edAdresPop = nullptr;
    ui::Edit* edOwnerAdr = nullptr;
    ui::Button* bbClose = nullptr;

private:
    void bbCloseClick(ui::Component*);
    void FormShow(ui::Component*);
    ConnectionNM* connection_;
};

class TNMChangeOwner : public ui::Form {
public:
    TNMChangeOwner(ui::Component* owner, ConnectionNM* connection);
    ~TNMChangeOwner() override;
    bool setPodmiot(const mng::PodmiotID& id);

    ui::ComboBox* cbOwnerOsb = nullptr;
    ui::ComboBox* cbOwnerAdr = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbCancel = nullptr;

    void bbWriteClick(ui::Component*);

private:
    void bbCancelClick(ui::Component*);
    // The owners written with their change-log records in one transaction.
    void saveOwners();

    ConnectionNM* connection_;
    std::unique_ptr<Operatorzy::Combo> ownerOsbCombo;
    std::unique_ptr<Operatorzy::Combo> ownerAdrCombo;
    mng::PodmiotID podmiotId;
    mng::UserID ownerOsb = mng::kUndefinedUserID;
    mng::UserID ownerAdr = mng::kUndefinedUserID;
};

}  // namespace nms
