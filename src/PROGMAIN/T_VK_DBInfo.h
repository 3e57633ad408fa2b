#pragma once
// The database-information form: database path, server and the installation's user above
// the derived window's own figures; view only. Controls: T_VK_DBInfo.form.
#include "baseforms/T_FEDITEXT.h"

namespace ui {
class Label;
}

class T_VK_DBInfo : public T_FEDITEXT {
public:
    explicit T_VK_DBInfo(ui::Component* owner = nullptr);

    ui::Label* laServer;
    ui::Label* lbBaza;
    ui::Label* lbServer;
    ui::Label* lbUser;

protected:
    // Derived windows fill the labels here (every activation).
    virtual void FormActivate(ui::Component* sender);
};
