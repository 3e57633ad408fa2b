#pragma once
// One enforcement title in memory: its key, dates, amounts, debtors, office data and items
// (the charge postings it covers), the items also summed by date, instalment and liability.
// Plain values: copies are deep.
#include <map>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "manager/config/SysID.h"
#include "manager/user/PodmiotID.h"

class TytulID {
public:
    TytulID() = default;
    TytulID(mng::SysID system, int idKontaW, int rok, core::TDateTime data)
        : system_(system), idKontaW_(idKontaW), rok_(rok), data_(data) {}

    mng::SysID getIdSystemu() const { return system_; }
    int getIdKontaW() const { return idKontaW_; }
    // 0 or below: no number yet.
    int getNumer() const { return numer_; }
    int getRok() const { return rok_; }
    core::TDateTime getData() const { return data_; }
    std::string getSygnatura() const { return sygnatura_; }
    void setNumer(int numer) { numer_ = numer; }
    void setSygnatura(const std::string& s) { sygnatura_ = s; }

private:
    mng::SysID system_;
    int idKontaW_ = -1;
    int numer_ = -1;
    int rok_ = -1;
    core::TDateTime data_ = 0;
    std::string sygnatura_;
};

// One debtor: role "G" main owner, "I" co-owner, "P" proxy; choice "T" when on the title.
class TytulPodmiot {
public:
    mng::PodmiotID getPodmiotID() const { return id_; }
    void setPodmiotID(const mng::PodmiotID& id) { id_ = id; }
    std::string getStatus() const { return status_; }
    void setStatus(const std::string& s) { status_ = s; }
    std::string getWybor() const { return wybor_; }
    void setWybor(const std::string& w) { wybor_ = w; }
    // -1: no correspondence address.
    int getIdAdresuKor() const { return idAdresuKor_; }
    void setIdAdresuKor(int id) { idAdresuKor_ = id; }

private:
    mng::PodmiotID id_;
    std::string status_;
    std::string wybor_;
    int idAdresuKor_ = -1;
};

// One item, normally one unpaid charge posting.
class TytulItem {
public:
    int getIdZobow() const { return idZobow_; }
    void setIdZobow(int v) { idZobow_ = v; }
    int getIdKsg() const { return idKsg_; }
    void setIdKsg(int v) { idKsg_ = v; }
    int getOldIdKsg() const { return oldIdKsg_; }
    void setOldIdKsg(int v) { oldIdKsg_ = v; }
    int getRok() const { return rok_; }
    void setRok(int v) { rok_ = v; }
    int getRokObr() const { return rokObr_; }
    void setRokObr(int v) { rokObr_ = v; }
    int getRata() const { return rata_; }
    void setRata(int v) { rata_ = v; }
    core::TDateTime getDataOds() const { return dataOds_; }
    void setDataOds(core::TDateTime v) { dataOds_ = v; }
    core::Currency getOdsetki() const { return odsetki_; }
    void setOdsetki(core::Currency v) { odsetki_ = v; }
    std::string getStatus() const { return status_; }
    void setStatus(const std::string& v) { status_ = v; }
    core::Currency getKwota() const { return kwota_; }
    void setKwota(core::Currency v) { kwota_ = v; }
    // "L": the charge belongs to the joint monetary liability.
    std::string getLaczne() const { return laczne_; }
    void setLaczne(const std::string& v) { laczne_ = v; }
    int getIdDok() const { return idDok_; }
    void setIdDok(int v) { idDok_ = v; }
    // '~': no kind set.
    char getTyp() const { return typ_; }
    void setTyp(char v) { typ_ = v; }

    // The liability's full name from the dictionary: "Łączne zobowiązanie pieniężne" for 0,
    // empty for -1; the dictionary's error for an id it does not hold.
    std::string getNazwaZobow() const;

private:
    int idZobow_ = -1;
    int idKsg_ = 0;
    int oldIdKsg_ = 0;
    int rok_ = 0;
    int rokObr_ = 0;
    int rata_ = 0;
    core::TDateTime dataOds_ = 0;
    core::Currency odsetki_;
    std::string status_ = "0";
    core::Currency kwota_;
    std::string laczne_ = "0";
    int idDok_ = 0;
    char typ_ = '~';
};

// Key of the summed items: date, instalment, liability (0 for the joint liability).
struct Klucz {
    core::TDateTime data = 0;
    int rata = 0;
    int idZobow = 0;

