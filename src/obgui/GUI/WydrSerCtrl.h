#pragma once
// Feeds the account card's report form and shows the card in the print preview.
#include <memory>

#include "obgui/GUI/T_WydrSerFRM.h"

namespace obgui {

class WydrSerCtrl {
public:
    WydrSerCtrl();
    ~WydrSerCtrl();

    void setSections(unsigned sections);
    // Completes a copy of the header from the database and gives it to the form.
    void setHeader(const WydrSerHD& header);
    void setOwners(data::DataSet& owners);
    void setKonto(konta::TKonto& konto);
    void setPostings(data::DataSet* postings);
    void setArrears(data::DataSet* arrears);
    void print();

    T_WydrSerFRM& form() { return *form_; }

private:
    std::unique_ptr<T_WydrSerFRM> form_;
    WydrSerDAO dao_;
    unsigned sections_ = 0;
};

}  // namespace obgui
