#pragma once
// The account card's report form: the owners with the card's header, the postings, the
// arrears, the instalments and the summary, joined into one document for the preview.
// Controls: T_WydrSerFRM.form (the reports are built by the class).
#include <memory>

#include "data/ClientDataSet.h"
#include "obgui/GUI/WydrSerHD.h"
#include "print/PageList.h"
#include "ui/Form.h"

namespace konta {
class TKonto;
}
namespace prn {
class Report;
}
namespace ui {
class PageControl;
}

namespace obgui {

// Sections of a card.
enum WydrSerSekcja : unsigned { wsRaty = 1, wsKsiegowania = 2, wsZaleglosci = 4 };

class T_WydrSerFRM : public ui::Form {
public:
    explicit T_WydrSerFRM(ui::Component* owner = nullptr);
    ~T_WydrSerFRM() override;

    void setSections(unsigned sections) { sections_ = sections; }
    void setHeader(const WydrSerHD& header) { header_ = header; }
    void setOwners(data::DataSet* owners) { owners_ = owners; }
    // Builds the instalment dataset from the account's per-instalment groups.
    void setKonto(konta::TKonto* konto);
    void setPostings(data::DataSet* postings) { postings_ = postings; }
    void setArrears(data::DataSet* arrears) { arrears_ = arrears; }

    // The composite document: owners, then postings, arrears and instalments as chosen,
    // then the summary.
    prn::PageList compose();
    // Shows the composite document in the print preview.
    void print();

    const WydrSerHD& header() const { return header_; }
    data::ClientDataSet& raty() { return *m_RatyCD; }

    ui::PageControl* pcRaporty;

private:
    std::unique_ptr<prn::Report> buildWlasc();
    std::unique_ptr<prn::Report> buildKsieg();
    std::unique_ptr<prn::Report> buildZal();
    std::unique_ptr<prn::Report> buildRaty();
    std::unique_ptr<prn::Report> buildPods();
    void pageFooter(prn::Report& report);

    WydrSerHD header_;
    unsigned sections_ = 0;
    konta::TKonto* konto_ = nullptr;
    data::DataSet* owners_ = nullptr;
    data::DataSet* postings_ = nullptr;
    data::DataSet* arrears_ = nullptr;
    std::unique_ptr<data::ClientDataSet> m_RatyCD;
    int rowsInGroup_ = 0;
};

}  // namespace obgui
