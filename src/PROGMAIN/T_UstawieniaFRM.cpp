#include "T_UstawieniaFRM.h"

#include "Rights.h"
#include "TPARAMS.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/Files.h"
#include "core/Text.h"
#include "data/Field.h"
#include "manager/Manager.h"
#include "manager/config/SysID.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/logExt/LogItem.h"
#include "manager/logExt/LogWriter.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"

#include <cmath>
#include <limits>
#include <string>

VELMORA_FORM(T_UstawieniaFRM);

namespace {

constexpr int kLogSettings = 25;  // "Zmiana ustawień programu"

bool readInteger(ui::Edit* edit, int& out, int low, int high, const std::string& what)
{
    if (core::TryStrToInt(core::Trim(edit->Caption()), out) && out >= low && out <= high)
        return true;
    mng::showWarning("Pole \"" + what + "\" wymaga liczby całkowitej od " + std::to_string(low) + " do " +
                         std::to_string(high) + ".",
                     "Błędne dane");
    edit->SetFocus();
    return false;
}

// A number field's whole value within the range, else a "Błędne dane" box (the field's
// own check runs only when the focus leaves it).
bool inRange(TNumEdit* edit, int low, int high, const std::string& what)
{
    const double v = edit->GetNumValue();
    if (v >= low && v <= high && v == std::trunc(v))
        return true;
    mng::showWarning("Pole \"" + what + "\" wymaga liczby całkowitej od " + std::to_string(low) + " do " +
                         std::to_string(high) + ".",
                     "Błędne dane");
    edit->SetFocus();
    return false;
}

}  // namespace

T_UstawieniaFRM::T_UstawieniaFRM(ui::Component* owner) : T_FEDITONE(owner)
{
    ui::FormBinder b;
    b.member(pcUstawienia, "pcUstawienia")
        .member(tsTab1, "tsTab1")
        .member(edMinOplata, "edMinOplata")
        .member(cbEdWz, "cbEdWz")
        .member(edSciezkaBazy, "edSciezkaBazy")
        .member(sbSciezkaBazy, "sbSciezkaBazy")
        .member(cbZapisKolejki, "cbZapisKolejki")
        .member(edSciezkaKolejki, "edSciezkaKolejki")
        .member(SpeedButton1, "SpeedButton1")
        .member(edKodWyc, "edKodWyc")
        .member(edNumer, "edNumer")
        .member(BitBtn2, "BitBtn2")
        .member(rgUNO, "rgUNO")
        .member(edSaldo, "edSaldo")
        .member(edRok, "edRok")
        .handler("FormShow", this, &T_UstawieniaFRM::FormShow)
        .handler("cbZapisKolejkiClick", this, &T_UstawieniaFRM::cbZapisKolejkiClick)
        .handler("SpeedButton1Click", this, &T_UstawieniaFRM::SpeedButton1Click)
        .handler("sbSciezkaBazyClick", this, &T_UstawieniaFRM::sbSciezkaBazyClick)
        .handler("BitBtn2Click", this, &T_UstawieniaFRM::BitBtn2Click);
    ui::LoadForm(*this, velmora_forms::T_UstawieniaFRM, b);
}

void T_UstawieniaFRM::showNextNumber()
{
    mng::QueryDB q;
    q.openSQL("SELECT GEN_ID(GEN_ID_UNO, 0) AS GENVAL FROM RDB$DATABASE");
    edNumer->SetIntValue(q.fieldByName("GENVAL").AsInteger() + 1);
    q.close();
}

void T_UstawieniaFRM::FormShow(ui::Component*)
{
    // Filled once: the activation after a message box or the folder dialog must not
    // undo what the operator has typed meanwhile.
    if (filled_)
        return;
    filled_ = true;
    showNextNumber();
    TPARAMS& p = Parametry();
    p.read();
    edMinOplata->SetNumValue(p.MinimalnaKwota);
    cbEdWz->SetChecked(p.EdycjaWzorca);
    edSciezkaBazy->SetCaption(p.SciezkaBazyDanych);
    cbZapisKolejki->SetChecked(p.ZapisDoKolejki);
    edSciezkaKolejki->SetCaption(p.SciezkaDoKolejki);
    edKodWyc->SetCaption(std::to_string(p.KodWyciagu));
    rgUNO->SetItemIndex(p.DrukNumeruOperatora ? 1 : 0);
    edSaldo->SetNumValue(p.SaldoPocz);
    edRok->SetIntValue(p.Rok);
    pcUstawienia->SetActivePage(tsTab1);
    cbZapisKolejkiClick(cbZapisKolejki);
}

