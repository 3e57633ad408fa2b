#pragma once
// The one-record edit form with a header panel (paTop). Controls: T_FEDITEXT.form.
#include "T_FEDITONE.h"

class T_FEDITEXT : public T_FEDITONE {
public:
    explicit T_FEDITEXT(ui::Component* owner = nullptr);

    ui::Panel* paTop;
};
