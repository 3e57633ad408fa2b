#pragma once
// The value records of the account interfaces: account ids and the accounts found for a
// person, shares, the address of an account's object, documents, the archive status and
// the texts of VAT codes.
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "manager/db/VirtAccountNum.h"
#include "manager/formatki/Dictionary.h"

namespace nms {
class Adres;
}
namespace mng {
class Query;
}

namespace swm {

// One account of one system: the system and the account's key in it.
using KontoID = mng::EntityID;

class Konto {
public:
    Konto(const KontoID& id, std::string opis, std::string rola)
        : id_(id), opis_(std::move(opis)), rola_(std::move(rola)) {}
    const KontoID& getKontoID() const { return id_; }
    const std::string& getOpis() const { return opis_; }
    const std::string& getRola() const { return rola_; }

private:
    KontoID id_;
    std::string opis_;
    std::string rola_;
};

class Konta {
public:
    void add(const Konto& k) { items_.push_back(k); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Konto& operator[](std::size_t i) const { return items_[i]; }

private:
    std::vector<Konto> items_;
};

// An owner's share; a numerator below 0, a denominator not above 0 or below the numerator
// leaves it undefined (-1, 1).
class Udzial {
public:
    Udzial() = default;
    Udzial(int licznik, int mianownik) { set(licznik, mianownik); }
    void set(int licznik, int mianownik);
    bool isDefined() const { return licznik_ != -1; }
    int getLicznik() const { return isDefined() ? licznik_ : 0; }
    int getMianownik() const { return mianownik_; }
    std::string toString() const;

private:
    int licznik_ = -1;
    int mianownik_ = 1;
};

// The address of the object an account concerns (the leased or taxed property).
class Adres {
public:
    const std::string& getKraj() const { return kraj_; }
    const std::string& getWojewodztwo() const { return wojewodztwo_; }
    const std::string& getPowiat() const { return powiat_; }
    const std::string& getGmina() const { return gmina_; }
    const std::string& getMiasto() const { return miasto_; }
    const std::string& getTypUl() const { return typUl_; }
    const std::string& getUlica() const { return ulica_; }
    const std::string& getNumer() const { return numer_; }
    const std::string& getLokal() const { return lokal_; }
    const std::string& getKod() const { return kod_; }
    const std::string& getPoczta() const { return poczta_; }
    void setMiasto(const std::string& v) { miasto_ = v; }
    void setTypUl(const std::string& v) { typUl_ = v; }
    void setUlica(const std::string& v) { ulica_ = v; }
    void setNumer(const std::string& v) { numer_ = v; }
    void setLokal(const std::string& v) { lokal_ = v; }
    void setKod(const std::string& v) { kod_ = v; }
    void setPoczta(const std::string& v) { poczta_ = v; }
    void clear() { *this = Adres(); }

    // The post office (the town when none), the postal code before it when asked for.
    std::string miejscowoscPoczty(bool withKod) const;
    nms::Adres toAdresRejestru() const;
    std::string getUlicaText() const;
    std::string getAdresText(bool withPostOffice) const;

private:
    std::string kraj_, wojewodztwo_, powiat_, gmina_, miasto_, typUl_, ulica_, numer_, lokal_, kod_, poczta_;
};

// A document id; 0 or less is undefined (-1).
class DocId {
public:
    DocId() = default;
    DocId(int id) { set(id); }
    void set(int id) { id_ = id <= 0 ? -1 : id; }
    bool isDefined() const { return id_ != -1; }
    int value() const { return id_; }
    std::string toString() const;

private:
    int id_ = -1;
};

class DocDescp {
public:
    const DocId& getDocId() const { return id_; }
    void setDocId(const DocId& id) { id_ = id; }
    const std::string& getNumer() const { return numer_; }
    void setNumer(const std::string& v) { numer_ = v; }
    const std::string& getNumerSprawy() const { return numerSprawy_; }
    void setNumerSprawy(const std::string& v) { numerSprawy_ = v; }
    const std::string& getRodzaj() const { return rodzaj_; }
    void setRodzaj(const std::string& v) { rodzaj_ = v; }
    core::TDateTime getData() const { return data_; }
    void setData(core::TDateTime v) { data_ = v; }

private:
    DocId id_;
    std::string numer_, numerSprawy_, rodzaj_;
    core::TDateTime data_{};
};

// The archive status of an account ('U' undefined, 'N' current, 'T' archived).
class StatusKonta {
public:
    enum Rodzaj : char { Nieokreslony = 'U', Aktualne = 'N', Archiwalne = 'T' };
    static std::string text(Rodzaj r);
    // The letter in single quotes, for a comparison with the ARCHIWUM column.
    static std::string sqlText(Rodzaj r);
    static mng::Dictionary<Rodzaj> dictionary();

    // The statuses in a combo box, the empty entry left out with withoutUndefined.
    class Combo : public mng::DictionaryCombo<Rodzaj> {
    public:
        Combo(ui::ComboBox* box, bool withoutUndefined)
            : mng::DictionaryCombo<Rodzaj>(box, StatusKonta::dictionary(), withoutUndefined) {}
        Rodzaj getRodzaj() const { return getSelected(); }
        // Adds "column = 'N'" (AND) for a selected status; false and nothing without one.
        bool addPredicate(mng::Query& query, const std::string& column) const;
    };
};

// The VAT code letters of the postings' VAT column.
inline constexpr char kodyVat[] = {'A', 'B', 'C', 'D', 'E', 'N', 'Z'};
char kodVatLetter(const std::string& text, char defaultLetter);
std::string kodVatLetterText(char letter);
// "np" for an empty text, the rate of a known letter, otherwise the text unchanged.
std::string kodVatText(const std::string& text);

}  // namespace swm
