#pragma once
// Reads of a source system's account rows that the systems' interfaces share.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "swm/Interfaces.h"

namespace mng {
class QueryDB;
}

namespace swm {

// :ID_SYSTEMU and the account's key parameter (ID_KONTA_W unless named).
void bindKonto(mng::QueryDB& q, const KontoID& konto, const char* poleKonta = "ID_KONTA_W");
// Whether the table holds the account: by system and key, or by the key alone.
bool kontoIstnieje(const char* tabela, const KontoID& konto, const char* poleKonta = "ID_KONTA_W",
                   bool zSystemem = true);
// The payers of a card (ID_OSOBY, ID_ADRESU, LP; LP 1 is the main one); selector 0 the main
// one only, any other every payer.
Wlasciciele readPlatnicyKarty(const char* tabela, const KontoID& konto, int selektor);

// A loader of a person's accounts through one statement with :ID_OSOBY and :ID_ADRESU,
// prepared at construction; a database without the system's tables raises only at load.
class KontaLoaderSQL : public KontaLoaderIntf {
public:
    ~KontaLoaderSQL() override;
    Konta load(const mng::PodmiotID& podmiot) override;

protected:
    // typedIds: the two parameters typed as integers before preparing; stale: parameters of
    // fixed text set once.
    KontaLoaderSQL(std::string sql, bool typedIds, std::vector<std::pair<std::string, std::string>> stale = {});
    // The account of the current row.
    virtual Konto konto(mng::QueryDB& q) const = 0;

private:
    void prepare();
    std::string sql_;
    bool typedIds_;
    std::vector<std::pair<std::string, std::string>> stale_;
    std::unique_ptr<mng::QueryDB> query_;
    bool prepared_ = false;
};

}  // namespace swm
