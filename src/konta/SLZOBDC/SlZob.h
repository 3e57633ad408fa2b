#pragma once
// The liability dictionary over VK_ZOBOW, read when built (and again after the dictionary's
// window has written it): names, interest rounding, minimum interest, interest-rate table
// and VAT of a liability. Id 0 (or the joint mark
// "L" in the names) is the joint monetary liability, -1 no liability.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/Exception.h"

namespace data {
class DataSet;
}
namespace mng {
class StreamDB;
}

namespace fkdict {

class ENotFoundZobow : public core::Exception {
public:
    ENotFoundZobow() : core::Exception("Nie znaleziono zobowiązania o podanym identyfikatorze!") {}
    std::string className() const override { return "ENotFoundZobow"; }
};

class SlZob {
public:
    static SlZob& instance();
    // Drops the process-wide object; the next instance reads the table anew.
    static void zwolnij();
    // Reads the table again into the same dataset (the grids and lookups bound to it stay).
    void odswiez();
    ~SlZob();

    std::string getFullName(int idZobow, const std::string& razem);
    std::string getShortName(int idZobow, const std::string& razem);
    // Ids of 0 or less read liability 15; a missing liability rounds to 2 digits.
    int getZaokr(int idZobow);
    core::Currency getOdsetkiOd(int idZobow);
    int getKodOds(int idZobow);
    // False for a liability missing from VK_ZOBOW.
    bool czyVat(int idZobow);
    data::DataSet& dataSet();

private:
    SlZob();
    bool znajdz(int idZobow);
    std::string stanStreama() const;

    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
