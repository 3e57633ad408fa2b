#pragma once
// The older build's base windows: three panels (T_FBazowa.form), and the same with a
// "Gotowe" button that closes with OK (T_FBazOK.form). No behaviour of their own.
#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
}  // namespace ui

class T_FBazowa : public ui::Form {
public:
    explicit T_FBazowa(ui::Component* owner = nullptr);

    ui::Panel* paTop;
    ui::Panel* paClient;
    ui::Panel* paBottom;
};

class T_FBazOK : public T_FBazowa {
public:
    explicit T_FBazOK(ui::Component* owner = nullptr);

    ui::Panel* paOK;
    ui::Button* bbOK;
};
