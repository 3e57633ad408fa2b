/*
 * Keeps an address as separate nullable texts beside its id and type, so a missing part can be
 * told from an empty one. An object is filled from a data set row, from search criteria or through
 * the setters; the text methods, save and toXML are const and leave it unchanged. The string
 * getters return copies, while getId returns a reference that lives only as long as the address.
 */
#pragma once
// One address row of NM_ADRES in memory, its street line and one-line text (the form in
// which every subsystem shows a payer's address), its XML element; the address id value.
#include <memory>
#include <string>

#include "NOMARIS/NmDefs.h"
#include "manager/db/DbAdapters.h"
#include "xml/XMLSequence.h"

namespace data {
class DataSet;
}
namespace xmlLib {
class XMLSequence;
}

// An address id: 0 and above, -1 undefined.
class AdresID {
public:
    AdresID() = default;
    explicit AdresID(int id) { set(id); }
    // Every negative number is stored as -1: set(-7) gives -1 and set(0) gives 0. The value is
    // therefore never below -1, and isDefined needs only the one comparison.
    void set(int id) { id_ = id >= 0 ? id : -1; }
    bool isDefined() const { return id_ != -1; }
    int getValue() const { return id_; }
    int toInt() const { return id_; }
    std::string toString(const std::string& prefix = {}) const;
    // Two undefined ids compare equal, as both hold -1, so test isDefined before taking equality
    // to mean the same row.
    friend bool operator==(const AdresID& a, const AdresID& b) { return a.id_ == b.id_; }

private:
    int id_ = -1;
};

namespace nms {

class Messenger;

class Adres {
public:
    Adres() = default;
    explicit Adres(const Messenger& criteria);
    // LoaderNM passes the joined NM_MAIN and NM_ADRES row here, while that row is still open.
    explicit Adres(data::DataSet& dataSet);

    const AdresID& getId() const { return id_; }
    mng::dbString getKraj() const { return kraj_; }
    mng::dbString getWojewodztwo() const { return wojewodztwo_; }
    mng::dbString getPowiat() const { return powiat_; }
    mng::dbString getGmina() const { return gmina_; }
    mng::dbString getDzielnica() const { return dzielnica_; }
    mng::dbString getMiasto() const { return miasto_; }
    mng::dbString getUlica() const { return ulica_; }
    mng::dbString getDom() const { return dom_; }
    mng::dbString getLokal() const { return lokal_; }
    mng::dbString getKod() const { return kod_; }
    mng::dbString getPoczta() const { return poczta_; }
    mng::dbString getTypUlicy() const { return typUlicy_; }
    Defines::TypAdresu getTypAdresu() const { return typ_; }

    void setId(const AdresID& id) { id_ = id; }
    // The setters take a plain string, so null cannot be passed through them.
    void setKraj(const std::string& v) { kraj_.set(v); }
    void setWojewodztwo(const std::string& v) { wojewodztwo_.set(v); }
    void setPowiat(const std::string& v) { powiat_.set(v); }
    void setGmina(const std::string& v) { gmina_.set(v); }
    void setMiasto(const std::string& v) { miasto_.set(v); }
    void setUlica(const std::string& v) { ulica_.set(v); }
    void setDom(const std::string& v) { dom_.set(v); }
    void setLokal(const std::string& v) { lokal_.set(v); }
    void setKod(const std::string& v) { kod_.set(v); }
    void setPoczta(const std::string& v) { poczta_.set(v); }
    void setTypUlicy(const std::string& v) { typUlicy_.set(v); }
    void setTypAdresu(Defines::TypAdresu t) { typ_ = t; }

    std::string getUlicaText(bool withStreetType) const;
    std::string getAdresText(bool withPostOffice) const;

    void load(data::DataSet& dataSet);
    void save(data::DataSet& dataSet) const;
    // Assigning a fresh object also returns the id to undefined and the type to taInny; a field
    // added later is reset without a change here.
    void clear() { *this = Adres(); }
    // The "Adres" element, owned by the caller; null when building failed.
    std::unique_ptr<xmlLib::XMLSequence> toXML() const;

private:
    AdresID id_;
    mng::dbString kraj_, wojewodztwo_, powiat_, gmina_, dzielnica_, miasto_, ulica_, dom_, lokal_, kod_, poczta_,
        typUlicy_;
    Defines::TypAdresu typ_ = Defines::taInny;
};

// Filled: not null and not empty.
inline bool filled(const mng::dbString& s) { return !s.isNull() && !s.value().empty(); }

}  // namespace nms
