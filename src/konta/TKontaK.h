/*
 * Declares the account value object, the abstract interface through which accounts are added and
 * saved, and the class that implements that interface. NoweKonto hands back a TKontoK by value,
 * while the pending rows stay in the service's three streams until ZapiszKonta or Anuluj is
 * called. The streams, the transaction and the two counters belong to one TKontaK object and share
 * its lifetime, so the references its accessors give must not outlive it.
 */
#pragma once
// The account service: opened on one assessment account, it keeps the account's links to
// its sub-accounts with their shares, its automatic postings of the working year and new
// sub-accounts in three streams on a transaction of its own; ZapiszKonta writes them all
// and confirms the reserved numbers, Anuluj drops them.
#include <memory>
#include <string>

#include "core/Exception.h"
#include "konta/DBCounter.h"
#include "konta/TIdK.h"
#include "konta/TLstKsg.h"
#include "konta/TUdzKW.h"
#include "konta/TWlKont.h"
#include "utils/Ulamek.h"

namespace data {
class ClientDataSet;
}

namespace mng {
// Incomplete types here: a unique_ptr to one can be destroyed only where the full type is known,
// which is why TKontaK declares its constructor and destructor without bodies.
class StreamDB;
class TransactionDB;
}  // namespace mng

namespace konta {

// Lets a handler tell this service's errors from other core exceptions; the inherited constructors
// keep the ways of building one the same.
class EKontaKExc : public core::Exception {
public:
    using core::Exception::Exception;
    std::string className() const override { return "EKontaKExc"; }
};

// 1: rows are posted into their streams; 2: applied to the database; other: left as they are.
using TSposZapisu = int;

// Plain data with virtual accessors. The getters for text, id and owners return references into
// the object, so a later setter changes what the holder of such a reference sees.
class TKontoK {
public:
    explicit TKontoK(const TIdKK& id) : id_(id) {}
    virtual ~TKontoK() = default;
    virtual int GetOperator() const { return operator_; }
    virtual const std::string& GetOpis() const { return opis_; }
    virtual char GetStatus() const { return status_; }
    virtual const TIdKK& GetIdKK() const { return id_; }
    virtual const TWlKont& GetWlasciciele() const { return wlasciciele_; }
    virtual void SetOperator(int v) { operator_ = v; }
    virtual void SetOpis(const std::string& v) { opis_ = v; }
    virtual void SetStatus(char v) { status_ = v; }
    virtual void SetIdKK(const TIdKK& v) { id_ = v; }
    virtual void SetWlasciciele(const TWlKont& v);

private:
    int operator_ = 2;
    std::string opis_;
    char status_ = 'A';
    TIdKK id_;
    TWlKont wlasciciele_;
};

// The virtual destructor lets an owner delete the implementation through a pointer to this
// interface.
class TKontaKA {
public:
    virtual ~TKontaKA() = default;
    virtual data::ClientDataSet& GetListaKont() = 0;
    virtual core::Currency GetRata(int rata) = 0;
    virtual bool Usun() = 0;
    virtual TKontoK NoweKonto(int idZobow, const std::string& opis, TSposZapisu sposob, char status) = 0;
    virtual TKontoK NoweKonto(int idZobow, const TWlKont& wlasciciele, const std::string& opis, int idKontaW,
                              TSposZapisu sposob, char status) = 0;
    virtual bool ZapiszKonta() = 0;
    virtual void Anuluj() = 0;
};

class TKontaK : public TKontaKA {
public:
    static const std::string ErrAreKsg;

    TKontaK();
    ~TKontaK() override;
    // The object solely owns its transaction and streams, so a copy would have no state of its own
    // to work on.
    TKontaK(const TKontaK&) = delete;
    TKontaK& operator=(const TKontaK&) = delete;

    data::ClientDataSet& GetListaKont() override;
    core::Currency GetRata(int rata) override;
    bool Usun() override;
    TKontoK NoweKonto(int idZobow, const std::string& opis, TSposZapisu sposob, char status) override;
    TKontoK NoweKonto(int idZobow, const TWlKont& wlasciciele, const std::string& opis, int idKontaW,
                      TSposZapisu sposob, char status) override;
    bool ZapiszKonta() override;
    void Anuluj() override;
    virtual int GetLiczbaKontK();
    virtual bool GetActive() const { return m_Aktywne; }
    virtual bool GetKWKsg();
    // idKsg is taken by non-const reference: the caller must supply a variable, and may find it
    // changed after the call.
    virtual core::Currency GetRataKs(const TIdKK& kk, int rata, int& idKsg);
    virtual void Otworz(const TIdKW& konto);
    virtual void Zamknij();
    virtual void Odpisz(const TIdKK& kk, const core::TDateTime& data);
    virtual void CancelCounter();
    virtual void ApplyCounter();
    virtual void Ksieguj(const TLstKsg& ksiegowania, bool bilansuj);
    virtual void Ksieguj(const TLstKsg& ksiegowania, const TLstUdzKW& udzialy, bool bilansuj,
                         const std::string& razem);
    virtual bool SaKsg();

    void Stornuj();
    TIdKK NowyIdKonta(int idZobow);
    TLstKsg NaKK(const TLstKsg& ksiegowania, const TLstUdzKW& udzialy) const;
    TLstKsg BilansRaty(const TLstKsg& ksiegowania);
    bool BilansRaty(const TIdKK& kk, int rata, core::Currency& kwota, char& typ, int& idKsg);
    bool AreKsg(const TIdKW& kw, const TIdKK& kk);
    // Differs from the virtual GetKWKsg in the case of one letter; the two are separate methods
    // and an override of one leaves the other alone.
    bool getKWKsg();
    void KWZaks();
    std::string GetKsgStat();
    int GetKsg(int rok, int& idKsg);
    varia::Ulamek SumujUdzial();
    bool Validate(const std::string& plik);
    bool Validate(int idSystemu);
    // Static, so it works from the given list alone and needs no opened account.
    static core::TDateTime getMinDataKsg(const TLstKsg& ksiegowania);

    const TIdKW& GetIdKW() const { return m_IdKW; }
    const TLstIdKK& GetNoweKK() const { return m_NoweKK; }
    // The three stream accessors dereference their pointers unchecked, so the streams must exist
    // before a call.
    mng::StreamDB& KontaW() { return *m_KontaW; }
    mng::StreamDB& KontaK() { return *m_KontaK; }
    mng::StreamDB& Ksiegowania() { return *m_Ksiegowania; }

private:
    void wymagajOtwarcia() const;
    void otworzKsiegowania();
    int kodOperatora() const;

    TIdKW m_IdKW;
    std::unique_ptr<hvtools::DBCounter> m_LicznikKK;
    std::unique_ptr<hvtools::DBCounter> m_LicznikKsg;
    TLstIdKK m_NoweKK;
    bool m_Aktywne = false;
    // Members are destroyed in reverse order of declaration: the streams below go first, then this
    // transaction, then the counters. Moving it under the streams would end the transaction while
    // they still exist.
    std::unique_ptr<mng::TransactionDB> m_Transakcja;
    std::unique_ptr<mng::StreamDB> m_KontaW;
    std::unique_ptr<mng::StreamDB> m_KontaK;
    std::unique_ptr<mng::StreamDB> m_Ksiegowania;
};

}  // namespace konta
