#pragma once
// The sub-accounts of one assessment account with their liability names, for the choice
// of a sub-account; optionally with a first row "Brak".
#include <memory>

namespace data {
class ClientDataSet;
}
namespace mng {
class StreamDB;
}

namespace konta {

class TIdKW;

class KK2KWDAO {
public:
    KK2KWDAO();
    ~KK2KWDAO();
    KK2KWDAO(const KK2KWDAO&) = delete;
    KK2KWDAO& operator=(const KK2KWDAO&) = delete;

    void Otworz(const TIdKW& konto, bool zPustym);
    void Zamknij();
    data::ClientDataSet& DataSet() { return *dane_; }

private:
    std::unique_ptr<mng::StreamDB> strumien_;
    std::unique_ptr<data::ClientDataSet> dane_;
};

}  // namespace konta
