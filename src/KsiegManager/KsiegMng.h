#pragma once
// Booking managers: a statement line assigned to a system booked into it, one manager per
// system behind IKsiegMng (8 the liabilities ledger, 128 the budget ledger, 512 the
// stamp-duty register, which books nothing). Each first checks the operator's right.
#include <memory>
#include <string>

#include "core/DateTime.h"

namespace ksg {
class KsgFrm;
}
namespace kyutils {
class TMyIni;
}
namespace mng {
class CounterDB;
class QueryDB;
}  // namespace mng
namespace rdk {
class RLink;
}
namespace tlfin {
class TLMng;
}

namespace vxl {

class Ob2Vxl;
class Przelew;
class T_PrzelewDet;

// What the budget booking reports and takes, and whether a booking wrote anything.
struct KsiegWynik {
    bool zaksiegowano = false;   // the operator posted the budget entry
    std::string konto;           // credit account of the budget posting, when not empty
    bool zapisano = false;       // the manager wrote the line's booking into its ledger
};

class IKsiegMng {
public:
    virtual void ksieguj(const Przelew& line, core::TDateTime data, KsiegWynik& wynik) = 0;
    virtual ~IKsiegMng() = default;
};

// The liabilities ledger: a payment posting prepared from the line and booked against the
// transfer form or e-transfer of its title, else in the posting window; the register links
// produced are tied to the line's split.
class KsiegOBLIG : public IKsiegMng {
public:
    static const char* const kSqlPrzelewy;

    KsiegOBLIG();
    ~KsiegOBLIG() override;
    void ksieguj(const Przelew& line, core::TDateTime data, KsiegWynik& wynik) override;

    ksg::KsgFrm& oknoKsiegowania() { return *okno_; }
    T_PrzelewDet& detale() { return *detale_; }

private:
    std::unique_ptr<ksg::KsgFrm> okno_;
    std::unique_ptr<T_PrzelewDet> detale_;
    std::unique_ptr<mng::QueryDB> link_;
    std::unique_ptr<mng::QueryDB> przelewy_;
    std::unique_ptr<mng::CounterDB> licznik_;
    std::unique_ptr<Ob2Vxl> ob2Vxl_;
    std::unique_ptr<kyutils::TMyIni> ini_;
};

// The budget ledger: a register posting from the line's budget split, posted by the
// operator in the budget ledger's entry form and, once posted, saved into the current
// register document and tied to the split.
class KsiegBUD : public IKsiegMng {
public:
    KsiegBUD();
    ~KsiegBUD() override;
    void ksieguj(const Przelew& line, core::TDateTime data, KsiegWynik& wynik) override;

private:
    std::unique_ptr<tlfin::TLMng> tlMng_;
    std::unique_ptr<mng::CounterDB> licznik_;
};

// The stamp-duty register: the right is checked, nothing is booked.
class KsiegVELMO : public IKsiegMng {
public:
    void ksieguj(const Przelew& line, core::TDateTime data, KsiegWynik& wynik) override;
};

// One manager per system, made at its first request.
class KsiegMngFact {
public:
    // The manager of system 8, 128 or 512; null for any other id.
    static IKsiegMng* get(int idSystemu);
    // Destroys the managers made (budget, stamp-duty, liabilities), e.g. before the window
    // system goes away.
    static void zwolnij();
};

// System whose counter "Mr" numbers the link rows (the universal booking system, LN_ family).
inline constexpr int kSystemLinkow = 37;

// One VXL_PRZELEW2RDK row tying a register link to a split, its id drawn from counter "Mr"
// and confirmed at once; committed.
void zapiszLinkPrzelewu(mng::CounterDB& licznik, mng::QueryDB& insert, int idPrzelewDet, const rdk::RLink& link);

}  // namespace vxl
