#pragma once
// A picture: from a file or one of the standard message icons; stretched or centred.
#include "ui/Control.h"

namespace ui {

enum class StdIcon { None, Information, Question, Warning, Error };

class Image : public Control {
public:
    explicit Image(Component* owner, Control* parent = nullptr);
    bool LoadFromFile(const std::string& path);
    void SetIcon(StdIcon icon, int size = 32);
    void SetStretch(bool on);
    void SetCenter(bool on);
    void SetTransparent(bool on);
    bool Empty() const;
};

}  // namespace ui
