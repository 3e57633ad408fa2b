/*
 * Runs a modal dialog over a private copy of a title, with an embedded arrears pane and a template
 * path. execute stores the copy and fills the pane; after it returns, the caller uses the modal
 * result to decide whether to call writeTytul. That call puts the pane's items into the copy and
 * hands the copy out, so execute has to come first.
 */
#include "Obligon/TYTULY/GUI/TTytWyk.h"

#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "core/Files.h"
#include "ui/Button.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TTytWyk);

TTytWyk::TTytWyk(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(m_BottomBA, "m_BottomBA")
        .member(m_PrintBB, "m_PrintBB")
        .member(m_CancelBB, "m_CancelBB")
        .member(m_WriteBB, "m_WriteBB")
        .member(m_PathPA, "m_PathPA")
        .member(m_PathED, "m_PathED")
        .member(m_PathBB, "m_PathBB")
        .member(m_PathOD, "m_PathOD")
        .member(m_ZalPA, "m_ZalPA")
        .handler("m_WriteBBClick", this, &TTytWyk::m_WriteBBClick)
        .handler("m_CancelBBClick", this, &TTytWyk::m_CancelBBClick)
        .handler("m_PrintBBClick", this, &TTytWyk::m_PrintBBClick)
        .handler("m_PathBBClick", this, &TTytWyk::m_PathBBClick);
    ui::LoadForm(*this, velmora_forms::TTytWyk, b);
    // Created after LoadForm because it is placed into m_ZalPA, which is null until then. The
    // dialog is passed as its owner.
    m_WykZalFR = new TWYKZALTYT(this);
    m_WykZalFR->SetName("m_WykZalFR");
    m_WykZalFR->PlaceInto(m_ZalPA, ui::Align::Client);
    m_WykZalFR->dtpDataOds->SetShowCheckbox(false);
}

int TTytWyk::execute(const Tytul& tytul)
{
    tytul_ = tytul;
    m_WykZalFR->readTytul(tytul);
    m_PathED->SetCaption(tytul.getPattern());
    return ShowModal();
}

void TTytWyk::writeTytul(Tytul& tytul)
{
    // Only the pane writes here; a path picked in m_PathED is not put into the title.
    m_WykZalFR->writeTytul(tytul_);
    tytul = tytul_;
}

void TTytWyk::m_WriteBBClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TTytWyk::m_CancelBBClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void TTytWyk::m_PrintBBClick(ui::Component*) {}

void TTytWyk::m_PathBBClick(ui::Component*)
{
    m_PathOD->InitialDir = core::ExtractFileDir(m_PathED->Caption());
    // A cancelled choice changes neither the shown path nor the INI key.
    if (!m_PathOD->Execute()) return;
    m_PathED->SetCaption(m_PathOD->FileName);
    // The title document takes its template from this key; the title keeps its own name.
    ini_.writeString("TYT EDITOR", "Pattern", m_PathOD->FileName);
}
