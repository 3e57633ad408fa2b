#pragma once
// The title's basic data: creditor's NIP, signature, enforcement authority, date of issue,
// template file, the authority's bank and account. The four office values also go to the
// program INI file's [URZĄD], from which the title document prints them.
// Controls: TDANEPDS.form.
#include "ui/Frame.h"
#include "utils/kyutils/TMyIni.h"

class Tytul;

namespace ui {
class DateTimePicker;
class Edit;
class FileDialog;
class Label;
class Panel;
class SpeedButton;
}  // namespace ui

class TDANEPDS : public ui::Frame {
public:
    explicit TDANEPDS(ui::Component* owner);

    void readTytul(const Tytul& tytul);
    void writeTytul(Tytul& tytul);
    // False, after the warning, when the operator must type the signature and left it empty.
    bool validate();
    void saveUrzad();

    void FrameExit(ui::Component*);
    void sbPatternClick(ui::Component*);

    ui::Panel* paMain = nullptr;
    ui::Label* lbNIPW = nullptr;
    ui::Edit* edNIPW = nullptr;
    ui::Label* lbNrTyt = nullptr;
    ui::Edit* edNrTyt = nullptr;
    ui::Label* lbOrgEgz = nullptr;
    ui::Edit* edOrgEgz = nullptr;
    ui::Label* lbDataWyst = nullptr;
    ui::DateTimePicker* dtpDataWyst = nullptr;
    ui::Label* lbPattern = nullptr;
    ui::Edit* edPattern = nullptr;
    ui::SpeedButton* sbPattern = nullptr;
    ui::Label* lbBank = nullptr;
    ui::Edit* edBank = nullptr;
    ui::Label* lbNumerKt = nullptr;
    ui::Edit* edNumerKt = nullptr;
    ui::FileDialog* odPattern = nullptr;

private:
    kyutils::TMyIni ini_;
};
