#pragma once
// Which entity of the target register is the same as a reference entity: the candidates
// the finder gives, each rated by SimilarityCalc, and the answer (none, the only one when
// it is similar enough, or the operator's choice in the selection dialog).
#include <memory>
#include <vector>

#include "NOMARIS/Podmiot.h"
#include "manager/user/PodmiotID.h"

namespace mng {
class ConnectionMan;
class TransactionDB;
}

namespace nms {

class SimilarFinder;
class SimilarityCalc;
class TNMSelectSimilarDlg;

class SimilarPdm {
public:
    struct Item {
        Podmiot podmiot;
        int percent = 0;
    };
    enum Code { srChosen = 0, srNone = 1, srCancel = 2, srNoCandidates = 3 };
    struct SelectResult {
        int code = srNoCandidates;
        Podmiot podmiot;
        int percent = 0;
    };
    using Items = std::vector<Item>;

    // limit above 0 caps the candidates; anything else means no limit. Given a transaction,
    // the searches read in it (see SimilarFinder).
    SimilarPdm(mng::ConnectionMan* connection, int limit, mng::TransactionDB* transaction = nullptr);
    ~SimilarPdm();
    SimilarPdm(const SimilarPdm&) = delete;
    SimilarPdm& operator=(const SimilarPdm&) = delete;

    void setLimit(int limit) { limit_ = limit > 0 ? limit : -1; }
    int getLimit() const { return limit_; }
    // A single candidate rated at least this is taken without asking; below, the dialog
    // shows it.
    void setThreshold(int percent) { threshold_ = percent; }
    int getThreshold() const { return threshold_; }
    static constexpr int kDefaultThreshold = 80;

    // A search in the target: the number of candidates.
    int find(const Podmiot& reference);
    // The pieces of a search: forget the last one and keep the reference; rate and append
    // one candidate (false, nothing appended, once the limit is reached).
    void start(const Podmiot& reference);
    bool addCandidate(const Podmiot& candidate);

    Podmiot getReference() const { return reference_; }
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const Items& items() const { return items_; }
    Items::const_iterator findItem(const mng::PodmiotID& id) const;

    SelectResult select(const mng::PodmiotID& preselected);
    SelectResult select() { return select(mng::PodmiotID()); }

    // Whether select() would ask the operator.
    bool needsDialog() const { return items_.size() > 1 || (items_.size() == 1 && items_.front().percent < threshold_); }
    // The dialog, made on first need and kept for every later selection.
    TNMSelectSimilarDlg& dialog();

private:
    mng::ConnectionMan* connection_;
    mng::TransactionDB* transaction_ = nullptr;
    int limit_ = -1;
    int threshold_ = kDefaultThreshold;
    Podmiot reference_;
    Items items_;
    std::unique_ptr<SimilarityCalc> calc_;
    // Kept from search to search: its statements are prepared once.
    std::unique_ptr<SimilarFinder> finder_;
    std::unique_ptr<TNMSelectSimilarDlg> dialog_;
};

}  // namespace nms
