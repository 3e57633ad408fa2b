#pragma once
// The cash-desk link that writes each receipt as a row of CX_OPERACJE and marks the
// payment's postings handed over (OB_KSIEG.KASA 'P').
#include <functional>
#include <memory>
#include <string>

#include "Ob2Cx.h"

namespace hvtools {
class DBCounter;
}
namespace mng {
class QueryDB;
class TransactionDB;
}

namespace kwity {

class Ob2CxIBX : public IOb2Cx {
public:
    // Moves the counter "CXIDOP" past the largest IDOPER of the table, never back; raises
    // when the table cannot be read.
    Ob2CxIBX();
    ~Ob2CxIBX() override;

    bool init() override;
    // One row and the mark of its postings, committed together; an attempt that fails is
    // rolled back and tried again a second later, ten attempts in all. Its id is given back
    // unless a row of the table holds it (the counter then moves past the table).
    void insKwit2Kol(const TKwit& kwit) override;
    void insKwity2Kol(const TKwity& kwity) override;

    int getKodRodz(int idZobow);
    // The pause between attempts, in milliseconds (tests replace it).
    void setPause(std::function<void(int)> pause) { pause_ = std::move(pause); }

private:
    void markKsieg(const TKwit& kwit);
    void podniesLicznik();
    bool idZajete(int id);

    std::string status_ = "A";
    std::string kodKwitu_ = "K103";
    std::string kodKwituRoz_ = "KW";
    bool bezNumeru_ = false;
    std::unique_ptr<mng::TransactionDB> transakcja_;
    std::unique_ptr<mng::QueryDB> insert_;
    std::unique_ptr<mng::QueryDB> rodzaj_;
    std::unique_ptr<mng::QueryDB> oznacz_;
    std::unique_ptr<hvtools::DBCounter> licznik_;
    std::function<void(int)> pause_;
};

} // namespace kwity
