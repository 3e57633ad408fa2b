#pragma once
// The named data kinds through which the ledger's calculators read the postings of an
// account: three query kinds ("AllKsg", "ActKsg", "K2W") and five list kinds that balance
// the account in memory and show a filtered view of the "AllKsg" rows with BILANS filled
// ("ListaNal", "ListaAllNal", "ListaAllWinien", "ListaZal", "KontrKsg"). One registry holds
// one instance of each; opening a kind replaces its rows for every holder.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace data {
class ClientDataSet;
class DataSet;
class Field;
}  // namespace data
namespace mng {
class StreamDB;
}
namespace konta {
class TKonto;
class TKsiegowanie;
class TGrupyKsg;
class TIdKK;
}  // namespace konta

namespace Data4Ksg {

class OdczytKsiegowan;

class IDaneKonta {
public:
    virtual data::DataSet& dataSet() = 0;
    // _Wybor 0: the posting's sub-account; 1: its assessment account.
    virtual void open(const konta::TKsiegowanie& ksg, const int wybor) = 0;
    virtual void close() = 0;
    virtual data::Field& fieldByName(const std::string& name) = 0;
    virtual ~IDaneKonta() = default;
};

// A kind that runs one statement.
class DKZapytanie : public IDaneKonta {
public:
    DKZapytanie();
    ~DKZapytanie() override;
    data::DataSet& dataSet() override;
    void close() override;
    data::Field& fieldByName(const std::string& name) override;
    data::ClientDataSet& klient();

protected:
    // Runs the statement with the account's ids as :A and :B (and :ROK when given).
    void otworz(const std::string& sql, const konta::TKsiegowanie& ksg, int wybor, bool zRokiem,
                const std::string& dalej = {});
    std::unique_ptr<mng::StreamDB> stream_;
};

// Every open reads the account afresh, but when the account's postings of the year are
// as they were at the last read (their number and the versions the database gave them),
// the rows come from a copy of that read instead of from the database; when some were
// written since, only those are read (by the versions of the rows) into a copy of the rest.
class DKAllKsg : public DKZapytanie {
public:
    // pamietaj false: a single read, nothing kept for the next open.
    explicit DKAllKsg(bool pamietaj = true);
    ~DKAllKsg() override;
    // The registry's "AllKsg", the one the lists and the posting window share.
    static DKAllKsg& zRejestru();
    void open(const konta::TKsiegowanie& ksg, const int wybor) override;
    // The read the open rows come from: the same number, the same rows.
    std::uint64_t wersja() const { return wersja_; }
    // The account of the open rows loaded (every row whose status is not 'S') and balanced
    // with both options on, its date the given one; one made from the same read for the same
    // date is handed out again, so holders only read it.
    std::shared_ptr<konta::TKonto> zbilansowane(const core::TDateTime& data);
    // A posting was written (by the program) since the last open: the next open reads the
    // versions of the rows at once instead of first asking whether any changed.
    void zapisano();

    // While one lives, the registry's "AllKsg" opened again on the account it read in that
    // time takes that read without asking the database: one computation, one read. Opens
    // after the last one ends ask again.
    class JedenOdczyt {
    public:
        JedenOdczyt();
        ~JedenOdczyt();
        JedenOdczyt(const JedenOdczyt&) = delete;
        JedenOdczyt& operator=(const JedenOdczyt&) = delete;

    private:
        DKAllKsg& k_;
    };

private:
    int jedenOdczyt_ = 0;
    bool sprawdzony_ = false;  // in that time
    bool pamietaj_;
    std::unique_ptr<OdczytKsiegowan> odczyt_;
    std::uint64_t wersja_ = 0;
    std::shared_ptr<konta::TKonto> bilans_;
    std::uint64_t bilansWersja_ = 0;
    core::TDateTime bilansData_ = 0;
};

class DKActKsg : public DKZapytanie {
public:
    void open(const konta::TKsiegowanie& ksg, const int wybor) override;
};

class DKKK2KW : public DKZapytanie {
public:
    void open(const konta::TKsiegowanie& ksg, const int wybor) override;
};

// A balanced view of the "AllKsg" rows.
class DKLista : public IDaneKonta {
public:
    ~DKLista() override;
    data::DataSet& dataSet() override;
    void open(const konta::TKsiegowanie& ksg, const int wybor) override;
    void close() override;
    data::Field& fieldByName(const std::string& name) override;

protected:
    explicit DKLista(const char* klasa);
    virtual void bilansuj(const int wybor);
    // The view of "AllKsg" as opened for the kind's condition, and BILANS written into it.
    void pokazWidok();
    void wpiszBilanse();
    virtual std::string getWhereCond();
    virtual std::string warunekRodzaju() const = 0;
    // The group whose copies give BILANS: the arrears (what is still open) unless a kind
    // says otherwise.
    virtual konta::TGrupyKsg& grupa();
    // BILANS of a posting the group does not hold.
    virtual bool pelnaKwotaOczekujacych() const { return true; }
    virtual void zamknijInne() {}
    template <class F>
    void chron(const char* operacja, const std::string& sygnatura, int line, F&& body);