    friend bool operator<(const Klucz& a, const Klucz& b)
    {
        if (a.data != b.data) return a.data < b.data;
        if (a.rata != b.rata) return a.rata < b.rata;
        return a.idZobow < b.idZobow;
    }
};

class Tytul {
public:
    Tytul();

    const TytulID& getId() const { return id_; }
    TytulID& getId() { return id_; }
    void setId(const TytulID& id) { id_ = id; }

    core::TDateTime getDataWyst() const { return dataWyst_; }
    void setDataWyst(core::TDateTime d) { dataWyst_ = d; }
    core::TDateTime getDataPotw() const { return dataPotw_; }
    void setDataPotw(core::TDateTime d) { dataPotw_ = d; }
    core::TDateTime getDataUpom() const { return dataUpom_; }
    void setDataUpom(core::TDateTime d) { dataUpom_ = d; }

    mng::PodmiotID getPodmiot() const { return podmiot_; }
    // The main debtor; entries of the list with its ids become "G", other "G" entries "I".
    void setPodmiot(const TytulPodmiot& p);

    core::Currency getKoszty() const { return koszty_; }
    void setKoszty(core::Currency v) { koszty_ = v; }
    core::Currency getKoszty1() const { return koszty1_; }
    void setKoszty1(core::Currency v) { koszty1_ = v; }
    std::string getStatus() const { return status_; }
    void setStatus(const std::string& s) { status_ = s; }
    float getProcent() const { return procent_; }
    void setProcent(float p) { procent_ = p; }
    std::string getBank() const { return bank_; }
    void setBank(const std::string& s) { bank_ = s; }
    std::string getKonto() const { return konto_; }
    void setKonto(const std::string& s) { konto_ = s; }
    std::string getOrgan() const { return organ_; }
    void setOrgan(const std::string& s) { organ_ = s; }
    std::string getNipWierz() const { return nipWierz_; }
    void setNipWierz(const std::string& s) { nipWierz_ = s; }
    std::string getRodzajZob() const { return rodzajZob_; }
    void setRodzajZob(const std::string& s) { rodzajZob_ = s; }
    void setLzp(bool lzp) { lzp_ = lzp; }
    std::string getPattern() const { return pattern_; }
    void setPattern(const std::string& s) { pattern_ = s; }

    // Items: the list in the order added and the map summed by key, filled together.
    void addItem(const TytulItem& item);
    void clearItems();
    const std::vector<TytulItem>& getItems() const { return items_; }
    // The i-th map entry (in key order) when the joint-liability flag is set, else the
    // i-th list item; a default item out of range.
    TytulItem getItem(int i) const;
    int getLiczbaPozycji() const { return static_cast<int>(items_.size()); }
    // i = 0: the liability of the only item, 0 for none or several; else list item i's.
    int getIdZobow(int i) const;
    core::Currency getSumaKwot() const;
    core::Currency getSumaOdsetek() const;
    // Rounds the interest of the map entries and the list items to their liabilities'
    // digits; with minimum, an entry whose interest is not above its liability's minimum
    // (14 for the joint liability) drops its interest, and so do the items summed into it.
    void roundOdsetki(bool minimum);

    void addPodmiot(const TytulPodmiot& p) { podmioty_.push_back(p); }
    void clearPodmioty() { podmioty_.clear(); }
    const std::vector<TytulPodmiot>& getPodmioty() const { return podmioty_; }
    int getLiczbaPodmiotow() const { return static_cast<int>(podmioty_.size()); }
    TytulPodmiot getPodmiotAt(int i) const;
    // The ids of the i-th chosen co-debtor (not "G", choice "T"); -1 / -1 when none.
    mng::PodmiotID getWspolnik(int i) const;

private:
    static Klucz kluczOf(const TytulItem& item);

    TytulID id_;
    core::TDateTime dataWyst_;
    core::TDateTime dataPotw_;
    core::TDateTime dataUpom_ = 0;
    mng::PodmiotID podmiot_;
    core::Currency koszty_;
    core::Currency koszty1_;
    std::string status_;
    float procent_ = 0;
    std::string bank_;
    std::string konto_;
    std::string organ_;
    std::string nipWierz_;
    std::string rodzajZob_;
    bool lzp_ = false;
    std::string pattern_;
    std::vector<TytulItem> items_;
    std::vector<TytulPodmiot> podmioty_;
    std::map<Klucz, TytulItem> mapa_;
};
