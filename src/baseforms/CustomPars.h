#pragma once
// The posting defaults of the ledger's posting window: the values the operator used last,
// loaded from the program INI file at the first use and written back when the program ends.
// One object for the whole run.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"

namespace kyutils {
class TMyIni;
}

namespace obgui {

class CustomPars {
public:
    // The single object, constructed (and the INI file read) at the first call; when
    // construction fails the error is raised and the next call tries again.
    static CustomPars& instance();
    // Ends the object now as at program end (writing the INI file); the next instance()
    // constructs it again. Nothing happens when it was never constructed.
    static void release();

    ~CustomPars();
    CustomPars(const CustomPars&) = delete;
    CustomPars& operator=(const CustomPars&) = delete;

    core::TDateTime getDataKsg() const { return dataKsg_; }
    core::TDateTime getDataWyk() const { return dataWyk_; }
    core::TDateTime getDataRlz() const { return dataRlz_; }
    char getTyp() const { return typ_; }
    char getKorekta() const { return korekta_; }
    char getForma() const { return forma_; }
    core::Currency getOstatniaKwota() const { return ostatniaKwota_; }
    // The instalment of the posting last opened in the edit form.
    int getRataEd() const { return rataEd_; }
    std::string getNotes() const { return notes_; }
    core::Currency getKwota() const { return kwota_; }

    void setDataKsg(core::TDateTime v) { dataKsg_ = v; }
    void setDataWyk(core::TDateTime v) { dataWyk_ = v; }
    void setDataRlz(core::TDateTime v) { dataRlz_ = v; }
    void setTyp(char v) { typ_ = v; }
    void setKorekta(char v) { korekta_ = v; }
    void setForma(char v) { forma_ = v; }
    void setRata(int v) { rata_ = v; }
    void setPrzOdp(int v) { przOdp_ = v; }
    void setOstatniaKwota(core::Currency v) { ostatniaKwota_ = v; }
    void setRataEd(int v) { rataEd_ = v; }
    void setNotes(const std::string& v) { notes_ = v; }
    void setKwota(core::Currency v) { kwota_ = v; }

private:
    CustomPars();
    void write();

    core::TDateTime dataKsg_ = 0;
    core::TDateTime dataWyk_ = 0;
    core::TDateTime dataRlz_ = 0;
    char typ_ = 'W';
    char korekta_ = 'W';
    int rata_ = 1;
    int przOdp_ = 1;
    char forma_ = 'K';
    core::Currency kosztyAdm_;
    core::Currency ostatniaKwota_;
    int rataEd_ = 1;
    std::string notes_;
    core::Currency kwota_;
    std::unique_ptr<kyutils::TMyIni> ini_;
};

}  // namespace obgui
