/*
 * Gathers the candidates for one reference, rates each as it is added and settles which one is
 * meant. find() refills items_ from the finder, and select() then answers from that list, so it
 * must follow a find() or a start() with addCandidate() calls. The finder, the rating and the
 * dialog are made on first need.
 */
#include "transfer/SimilarPdm.h"

#include "transfer/SimilarFinder.h"
#include "transfer/SimilarityCalc.h"
#include "transfer/TNMSelectSimilarDlg.h"

namespace nms {

SimilarPdm::SimilarPdm(mng::ConnectionMan* connection, int limit, mng::TransactionDB* transaction)
    : connection_(connection), transaction_(transaction) {
    setLimit(limit);
}

SimilarPdm::~SimilarPdm() = default;

void SimilarPdm::start(const Podmiot& reference) {
    items_.clear();
    reference_ = reference;
    calc_ = std::make_unique<SimilarityCalc>(reference);
}

bool SimilarPdm::addCandidate(const Podmiot& candidate) {
    // The limit -1 means none; otherwise a refusal here also ends the loop in find().
    if (limit_ != -1 && count() >= limit_) return false;
    if (!calc_) calc_ = std::make_unique<SimilarityCalc>(reference_);
    items_.push_back(Item{candidate, calc_->compare(candidate)});
    return true;
}

int SimilarPdm::find(const Podmiot& reference) {
    start(reference);
    if (!finder_) finder_ = std::make_unique<SimilarFinder>(connection_, transaction_);
    finder_->find(reference);
    while (!finder_->eof()) {
        if (!addCandidate(finder_->current())) break;
        finder_->next();
    }
    return count();
}

// Gives items().end() when the id is absent. The iterator holds only until the list is next
// changed.
SimilarPdm::Items::const_iterator SimilarPdm::findItem(const mng::PodmiotID& id) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->podmiot.getPodmiotID() == id) return it;
    return items_.end();
}

TNMSelectSimilarDlg& SimilarPdm::dialog() {
    if (!dialog_) dialog_ = std::make_unique<TNMSelectSimilarDlg>(nullptr);
    return *dialog_;
}

SimilarPdm::SelectResult SimilarPdm::select(const mng::PodmiotID& preselected) {
    if (items_.empty()) return SelectResult{srNoCandidates, Podmiot(), 0};
    // Past this test there is exactly one item, rated at least the threshold: with the default 80,
    // a candidate at 80 is chosen outright and one at 79 goes to the dialog.
    if (!needsDialog())
        return SelectResult{srChosen, items_.front().podmiot, items_.front().percent};
    return dialog().select(*this, preselected);
}

}  // namespace nms
