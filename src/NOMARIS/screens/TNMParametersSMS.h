#pragma once
// A person's notification settings: the notification phone and e-mail of SM_ADRESACI and
// the messages of SM_KOMUNIKATY assigned to the person. Every move of a message is committed
// at once; the contact is saved with sbPost (editable form only), an observer told of a
// changed phone or e-mail inside the same transaction.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

namespace mng {
class ConnectionMan;
class StreamDB;
class TransactionDB;
}  // namespace mng
namespace ui {
class Button;
class DBEdit;
class DBGrid;
class Edit;
class SpeedButton;
}  // namespace ui

namespace nms {

class SMSFormObserver {
public:
    virtual ~SMSFormObserver() = default;
    virtual void phoneChanged(const std::string& text, const mng::PodmiotID& id, mng::TransactionDB& transaction) = 0;
    virtual void emailChanged(const std::string& text, const mng::PodmiotID& id, mng::TransactionDB& transaction) = 0;
};

class TNMParametersSMS : public ui::Form {
public:
    TNMParametersSMS(ui::Component* owner, bool editable, const mng::PodmiotID& id, mng::ConnectionMan* connection);
    ~TNMParametersSMS() override;

    // Takes ownership.
    void setObserver(SMSFormObserver* observer);
    bool isEditable() const { return editable_; }

    ui::Edit* m_NazwaTE = nullptr;
    ui::DBEdit* m_TelefonDBE = nullptr;
    ui::DBEdit* m_EmailDBE = nullptr;
    ui::SpeedButton* sbPost = nullptr;
    ui::SpeedButton* sbRevert = nullptr;
    ui::DBGrid* m_DKomunikatyDBG = nullptr;
    ui::DBGrid* m_PKomunikatyDBG = nullptr;
    ui::SpeedButton* m_AddAllToRightSB = nullptr;
    ui::SpeedButton* m_AddToRightSB = nullptr;
    ui::SpeedButton* m_AddToLeftSB = nullptr;
    ui::SpeedButton* m_AddAllToLeftSB = nullptr;
    ui::Button* bbWrite = nullptr;
    data::DataSource m_AdresatDS{"m_AdresatDS"};
    data::DataSource m_KomunikatyDS{"m_KomunikatyDS"};
    data::DataSource m_Komunikat2AdresatDS{"m_Komunikat2AdresatDS"};

private:
    void bbWriteClick(ui::Component*);
    void sbPostClick(ui::Component*);
    void sbRevertClick(ui::Component*);
    void contactChange(ui::Component*);
    void m_AddAllToRightSBClick(ui::Component*);
    void m_AddToRightSBClick(ui::Component*);
    void m_AddToLeftSBClick(ui::Component*);
    void m_AddAllToLeftSBClick(ui::Component*);
    void m_DKomunikatyDBGDblClick(ui::Component*);
    void m_PKomunikatyDBGDblClick(ui::Component*);

    void openAddressee();
    void openLists();
    void refreshLists();
    void updateButtons();
    void contactDataChange();
    void assign(int idKomunikatu, int idSystemu);

    mng::ConnectionMan* connection_;
    mng::PodmiotID id_;
    std::unique_ptr<SMSFormObserver> observer_;
    std::unique_ptr<mng::TransactionDB> transaction_;
    std::unique_ptr<mng::StreamDB> adresat_;
    std::unique_ptr<mng::StreamDB> komunikaty_;
    std::unique_ptr<mng::StreamDB> komunikat2Adresat_;
    bool editable_;
    bool movesByDoubleClick_ = true;
};

// Makes ManagerSMS::showParameters open this dialog (read-only); the screens module calls it.
void installParametersSMS();

}  // namespace nms
