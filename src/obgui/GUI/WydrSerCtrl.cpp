/*
 * Drives the account card's report form: the setters pass their data on, the header first being
 * completed by the DAO, and print opens the preview.
 */
#include "obgui/GUI/WydrSerCtrl.h"

#include "data/DataSet.h"

namespace obgui {

WydrSerCtrl::WydrSerCtrl() : form_(std::make_unique<T_WydrSerFRM>(nullptr)) {}

WydrSerCtrl::~WydrSerCtrl() = default;

void WydrSerCtrl::setSections(unsigned sections)
{
    sections_ = sections;
    form_->setSections(sections);
}

void WydrSerCtrl::setHeader(const WydrSerHD& header)
{
    WydrSerHD kopia(header);
    dao_.fill(kopia);
    form_->setHeader(kopia);
}

void WydrSerCtrl::setOwners(data::DataSet& owners)
{
    // The form keeps only this pointer, so the dataset must outlive the printing.
    owners.First();
    form_->setOwners(&owners);
}

void WydrSerCtrl::setKonto(konta::TKonto& konto) { form_->setKonto(&konto); }

void WydrSerCtrl::setPostings(data::DataSet* postings) { form_->setPostings(postings); }

void WydrSerCtrl::setArrears(data::DataSet* arrears) { form_->setArrears(arrears); }

void WydrSerCtrl::print() { form_->print(); }

}  // namespace obgui
