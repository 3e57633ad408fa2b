#pragma once
// The fee-kind dictionary: fills its window from the model, adds and changes kinds in
// memory and writes them all at once on "Zapi&sz".
#include <memory>

class SlownikVmModel;
class T_SlownikVmFRM;
namespace ui {
class Component;
}

class SlownikVmCtrl {
public:
    SlownikVmCtrl();
    ~SlownikVmCtrl();
    SlownikVmCtrl(const SlownikVmCtrl&) = delete;
    SlownikVmCtrl& operator=(const SlownikVmCtrl&) = delete;

    void run();
    // Opens the model's query and fills the window (run does it before showing).
    void load();
    void dodaj();
    void zmien();
    void zapisz();

    T_SlownikVmFRM& form() { return *form_; }

private:
    std::unique_ptr<SlownikVmModel> model_;
    std::unique_ptr<T_SlownikVmFRM> form_;
};
