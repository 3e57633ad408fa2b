#pragma once
// The owner dialog's controller: adds an owner to the account editor's owners list or
// edits its current row; the person and the representative come from the entity register.
// Nothing is written to the database here.
#include <memory>

class T_WybWlascFRM;
namespace data {
class DataSet;
}

namespace obgui {

class WybWlascCtrl {
public:
    WybWlascCtrl();
    ~WybWlascCtrl();
    WybWlascCtrl(const WybWlascCtrl&) = delete;
    WybWlascCtrl& operator=(const WybWlascCtrl&) = delete;

    // True: the dialog appends a row to the list; false: it edits the list's current row.
    void setNew(bool nowy) { nowy_ = nowy; }
    void setDS(data::DataSet* wlascCD);
    // 1 after "Zapisz", 2 after "Anuluj".
    int showModal();
    T_WybWlascFRM& form() { return *form_; }

private:
    void choseOsG();
    void choseOsP();
    void commit();
    void onMouse();
    void readDS();
    void writeDS();
    bool isDuplId();

    std::unique_ptr<T_WybWlascFRM> form_;
    bool nowy_ = true;
    data::DataSet* lista_ = nullptr;
};

}  // namespace obgui
