#pragma once
// Button frames of the framework's message dialog. The frame is chosen by the button bits
// of the message-box style (low four bits) and focuses the default button that bits 8-11
// name.
#include <memory>

#include "ui/Frame.h"

namespace ui {
class Button;
}

namespace mng {

// Base of the button frames: the button pictures (done, cancel, yes, no, ignore, retry).
class TMessageButtonsStd : public ui::Frame {
public:
    enum Glyph { glDone = 0, glCancel = 1, glYes = 2, glNo = 3, glIgnore = 4, glRetry = 5 };

    explicit TMessageButtonsStd(ui::Component* owner);

    // Takes the panel's size, centres the buttons, fills the panel and prepares the buttons
    // for the style (captions, results, pictures, focus).
    virtual void setup(ui::Control* parent, int style) = 0;
    void arrange(ui::Control* parent, int style) { setup(parent, style); }

    // Puts picture `index` on the button.
    static void setGlyph(int index, ui::Button* button);

protected:
    // Size of the parent, then the buttons shifted so that both margins are equal; the
    // frame then fills the parent.
    void placeInto(ui::Control* parent, ui::Button* first, ui::Button* last);
};

// "Gotowe" alone, centred.
class TMessageButtonsOK : public TMessageButtonsStd {
public:
    explicit TMessageButtonsOK(ui::Component* owner);
    void setup(ui::Control* parent, int style) override;
    ui::Button* btOk;
};

// Two buttons: "Gotowe"/"Anuluj" (style 1), "Ponów"/"Anuluj" (style 5) or "Tak"/"Nie".
class TMessageButtonsYesNo : public TMessageButtonsStd {
public:
    explicit TMessageButtonsYesNo(ui::Component* owner);
    void setup(ui::Control* parent, int style) override;
    ui::Button* btYes;
    ui::Button* btNo;
};

// The frame for the style's button bits: 0 OK; 1, 4, 5 two buttons; 2, 3 three buttons;
// 6 to 15 none.
std::unique_ptr<TMessageButtonsStd> createMessageButtons(int style, ui::Component* owner = nullptr);

}  // namespace mng
