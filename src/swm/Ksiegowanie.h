#pragma once
// A booked posting handed back to the account's source system.
#include <string>

#include "swm/Konto.h"

namespace swm {

class Ksiegowanie {
public:
    void setKontoID(const KontoID& k) { konto_ = k; }
    void setIdKontaK(int v) { idKontaK_ = v; }
    void setIdZobow(int v) { idZobow_ = v; }
    void setRok(int v) { rok_ = v; }
    void setTyp(char v) { typ_ = v; }
    void setBiezace(bool v) { biezace_ = v; }
    void setIdRaty(int v) { idRaty_ = v; }
    void setKontrKsg(int v) { kontrKsg_ = v; }
    void setOpis(const std::string& v) { opis_ = v; }

    const KontoID& getKontoID() const { return konto_; }
    int getIdZobow() const { return idZobow_; }
    int getRok() const { return rok_; }
    char getTyp() const { return typ_; }
    bool isBiezace() const { return biezace_; }
    int getIdRaty() const { return idRaty_; }
    int getKontrKsg() const { return kontrKsg_; }
    const std::string& getOpis() const { return opis_; }
    bool hasOpis() const { return !opis_.empty(); }

private:
    KontoID konto_;
    int idKontaK_ = -1;
    int idZobow_ = -1;
    int rok_ = 0;
    char typ_ = ' ';
    bool biezace_ = true;
    int idRaty_ = -1;
    int kontrKsg_ = -1;
    std::string opis_;
};

}  // namespace swm
