#pragma once
// The splash window shown while the program starts: the system's name and the program's
// version. Controls: TSplashScreen.form.
#include "ui/Form.h"

namespace ui {
class Label;
class Panel;
}  // namespace ui

class TSplashScreen : public ui::Form {
public:
    explicit TSplashScreen(ui::Component* owner = nullptr);

    ui::Panel* paImage;
    ui::Label* laSysName;
    ui::Label* Version;
};