    std::string klasa_;
    std::unique_ptr<data::ClientDataSet> widok_;
    std::unique_ptr<konta::TKsiegowanie> ksg_;
    std::shared_ptr<konta::TKonto> konto_;
};

class DKLNal : public DKLista {
public:
    DKLNal() : DKLista("DKLNal") {}

protected:
    std::string warunekRodzaju() const override;
};

class DKLAllNal : public DKLista {
public:
    DKLAllNal() : DKLista("DKLAllNal") {}

protected:
    std::string warunekRodzaju() const override;
    konta::TGrupyKsg& grupa() override;
};

class DKLAllWinien : public DKLista {
public:
    DKLAllWinien() : DKLista("DKLAllWinien") {}

protected:
    std::string warunekRodzaju() const override;
    konta::TGrupyKsg& grupa() override;
};

class DKKontrKsg : public DKLista {
public:
    DKKontrKsg() : DKLista("DKKontrKsg") {}

protected:
    std::string warunekRodzaju() const override;
};

// Its rows are taken when it opens; the two accounts and BILANS are worked out when the
// rows are first read, so an open nobody reads costs no balancing.
class DKLZal : public DKLista {
public:
    DKLZal();
    ~DKLZal() override;
    data::DataSet& dataSet() override;
    void open(const konta::TKsiegowanie& ksg, const int wybor) override;
    data::Field& fieldByName(const std::string& name) override;

protected:
    void bilansuj(const int wybor) override;
    std::string warunekRodzaju() const override;
    konta::TGrupyKsg& grupa() override;
    bool pelnaKwotaOczekujacych() const override { return false; }
    void zamknijInne() override;

private:
    std::unique_ptr<data::ClientDataSet> doDaty_;
    std::unique_ptr<konta::TKonto> kontoNaDzien_;
    // What both accounts were made from: the read of "AllKsg", its account and the dates.
    struct Zrodlo {
        std::uint64_t wersja = 0;
        int wybor = -1;
        core::TDateTime dataKsg = 0, dataWyk = 0;
        bool operator==(const Zrodlo&) const = default;
    } zrodlo_, otwarty_;
    bool czeka_ = false;  // opened, BILANS not yet written
    void otworzDoDaty(const int wybor);
    void policz();
    void dokoncz();
};

// What is open now of the dues with the given ids (their charges' ID_KSG) on the posting's
// assessment account: the account's postings of the year read afresh, committed ones only,
// and balanced as "ListaNal" balances them. A due the account no longer holds is absent.
std::map<int, core::Currency> otwarteNaleznosci(const konta::TKsiegowanie& ksg, const std::set<int>& ids);

// The earliest DATA_WYK of the postings "ListaNal" could hold as dues of the instalment rata
// (not 0) for the posting's account and year and the sub-account f (an id of 0 or less: any),
// whatever their balance: no due of them is earlier. 31 December 9999 when there are none;
// nothing when one has no date. Read from the database, not from the kinds.
std::optional<core::TDateTime> najwczesniejszyTerminRaty(const konta::TKsiegowanie& ksg, const konta::TIdKK& f,
                                                         int rata);

class DKFactory {
public:
    static DKFactory& instance();
    // Drops every kind (another database); the next instance builds them anew.
    static void zwolnij();
    ~DKFactory();
    // Null for a name not registered (exact).
    IDaneKonta* get(const std::string& name) const;

private:
    DKFactory();
    std::map<std::string, std::unique_ptr<IDaneKonta>> rodzaje_;
};

}  // namespace Data4Ksg
