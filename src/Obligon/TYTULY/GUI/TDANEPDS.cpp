/*
 * Copies a title's basic fields into edit controls and back, and mirrors the four office values in
 * the INI file. readTytul fills the controls and decides whether the signature can be typed;
 * validate relies on that choice later. writeTytul does not call validate, so the caller has to do
 * so first. The office values are saved on write-back and also when the frame is left, so they can
 * reach the INI file even if the title is not saved.
 */
#include "Obligon/TYTULY/GUI/TDANEPDS.h"

#include "Obligon/TYTULY/Tytul.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TDANEPDS);

TDANEPDS::TDANEPDS(ui::Component* owner) : ui::Frame(owner)
{
    ui::FormBinder b;
    b.member(paMain, "paMain")
        .member(lbNIPW, "lbNIPW")
        .member(edNIPW, "edNIPW")
        .member(lbNrTyt, "lbNrTyt")
        .member(edNrTyt, "edNrTyt")
        .member(lbOrgEgz, "lbOrgEgz")
        .member(edOrgEgz, "edOrgEgz")
        .member(lbDataWyst, "lbDataWyst")
        .member(dtpDataWyst, "dtpDataWyst")
        .member(lbPattern, "lbPattern")
        .member(edPattern, "edPattern")
        .member(sbPattern, "sbPattern")
        .member(lbBank, "lbBank")
        .member(edBank, "edBank")
        .member(lbNumerKt, "lbNumerKt")
        .member(edNumerKt, "edNumerKt")
        .member(odPattern, "odPattern")
        .handler("FrameExit", this, &TDANEPDS::FrameExit)
        .handler("sbPatternClick", this, &TDANEPDS::sbPatternClick);
    ui::LoadForm(*this, velmora_forms::TDANEPDS, b);
}

void TDANEPDS::readTytul(const Tytul& tytul)
{
    edNIPW->SetCaption(tytul.getNipWierz());
    edNrTyt->SetCaption(tytul.getId().getSygnatura());
    // 1: the operator types the signature; otherwise a signature maker gives it.
    const bool wlasna = ini_.readInteger("TYT EDITOR", "Własna sygnatura", 0) == 1;
    // The enabled state doubles as the record of this mode: validate reads it instead of the INI
    // key.
    edNrTyt->SetEnabled(wlasna);
    edNrTyt->SetFlat(!wlasna);
    edNrTyt->SetColor(wlasna ? ui::clWindow : ui::clInfoBk);
    edOrgEgz->SetCaption(tytul.getOrgan());
    edBank->SetCaption(tytul.getBank());
    edNumerKt->SetCaption(tytul.getKonto());
    dtpDataWyst->SetDate(tytul.getDataWyst());
    edPattern->SetCaption(tytul.getPattern());
}

void TDANEPDS::writeTytul(Tytul& tytul)
{
    // The id is changed through a copy and set back whole, so its other parts stay as the title
    // had them.
    TytulID id = tytul.getId();
    tytul.setNipWierz(edNIPW->Caption());
    tytul.setOrgan(edOrgEgz->Caption());
    tytul.setBank(edBank->Caption());
    tytul.setKonto(edNumerKt->Caption());
    // Drops the time of day the picker may carry.
    tytul.setDataWyst(core::DateOf(dtpDataWyst->Date()));
    tytul.setPattern(edPattern->Caption());
    id.setSygnatura(edNrTyt->Caption());
    tytul.setId(id);
    saveUrzad();
}

bool TDANEPDS::validate()
{
    // An empty signature passes while the field is disabled, because the operator could not fill
    // it in.
    if (edNrTyt->Enabled() && edNrTyt->Caption().empty()) {
        mng::showWarning("Należy wprowadzić sygnaturę", "UWAGA!", 0);
        // The field may be on a page that is not showing, so focus moves only if it can be taken.
        if (edNrTyt->CanFocus()) edNrTyt->SetFocus();
        return false;
    }
    return true;
}

void TDANEPDS::saveUrzad()
{
    ini_.writeString("URZĄD", "Bank", edBank->Caption());
    ini_.writeString("URZĄD", "Konto", edNumerKt->Caption());
    ini_.writeString("URZĄD", "NIP", edNIPW->Caption());
    ini_.writeString("URZĄD", "Organ egzekucyjny", edOrgEgz->Caption());
}

void TDANEPDS::FrameExit(ui::Component*) { saveUrzad(); }

void TDANEPDS::sbPatternClick(ui::Component*)
{
    odPattern->InitialDir = core::ExtractFileDir(edPattern->Caption());
    // Cancelling leaves both the field and the INI key as they were.
    if (!odPattern->Execute()) return;
    edPattern->SetCaption(odPattern->FileName);
    // The INI key changes at once, while the title gets the path only in writeTytul.
    ini_.writeString("TYT EDITOR", "Pattern", odPattern->FileName);
}
