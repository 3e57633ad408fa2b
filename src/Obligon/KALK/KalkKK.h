#pragma once
// The dues of an account: the open charges of the posting's account read from the data
// kinds, kept in a fixed order, a payment applied to them whole or in proportion, the
// interest on the dues and on the paid part per instalment, and the splits of a payment
// into principal and interest.
#include <map>
#include <memory>
#include <string>

#include "kalk/WplOdsDist.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"

namespace konta {
class TKsiegowanie;
}
namespace kyutils {
class TMyIni;
}

namespace data {
class DataSet;
}

namespace kalk {

class KalkOdsetekKsg;

class KalkKK {
public:
    class M_Key {
    public:
        core::TDateTime getDataWyk() const { return dataWyk_; }
        void setDataWyk(core::TDateTime v) { dataWyk_ = v; }
        int getRata() const { return rata_; }
        void setRata(int v) { rata_ = v; }
        const std::string& getStatus() const { return status_; }
        void setStatus(const std::string& v) { status_ = v; }
        int getIdZobowW() const { return idZobowW_; }
        void setIdZobowW(int v) { idZobowW_ = v; }
        int getIdRaty() const { return idRaty_; }
        void setIdRaty(int v) { idRaty_ = v; }
        char getStawkaVat() const { return stawkaVat_; }
        void setStawkaVat(char v) { stawkaVat_ = v; }
        bool operator==(const M_Key& o) const;
        // VAT letter, liability entry, due date, instalment id, instalment, status.
        bool operator<(const M_Key& o) const;

    private:
        core::TDateTime dataWyk_ = 0;
        int rata_ = -1;
        std::string status_;
        int idZobowW_ = -1;
        int idRaty_ = -1;
        char stawkaVat_ = 'U';
    };

    class M_Item {
    public:
        class M_ZobItem : public konta::TIdKK {
        public:
            core::Currency getKwota() const { return kwota_; }
            core::Currency getWplata() const { return wplata_; }
            core::Currency getKwotaVat() const { return kwotaVat_; }
            void setKwota(core::Currency v) { kwota_ = v; }
            void setKwotaVat(core::Currency v) { kwotaVat_ = v; }
            void setIds(int idZobow, int idKontaK) { setId1(idZobow), setId2(idKontaK); }
            // Takes the whole amount when it is not above reszta, else reszta.
            void setWplata(core::Currency& reszta);

        private:
            core::Currency kwota_;
            core::Currency wplata_;
            core::Currency kwotaVat_;
        };
        using Czesci = std::map<int, M_ZobItem>;

        core::Currency getKwota() const;
        core::Currency getKwota(const konta::TIdKK& filtr) const;
        core::Currency getWplata() const;
        core::Currency getWplata(const konta::TIdKK& filtr) const;
        bool hasIdKK(const konta::TIdKK& filtr) const;
        // Applies an amount to this due, in proportion when it covers it only in part; a
        // negative amount is refused.
        void setWplata(core::Currency& reszta);
        core::Currency getOds(KalkOdsetekKsg& kalk, const konta::TIdKK& filtr, core::TDateTime od,
                              core::TDateTime do_, int kodOds) const;
        core::Currency getOdsWplaty(KalkOdsetekKsg& kalk, core::TDateTime od, core::TDateTime do_) const;
        int getIdZobow() const;
        int getMinIdKsg(const konta::TIdKK& filtr) const;

        Czesci czesci;
    };

    using Naleznosci = std::map<M_Key, M_Item>;

    KalkKK();
    ~KalkKK();
    KalkKK(const KalkKK&) = delete;
    KalkKK& operator=(const KalkKK&) = delete;

    void open(const konta::TKsiegowanie& ksg);
    void clear();
    void load(const konta::TIdKK& filtr, int rataOd, int rataDo);
    void loadZal(const konta::TIdKK& filtr);

    void setWplata(const core::Currency& kwota);
    void clearWplata();
    core::Currency getReszta() const { return reszta_; }
    core::Currency getWplata() const;
    core::Currency getWplata(const konta::TIdKK& filtr) const;
    core::Currency getNal(const konta::TIdKK& filtr) const;
    core::Currency getCalaNal(const std::string& status);
    core::Currency getCaleWinien(const std::string& status);

    core::Currency getOds();
    core::Currency getNalOds(const konta::TIdKK& filtr);
    core::Currency getOdsZKonta();
    WplOds getWplOdsDist();
    WplOds getWplOds(const core::Currency& kwota);

    bool hasIdKK(const konta::TIdKK& filtr) const;
    konta::TIdKK getIdKK(int idZobow) const;
    int getIdZobow() const;
    int getMinRata(const konta::TIdKK& filtr) const;
    int getMaxRata(const konta::TIdKK& filtr) const;
    core::TDateTime getMinDataWyk(const konta::TIdKK& filtr) const;
    core::TDateTime getMinDataWykRat(const std::string& status, int rataOd, int rataDo) const;
    int getMinIdKsg(const konta::TIdKK& filtr) const;
    Naleznosci::iterator getItem(const M_Key& key);
    // The key of a row of the list of dues: its due date less one day, the status's first
    // letter, its instalment, liability entry and VAT letter.
    static M_Key kluczWiersza(data::DataSet& wiersz);
    // The due of such a row; ERangeError when there is none.
    Naleznosci::iterator itemWiersza(data::DataSet& wiersz);

    Naleznosci& naleznosci() { return nal_; }
    Naleznosci::iterator begin() { return nal_.begin(); }
    Naleznosci::iterator end() { return nal_.end(); }
    bool getPomijanie() const { return pomijanie_; }

private:
    void wczytaj(const char* rodzaj, const konta::TIdKK& filtr, int rataOd, int rataDo, bool zal);
    core::Currency sumaOds(const konta::TIdKK* filtr, bool wplaty);
    core::Currency sumaKolumny(const char* rodzaj, const std::string& status);
    bool liczy(const M_Item& item, const konta::TIdKK& filtr) const;
    int zobowPierwszej() const;

    Naleznosci nal_;
    std::unique_ptr<KalkOdsetekKsg> kalk_;
    core::Currency reszta_;
    std::unique_ptr<konta::TKsiegowanie> ksg_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    bool pomijanie_ = false;
};

}  // namespace kalk
