#pragma once
// The arrears of a title: one row per item with a principal above zero, its interest up to
// the title's date of issue, the liability's name and the states of the reminder and of an
// earlier title holding the same posting; a tick per row and a date that hides the rows
// due on or after it. Controls: TWYKZALTYT.form.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Obligon/TYTULY/Tytul.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Frame.h"
#include "utils/kyutils/TMyIni.h"

namespace kalk {
class KalkOdsetekKsg;
}
namespace mng {
class StreamDB;
}
namespace ui {
class DBGrid;
class DateTimePicker;
class SpeedButton;
}  // namespace ui

class TWYKZALTYT : public ui::Frame {
public:
    explicit TWYKZALTYT(ui::Component* owner);
    ~TWYKZALTYT() override;

    void readTytul(const Tytul& tytul);
    // The title's items become the ticked rows the date shows, their interest rounded.
    void writeTytul(Tytul& tytul);
    void fillGrid();
    std::string reminderSQL() const;
    std::string titleItemsSQL() const;
    // The state of the reminder or the earlier title holding the posting (year, id).
    std::string reminderState(int rok, int idKsg) const;
    std::string titleState(int rok, int idKsg) const;
    // Interest of every row of the last fill, ticked or not, shown or not.
    core::Currency getSumaOdsetek() const { return sumaOdsetek_; }

    void dtpDataOdsChange(ui::Component*);
    void sbWykZalCheckClick(ui::Component*);
    void sbWykZalUncheckClick(ui::Component*);
    void cdsZalCalcFields(data::DataSet& ds);

    data::ClientDataSet cdsZal;
    data::DataSource dsGlowny;
    ui::DateTimePicker* dtpDataOds = nullptr;
    ui::SpeedButton* sbWykZalCheck = nullptr;
    ui::SpeedButton* sbWykZalUncheck = nullptr;
    ui::DBGrid* m_ZalDG = nullptr;

private:
    using Klucz2 = std::pair<int, int>;  // year, posting id
    void zaznacz(const char* wybor);
    // The first state letter of each posting, in the order the server gave the rows.
    static std::map<Klucz2, char> stany(mng::StreamDB& s, const char* pole);

    std::unique_ptr<mng::StreamDB> zobowiazania_;
    std::unique_ptr<mng::StreamDB> upomnienia_;
    std::unique_ptr<mng::StreamDB> tytuly_;
    std::unique_ptr<kalk::KalkOdsetekKsg> kalk_;
    kyutils::TMyIni ini_;
    std::vector<TytulItem> items_;
    Tytul tytul_;
    core::Currency sumaOdsetek_;
    // Liability of the first row of the last fill whose minimum interest governs the total
    // (14 for the joint liability); -1 when the fill gave no row.
    int zobowPierwszego_ = -1;
    core::TDateTime dataFiltru_ = 0;
    std::map<Klucz2, char> stanyUpom_;
    std::map<Klucz2, char> stanyTyt_;
};
