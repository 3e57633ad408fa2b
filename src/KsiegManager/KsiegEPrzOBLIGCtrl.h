#pragma once
// "Księgowanie E-Płatności": the dues of one e-transfer, booked account by account through
// the transfer-form commit, each account with its own interest, costs and payment number.
#include <memory>
#include <set>

namespace konta {
class TKsiegowanie;
}
namespace ui {
class Component;
}

namespace vxl {

class KsiegEPrzOBLIGCommit;
class Przelew;
class T_KsiegEPrzOBLIGFRM;

class KsiegEPrzOBLIGCtrl {
public:
    KsiegEPrzOBLIGCtrl();
    ~KsiegEPrzOBLIGCtrl();
    KsiegEPrzOBLIGCtrl(const KsiegEPrzOBLIGCtrl&) = delete;
    KsiegEPrzOBLIGCtrl& operator=(const KsiegEPrzOBLIGCtrl&) = delete;

    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    // The posting the booking manager prepared (not owned).
    void setKsg(konta::TKsiegowanie* ksg) { ksg_ = ksg; }
    // The statement line (not owned): its value date shown, its booking date offered.
    void setPrzelew(const Przelew* line);

    // Reads the dues, shows the e-transfer's totals and the dialog, modally.
    int show();
    // Whether an account was booked.
    bool zaksiegowano() const { return !zaksiegowane_.empty(); }
    // "&Księguj": every account of the list in turn (those booked by an earlier click are
    // not met again); closes the dialog when all are booked.
    void insert(ui::Component* sender);

    T_KsiegEPrzOBLIGFRM& form() { return *form_; }

private:
    void zaksieguj();

    std::set<int> zaksiegowane_;   // accounts committed by an earlier click

    std::unique_ptr<T_KsiegEPrzOBLIGFRM> form_;
    std::unique_ptr<KsiegEPrzOBLIGCommit> reader_;
    konta::TKsiegowanie* ksg_ = nullptr;
    const Przelew* line_ = nullptr;
    int id_ = 0;
};

}  // namespace vxl
