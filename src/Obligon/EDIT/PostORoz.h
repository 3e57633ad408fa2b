#pragma once
// The decision on a payment's distribution ("Postanowienie o rozksiegowaniu"): the editor of
// section "POR EDITOR" with the figures of the last distribution, the account and the
// liability. The posting code fills it through the setters, then calls edit or print.
#include <string>

#include "Obligon/EDIT/Editor.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"

namespace edit {

class PostORoz : public Editor {
public:
    static PostORoz& instance();
    ~PostORoz() override;

    void setWplata(const core::Currency& v) { wplata_ = v; }
    void setOds(const core::Currency& v) { ods_ = v; }
    void setKoszty(const core::Currency& v) { koszty_ = v; }
    void setDataKsg(const core::TDateTime& v) { dataKsg_ = v; }
    void setDataWyk(const core::TDateTime& v) { dataWyk_ = v; }
    void setZobow(int v) { zobow_ = v; }
    void setOkres(const std::string& v) { okres_ = v; }
    void setIdKW(const konta::TIdKW& v) { idKW_ = konta::TIdKW(v.getId1(), v.getId2()); }

    core::Currency getWplata() const { return wplata_; }
    core::Currency getOds() const { return ods_; }
    core::Currency getKoszty() const { return koszty_; }
    core::Currency getRazem() const { return wplata_ + ods_ + koszty_; }
    core::TDateTime getDataKsg() const { return dataKsg_; }
    core::TDateTime getDataWyk() const { return dataWyk_; }
    int getZobow() const { return zobow_; }
    const std::string& getOkres() const { return okres_; }
    konta::TIdKW getIdKW() const { return konta::TIdKW(idKW_.getId1(), idKW_.getId2()); }
    std::string getIdSys() const;

    // The decision number of the document being output, "00000": taken from counter
    // "OBLPOR" of the booking date's year at its first use in a print or an edit and
    // confirmed at once; every later use in the same output shows it again. Official
    // numbers have no gaps: a preview takes none and shows "_____" in its place.
    std::string numerPostanowienia();

private:
    PostORoz();

    core::Currency wplata_;
    core::Currency ods_;
    core::Currency koszty_;
    konta::TIdKW idKW_{-1, -1};
    core::TDateTime dataKsg_ = 0;
    core::TDateTime dataWyk_ = 0;
    int zobow_ = 0;
    std::string okres_;

    unsigned long numerDla_ = 0;  // the output the number belongs to (0: none)
    std::string numer_;
};

}  // namespace edit
