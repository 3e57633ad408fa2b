#pragma once
// Owners of one ledger sub-account: one main owner and co-owners, moved to and from the
// caller's dataset rows.
#include <string>

#include "konta/KQueue.h"

namespace konta {

class TWlKonta {
public:
    TWlKonta() = default;
    TWlKonta(int idOsoby, int idAdresu, char rola, char powiad, std::string osoba)
        : ID_OSOBY(idOsoby), ID_ADRESU(idAdresu), rola(rola), POWIAD(powiad), OSOBA(std::move(osoba)) {}

    int ID_OSOBY = -1;
    int ID_ADRESU = -1;
    char rola = '\0';  // 'G' main owner, 'I' co-owner
    char POWIAD = '\0';
    std::string OSOBA;
};

// A list of one sub-account (ID_KONTA_K, ID_ZOBOW).
template <class T>
class KontaQueue : public KQueue<T> {
public:
    int ID_KONTA_K = -1;
    int ID_ZOBOW = -1;
};

class TWlKont : public KontaQueue<TWlKonta> {
public:
    void Dodaj(int idOsoby, int idAdresu, char rola, char powiad, const std::string& osoba) {
        push_back(TWlKonta(idOsoby, idAdresu, rola, powiad, osoba));
    }
    // Raises when both are main owners.
    void Valid(const TWlKonta& a, const TWlKonta& b) override;
    TWlKonta Glowny() const;
    TWlKonta FromDS(data::DataSet& ds) override;
    void ToDS(data::DataSet& ds, const TWlKonta& w) const override;
};

}  // namespace konta
