#pragma once
// The new sub-account dialog's controller: appends one row (liability, share, period,
// description) to the account editor's sub-account list; its number comes later.
#include <memory>

class T_WybKontaKFRM;
namespace data {
class DataSet;
}

namespace obgui {

class WybKontaCtrl {
public:
    WybKontaCtrl();
    ~WybKontaCtrl();
    WybKontaCtrl(const WybKontaCtrl&) = delete;
    WybKontaCtrl& operator=(const WybKontaCtrl&) = delete;

    // Only adding is built: the list row is always appended.
    void setNew(bool nowy) { nowy_ = nowy; }
    void setDS(data::DataSet* obKontoWCD, data::DataSet* vkKontoWCD);
    // 1 after "Zapisz", 2 after "Anuluj".
    int showModal();
    T_WybKontaKFRM& form() { return *form_; }

private:
    void commit();
    void writeDS();

    std::unique_ptr<T_WybKontaKFRM> form_;
    bool nowy_ = true;
    data::DataSet* lista_ = nullptr;
};

}  // namespace obgui
