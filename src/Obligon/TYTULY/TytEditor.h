#pragma once
// The editor of the enforcement-title document ("TYT EDITOR"): holds the title being
// printed and its account's address, and answers the title macros (TytMakra.h). One
// document per title: the main debtor and every chosen co-debtor, each person loaded from
// the entity register at every call.
#include <map>
#include <memory>
#include <string>

#include "Obligon/EDIT/Editor.h"
#include "Obligon/TYTULY/Tytul.h"
#include "swm/Konto.h"

namespace swm {
class DocReader;
}
namespace kyutils {
class TMyIni;
}

// The title template installed in "WZORCE" beside the program, while "Pattern" is empty.
inline constexpr const char* kWzorzecTytulu = "TYTUL.DOK";

class TytEditor : public edit::Editor {
public:
    // One document reader per system, made on first use.
    class M_Reader {
    public:
        M_Reader();
        ~M_Reader();
        swm::DocReader& get(mng::SysID system);

    private:
        std::map<int, std::unique_ptr<swm::DocReader>> readers_;
    };

    static TytEditor& instance();
    static kyutils::TMyIni& getIni();
    ~TytEditor() override;

    // Copies the title in and reads its account's address from the account's system; an
    // error passes on with the previous address kept.
    void setTytul(const Tytul& tytul);
    swm::Adres getAdres() const { return adres_; }
    const Tytul& getTytul() const { return tytul_; }

    std::string getNipWierz();
    std::string getOrgan();
    std::string getAktNot1();
    std::string getAktNot2();
    std::string getBank();
    std::string getKonto();
    std::string getNumer();
    int getRok() const { return tytul_.getId().getRok(); }
    std::string getSygnatura() const { return tytul_.getId().getSygnatura(); }
    int getIdKontaW() const { return tytul_.getId().getIdKontaW(); }
    std::string getData() const;
    core::TDateTime getDataPotw() const { return tytul_.getDataPotw(); }
    core::TDateTime getDataUpom() const { return tytul_.getDataUpom(); }
    core::Currency getKoszty() const { return tytul_.getKoszty(); }
    core::Currency getKoszty1() const { return tytul_.getKoszty1(); }
    float getProcent() const { return tytul_.getProcent(); }
    core::Currency getKwota() const { return tytul_.getSumaKwot(); }
    core::Currency getOdsetki() const { return tytul_.getSumaOdsetek(); }
    core::TDateTime getDataOds() const;
    int getLiczbaPozycji() const { return tytul_.getLiczbaPozycji(); }
    int getLiczbaWspolnikow() const { return tytul_.getLiczbaPodmiotow(); }
    int getKartki() const { return tytul_.getLiczbaPodmiotow() < 8 ? 5 : 6; }
    std::string getX1(int n) const;
    std::string getX2(int n) const;
    std::string getX3(int n) const;
    core::Currency getKwotaPoz(int i) const { return tytul_.getItem(i).getKwota(); }
    core::Currency getOdsetkiPoz(int i) const { return tytul_.getItem(i).getOdsetki(); }
    core::TDateTime getDataOdsPoz(int i) const { return tytul_.getItem(i).getDataOds(); }
    int getRataPoz(int i) const { return tytul_.getItem(i).getRata(); }
    std::string getNazZob(int i) const;

    std::string getNazwa();
    std::string getNazwaSkr();
    std::string getNip();
    std::string getPeselRegon();
    std::string getDataUr();
    std::string getTelefon();
    std::string getKraj();
    std::string getWoj();
    std::string getPowiat();
    std::string getGmina();
    std::string getMiasto();
    std::string getUlica();
    std::string getDom();
    std::string getLokal();
    std::string getKod();
    std::string getPoczta();

    std::string getNazwaWsp(int i);
    std::string getNipWsp(int i);
    std::string getKrajWsp(int i);
    std::string getWojWsp(int i);
    std::string getPowiatWsp(int i);
    std::string getGminaWsp(int i);
    std::string getMiastoWsp(int i);
    std::string getUlicaWsp(int i);
    std::string getDomWsp(int i);
    std::string getLokalWsp(int i);
    std::string getKodWsp(int i);
    std::string getPocztaWsp(int i);

    std::string getNRB();
    std::string getCechaSpec();
    std::string getNumerSpr();
    std::string getSygnaturaDok(const std::string& etykieta);

private:
    TytEditor();
    mng::EntityID konto() const;

    M_Reader readers_;
    Tytul tytul_;
    swm::Adres adres_;
};
