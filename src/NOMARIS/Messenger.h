/*
 * Plain carrier of search texts: the host fixes the kind letter in the constructor and fills the
 * texts through the setters, and the person constructors read them back. Nothing is checked or
 * trimmed on the way.
 */
#pragma once
// Search criteria that a host module hands to the register's selection: a kind letter and
// twelve texts.
#include <string>

namespace nms {

class Messenger {
public:
    // The letter has no setter, so it has to be right here; OsobaBuilder::create() raises for a
    // letter other than F, M, N and P.
    explicit Messenger(char rodzaj = 'N') : rodzaj_(rodzaj) {}

    void setNazwa(const std::string& v) { nazwa_ = v; }
    void setNip(const std::string& v) { nip_ = v; }
    // The remaining criteria, for hosts that fill more than the name and the NIP.
    void setImie(const std::string& v) { imie_ = v; }
    void setRegon(const std::string& v) { regon_ = v; }
    // Not for natural persons alone: OsobaGlw takes this text as its number.
    void setPesel(const std::string& v) { pesel_ = v; }
    void setPkd(const std::string& v) { pkd_ = v; }
    void setMiasto(const std::string& v) { miasto_ = v; }
    void setUlica(const std::string& v) { ulica_ = v; }
    void setDom(const std::string& v) { dom_ = v; }
    void setLokal(const std::string& v) { lokal_ = v; }
    void setKod(const std::string& v) { kod_ = v; }
    void setPoczta(const std::string& v) { poczta_ = v; }

    char getRodzaj() const { return rodzaj_; }
    const std::string& getNazwa() const { return nazwa_; }
    // OsobaPrw reads this text as its short name, OsobaFiz as the first name.
    const std::string& getImie() const { return imie_; }
    const std::string& getNip() const { return nip_; }
    const std::string& getRegon() const { return regon_; }
    const std::string& getPesel() const { return pesel_; }
    const std::string& getPkd() const { return pkd_; }
    const std::string& getMiasto() const { return miasto_; }
    const std::string& getUlica() const { return ulica_; }
    const std::string& getDom() const { return dom_; }
    const std::string& getLokal() const { return lokal_; }
    const std::string& getKod() const { return kod_; }
    const std::string& getPoczta() const { return poczta_; }

private:
    char rodzaj_;
    std::string nazwa_, imie_, nip_, regon_, pesel_, pkd_, miasto_, ulica_, dom_, lokal_, kod_, poczta_;
};

}  // namespace nms
