#pragma once
// A liabilities posting in budget terms: accounts from templates, budget classification,
// source-document code and a description, from four tables of the ledger's database read
// once into memory.
#include <memory>
#include <string>

#include "rdk/Detail.h"

namespace konta {
class TKsiegowanie;
}
namespace mng {
class ConnectionMan;
class StreamDB;
}  // namespace mng

namespace rdk {

class BearKsg {
public:
    struct KontaWM {
        std::string kontoWn;
        std::string kontoMa;
        std::string zrodlo;
        bool found = false;
    };
    struct Klasyfikacja {
        int dzial = -1;
        int rozdzial = -1;
        int paragraf = -1;
        int podparagraf = -1;
    };

    explicit BearKsg(mng::ConnectionMan& man);
    virtual ~BearKsg();
    BearKsg(const BearKsg&) = delete;
    BearKsg& operator=(const BearKsg&) = delete;

    void open();
    void close();
    Detail toDetail(const konta::TKsiegowanie& ksg);
    Klasyfikacja findClassification(int idZobow, const std::string& typ);
    KontaWM findAccounts(char typ, const std::string& forma, int rodzajPO);
    KontaWM lookupAccounts(const std::string& column, const std::string& value);
    std::string describe(const konta::TKsiegowanie& ksg);

private:
    mng::ConnectionMan& man_;
    std::unique_ptr<mng::StreamDB> klas_;
    std::unique_ptr<mng::StreamDB> konta_;
    std::unique_ptr<mng::StreamDB> ext_;
    std::unique_ptr<mng::StreamDB> zobow_;
};

// The account template with its markers (@ZOBOW, @BIEZ, @KONTOW, @KONTOK, any case) filled
// from the posting's ids.
std::string convKonta(const std::string& wzorzec, const konta::TKsiegowanie& ksg);

}  // namespace rdk