void T_UstawieniaFRM::cbZapisKolejkiClick(ui::Component*) { edSciezkaKolejki->SetEnabled(cbZapisKolejki->Checked()); }

namespace {

// The folder dialog over an edit; the chosen folder ends with a separator, since the
// files' names are put right after it.
void chooseFolder(ui::Edit* edit, const std::string& title)
{
    std::string folder = edit->Caption();
    if (ui::SelectDirectory(title, folder))
        edit->SetCaption(core::IncludeTrailingPathDelimiter(folder));
}

}  // namespace

void T_UstawieniaFRM::SpeedButton1Click(ui::Component*) { chooseFolder(edSciezkaKolejki, "Ścieżka do kolejki"); }

void T_UstawieniaFRM::sbSciezkaBazyClick(ui::Component*)
{
    chooseFolder(edSciezkaBazy, "Folder kolejki systemu kasowego");
}

bool T_UstawieniaFRM::save()
{
    int kod = 0;
    if (!readInteger(edKodWyc, kod, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     "Kod dla wyciągów") ||
        !inRange(edRok, 2002, 2100, "Rok rozliczeniowy"))
        return false;
    TPARAMS& p = Parametry();
    p.MinimalnaKwota = edMinOplata->GetNumValue();
    p.EdycjaWzorca = cbEdWz->Checked();
    p.DrukNumeruOperatora = rgUNO->ItemIndex() == 1;
    p.SaldoPocz = edSaldo->GetNumValue();
    p.Rok = edRok->GetIntValue();
    p.ZapisDoKolejki = cbZapisKolejki->Checked();
    p.SciezkaDoKolejki = edSciezkaKolejki->Caption();
    p.SciezkaBazyDanych = edSciezkaBazy->Caption();
    p.KodWyciagu = kod;
    if (!p.write()) {
        mng::showError("Nie można zapisać ustawień w pliku " + p.fileName() + ".", "Błąd");
        return false;
    }
    mng::LogWriter().write(mng::LogItem(mng::SysID(rights::kSystem), 0, kLogSettings, "Ustawienia programu"));
    return true;
}

bool T_UstawieniaFRM::canCancel()
{
    Parametry().read();  // what a failed save left in memory is dropped
    return true;
}

void T_UstawieniaFRM::BitBtn2Click(ui::Component*)
{
    if (!rights::has(kCounterRight)) {
        mng::showWarning("Operator nie posiada uprawnień do ustawiania numeru opłat.", "Uwaga");
        return;
    }
    if (!inRange(edNumer, 1, 32767, "Kolejna opłata otrzyma numer"))
        return;
    const int number = edNumer->GetIntValue();
    // A number at or below one already given would be given twice.
    mng::QueryDB q;
    q.openSQL("SELECT MAX(NUMER_GEN) AS NAJWYZSZY FROM VM_REJESTR");
    const int highest = q.fieldByName("NAJWYZSZY").IsNull() ? 0 : q.fieldByName("NAJWYZSZY").AsInteger();
    q.close();
    if (number <= highest) {
        mng::showWarning("Opłaty otrzymały już numery do " + std::to_string(highest) +
                             ".\nKolejna opłata musi otrzymać numer większy od " + std::to_string(highest) + ".",
                         "Błędne dane");
        edNumer->SetFocus();
        return;
    }
    if (mng::showQuestion("Kolejna opłata otrzyma numer " + std::to_string(number) + ".\nCzy ustawić licznik?",
                          "Pytanie") != 6)
        return;
    q.execSQL("SET GENERATOR GEN_ID_UNO TO " + std::to_string(number - 1));
    mng::LogWriter().write(mng::LogItem(mng::SysID(rights::kSystem), 0, kLogSettings,
                                        "Ustawienie numeru kolejnej opłaty: " + std::to_string(number)));
    showNextNumber();
}
