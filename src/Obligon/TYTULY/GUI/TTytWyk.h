#pragma once
// " Tytuł Wykonawczy", the simple title dialog: the arrears pane and the template path.
// It works on a copy of the title and hands the result back on request; it never touches
// the database. "Drukuj" does nothing until the maker attaches its print action to it.
// Controls: TTytWyk.form.
#include "Obligon/TYTULY/Tytul.h"
#include "ui/Form.h"
#include "utils/kyutils/TMyIni.h"

class TWYKZALTYT;
namespace ui {
class Button;
class Edit;
class FileDialog;
class Panel;
class SpeedButton;
}  // namespace ui

class TTytWyk : public ui::Form {
public:
    explicit TTytWyk(ui::Component* owner = nullptr);

    // Shows the dialog for the title; the modal result (1 "Zapisz", 2 "Anuluj").
    int execute(const Tytul& tytul);
    // The title as shown: its items from the arrears pane, the rest as execute received it.
    void writeTytul(Tytul& tytul);

    void m_WriteBBClick(ui::Component*);
    void m_CancelBBClick(ui::Component*);
    void m_PrintBBClick(ui::Component*);
    void m_PathBBClick(ui::Component*);

    ui::Panel* m_BottomBA = nullptr;
    ui::Button* m_PrintBB = nullptr;
    ui::Button* m_CancelBB = nullptr;
    ui::Button* m_WriteBB = nullptr;
    ui::Panel* m_PathPA = nullptr;
    ui::Edit* m_PathED = nullptr;
    ui::SpeedButton* m_PathBB = nullptr;
    ui::FileDialog* m_PathOD = nullptr;
    ui::Panel* m_ZalPA = nullptr;
    TWYKZALTYT* m_WykZalFR = nullptr;

private:
    Tytul tytul_;
    kyutils::TMyIni ini_;
};
