#pragma once
// Changes one registered fee: the fee form over the caller's current row; "&Zapisz 1"
// stores the row, posts it in the caller's dataset and offers the printout again.
#include <memory>

#include "core/DateTime.h"

class EdycjaVmModel;
class T_NowaVmFRM;
namespace data {
class DataSet;
}
namespace ptr {
class Pattern;
}
namespace ui {
class Component;
}

class EdycjaVmCtrl {
public:
    EdycjaVmCtrl();
    ~EdycjaVmCtrl();
    EdycjaVmCtrl(const EdycjaVmCtrl&) = delete;
    EdycjaVmCtrl& operator=(const EdycjaVmCtrl&) = delete;

    // The caller's dataset; its current row is the fee. Called before run.
    void setDataSet(data::DataSet* dataSet);
    void run();
    void showFee();
    // Stores the changed fee; true when stored (the form is then closed).
    bool save();
    void choosePayer();
    bool printDocument(const std::string& templateName, const std::string& question);
    // The fee's values bound and the confirmation's macros registered on this kind's template.
    ptr::Pattern& buildMacros();
    // The template object of this controller kind.
    static ptr::Pattern& pattern();

    T_NowaVmFRM& form() { return *form_; }

private:
    void onSave(ui::Component*);
    void onChoosePayer(ui::Component*);
    void onCancel(ui::Component*);
    data::DataSet& fee();

    core::TDateTime data_ = 0;
    core::TDateTime dataDok_ = 0;
    std::unique_ptr<T_NowaVmFRM> form_;
    std::unique_ptr<EdycjaVmModel> model_;
};
