#pragma once
// Find and replace dialogs ("Znajdź", "Zamień"), forms of the UI layer so that tests answer
// them like any modal form. "Znajdź następny", "Zamień" and "Zamień wszystko" call the
// owner's handlers and leave the dialog open; "Anuluj" (or Esc) closes it.
#include "ui/Component.h"
#include "ui/Form.h"

#include <functional>
#include <string>

namespace ui {
class CheckBox;
class Edit;
class RadioGroup;
}  // namespace ui

namespace prn {

struct FindOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool Down = true;
};

// The windows of the two dialogs; their buttons call the callbacks the dialogs set.
class FindForm : public ui::Form {
public:
    explicit FindForm(ui::Component* owner = nullptr);
    ui::Edit* edFindText = nullptr;
    ui::CheckBox* cbMatchCase = nullptr;
    ui::CheckBox* cbWholeWord = nullptr;
    ui::RadioGroup* rgDirection = nullptr;
    std::function<void()> OnFindNext;

private:
    void btnFindNextClick(ui::Component*);
};

class ReplaceForm : public ui::Form {
public:
    explicit ReplaceForm(ui::Component* owner = nullptr);
    ui::Edit* edFindText = nullptr;
    ui::Edit* edReplaceText = nullptr;
    ui::CheckBox* cbMatchCase = nullptr;
    ui::CheckBox* cbWholeWord = nullptr;
    std::function<void()> OnFindNext;
    // all: "Zamień wszystko"
    std::function<void(bool all)> OnReplace;

private:
    void btnFindNextClick(ui::Component*);
    void btnReplaceClick(ui::Component*);
    void btnReplaceAllClick(ui::Component*);
};

class FindDialog : public ui::Component {
public:
    explicit FindDialog(ui::Component* owner = nullptr) : ui::Component(owner) {}
    std::string FindText;
    FindOptions Options;
    std::function<void(FindDialog& sender)> OnFind;
    // Shows the dialog ("FindDialog": edFindText, cbMatchCase, cbWholeWord, rgDirection,
    // btnFindNext, btnCancel); false when nothing was searched for.
    bool Execute();
};

class ReplaceDialog : public ui::Component {
public:
    explicit ReplaceDialog(ui::Component* owner = nullptr) : ui::Component(owner) {}
    std::string FindText;
    std::string ReplaceText;
    FindOptions Options;
    std::function<void(ReplaceDialog& sender)> OnFind;
    // all: "Zamień wszystko"
    std::function<void(ReplaceDialog& sender, bool all)> OnReplace;
    // "ReplaceDialog": edFindText, edReplaceText, cbMatchCase, cbWholeWord, btnFindNext,
    // btnReplace, btnReplaceAll, btnCancel.
    bool Execute();
};

// Finds `what` in `text` from byte `from` by the options; npos when absent.
std::size_t FindInText(const std::string& text, const std::string& what, std::size_t from, const FindOptions& o);

}  // namespace prn
