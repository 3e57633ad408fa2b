#pragma once
// Reads one statement or collector's file with the statement readers and appends a row
// per credit line to the dataset its caller points it at (rows over the cash-desk queue,
// written there together at once); the lines left out are counted and, on request,
// listed with their reasons. Where the ledgers' booking is installed
// (KsiegowanieWyciagu.h) and the operator may book, the read statement is offered to it.
// Controls: T_ImportWycFRM.form.
#include <functional>
#include <memory>
#include <exception>
#include <string>
#include <vector>

#include "ImportWycModel.h"
#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "data/DataSource.h"

namespace ui {
class CheckBox;
class Edit;
class FileDialog;
class Label;
class Memo;
}  // namespace ui
namespace vxl {
class Wyciag;
}

class T_ImportWycFRM : public T_FEDITONE {
public:
    explicit T_ImportWycFRM(ui::Component* owner = nullptr, bool reducedEdition = false);
    ~T_ImportWycFRM() override;

    void setDataSet(data::DataSet* dataSet);
    void importFile();
    void appendTransfers();

    // Writes the appended rows where they belong, all or none (set by the caller); it runs
    // before the operator is offered to delete the file, so a failed write never loses a
    // statement. dropRows forgets rows appended but not written, after any failure, so a
    // later read never writes them a second time.
    std::function<void()> writeRows;
    std::function<void()> dropRows;

    const std::string& filePath() const { return path_; }
    int count() const { return count_; }
    const std::vector<ImportWycModel::Skipped>& skipped() const { return skipped_; }

    ui::Edit* edWyciag;
    ui::Button* btWybierzPlik;
    ui::Label* lbOpisWyciagu;
    ui::Edit* edKonto;
    ui::Button* btImportujWyciag;
    ui::CheckBox* cbPokazPomijane;
    ui::CheckBox* cbStaDisp;
    ui::Button* btKsiegujWyciag;
    ui::Memo* mePomijane;
    ui::FileDialog* odWyciag;
    data::DataSource m_DS;

private:
    void FormActivate(ui::Component* sender);
    void btWybierzPlikClick(ui::Component* sender);
    void btImportujWyciagClick(ui::Component* sender);
    void btKsiegujWyciagClick(ui::Component* sender);
    void cbPokazPomijaneClick(ui::Component* sender);
    // The lines left out, listed while "Pokazuj operacje pomijane" is ticked.
    void showSkipped();
    // An error box; nothing of the file is queued.
    void failed(const std::string& what, const std::exception& e);

    bool reduced_;
    bool activated_ = false;
    std::string path_;
    int count_ = 0;
    int ledger_ = 0;
    core::Currency total_;
    std::vector<ImportWycModel::Skipped> skipped_;
    std::vector<ImportWycModel::BankRef> refs_;
    std::unique_ptr<vxl::Wyciag> wyciag_;
};
