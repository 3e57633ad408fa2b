#pragma once
// A form that asks canClose before it closes (its answer decides only with checkOnClose)
// and reports a failed data operation with a prefix by kind. Controls: TBaseForm.form.
#include <exception>

#include "ui/Form.h"

class TBaseForm : public ui::Form {
public:
    explicit TBaseForm(ui::Component* owner = nullptr);

    bool checkOnClose = false;

    virtual bool canClose();
    // Kinds: 1 add, 2 edit, 3 delete, 4 save changes, 5 save record; others no prefix.
    virtual void reportError(const std::exception& e, int kind);

protected:
    void FormCloseQuery(ui::Component* sender, bool& canClose);
    // Enter in a control moves the focus to the next one.
    void FormKeyPress(ui::Component* sender, char32_t& key);
};
