#pragma once
// Similarity percent of one register entity against a reference: a weighted comparison of
// the person fields of their kinds and of the address fields.
#include <string>

#include "NOMARIS/Podmiot.h"

namespace nms {

class SimilarityCalc {
public:
    explicit SimilarityCalc(const Podmiot& reference);
    int compare(const Podmiot& candidate);

private:
    void field(const std::string& a, const std::string& b, double weight);
    void field(const mng::dbString& a, const mng::dbString& b, double weight) { field(a.text(), b.text(), weight); }
    void comparePersons(const Podmiot& candidate);
    void compareAddresses(const Podmiot& candidate);

    Podmiot reference_;
    double score_ = 0;
    double maximum_ = 0;
};

}  // namespace nms
