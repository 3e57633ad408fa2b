#pragma once
// Adds or changes one kind in the dictionary's in-memory table through the edit dialog.
#include <memory>

class T_EdycjaSlowVmFRM;
namespace data {
class DataSet;
}
namespace ui {
class Component;
}

class EdycjaSlowVmCtrl {
public:
    explicit EdycjaSlowVmCtrl(data::DataSet& kinds, ui::Component* owner = nullptr);
    ~EdycjaSlowVmCtrl();

    // A new row (ROZLICZ 0, WEKSEL 0, marked "IN") edited in the dialog.
    void add();
    // The current row edited; marked "ED" unless it is still "IN".
    void change();

    T_EdycjaSlowVmFRM& form() { return *form_; }

private:
    void show();
    void onSave(ui::Component*);
    void onCancel(ui::Component*);

    data::DataSet& kinds_;
    bool adding_ = false;
    std::unique_ptr<T_EdycjaSlowVmFRM> form_;
};
