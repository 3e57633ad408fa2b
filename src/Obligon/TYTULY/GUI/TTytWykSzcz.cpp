#include "Obligon/TYTULY/GUI/TTytWykSzcz.h"

#include "kalk/GUI/KalkOdsetekGUI.h"
#include "Obligon/TYTULY/GUI/TDANEIDEN.h"
#include "Obligon/TYTULY/GUI/TDANEIDENWSP.h"
#include "Obligon/TYTULY/GUI/TDANEPDS.h"
#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

VELMORA_FORM(TTytWykSzcz);

TTytWykSzcz::TTytWykSzcz(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(m_BottomPA, "m_BottomPA")
        .member(m_PrintBB, "m_PrintBB")
        .member(m_KalkOdsBB, "m_KalkOdsBB")
        .member(m_CancelBB, "m_CancelBB")
        .member(m_WriteBB, "m_WriteBB")
        .member(m_MainPC, "m_MainPC")
        .member(m_DanePdsTS, "m_DanePdsTS")
        .member(m_DaneWlascTS, "m_DaneWlascTS")
        .member(m_ZalTS, "m_ZalTS")
        .member(m_WspTS, "m_WspTS")
        .handler("m_WriteBBClick", this, &TTytWykSzcz::m_WriteBBClick)
        .handler("m_CancelBBClick", this, &TTytWykSzcz::m_CancelBBClick)
        .handler("m_PrintBBClick", this, &TTytWykSzcz::m_PrintBBClick)
        .handler("m_KalkOdsBBClick", this, &TTytWykSzcz::m_KalkOdsBBClick);
    ui::LoadForm(*this, velmora_forms::TTytWykSzcz, b);
    m_DanePdstFR = new TDANEPDS(this);
    m_DanePdstFR->SetName("m_DanePdstFR");
    m_DanePdstFR->PlaceInto(m_DanePdsTS, ui::Align::Top);
    m_DaneWlascFR = new TDANEIDEN(this);
    m_DaneWlascFR->SetName("m_DaneWlascFR");
    m_DaneWlascFR->PlaceInto(m_DaneWlascTS, ui::Align::Client);
    m_DaneWlascFR->cbWspolnicy->OnExit = [this](ui::Component* s) { m_DaneWlascFRcbWspolnicyExit(s); };
    m_ZalFR = new TWYKZALTYT(this);
    m_ZalFR->SetName("m_ZalFR");
    m_ZalFR->PlaceInto(m_ZalTS, ui::Align::Client);
    // Here the date picker carries its own tick; nothing reads it.
    m_ZalFR->dtpDataOds->SetShowCheckbox(true);
    m_WsplFR = new TDANEIDENWSP(this);
    m_WsplFR->SetName("m_WsplFR");
    m_WsplFR->PlaceInto(m_WspTS, ui::Align::Client);
}

int TTytWykSzcz::execute(const Tytul& tytul)
{
    tytul_ = tytul;
    readFrames(tytul);
    m_MainPC->SetActivePage(m_DanePdsTS);
    return ShowModal();
}

void TTytWykSzcz::readFrames(const Tytul& tytul)
{
    m_DanePdstFR->readTytul(tytul);
    m_DaneWlascFR->readTytul(tytul);
    m_ZalFR->readTytul(tytul);
    m_WsplFR->readTytul(tytul);
}

void TTytWykSzcz::writeFrames()
{
    // The debtor pane marks the main debtor first; the co-debtor pane then rebuilds the
    // debtor list from its rows, which leave the main debtor out.
    m_DanePdstFR->writeTytul(tytul_);
    m_DaneWlascFR->writeTytul(tytul_);
    m_ZalFR->writeTytul(tytul_);
    m_WsplFR->writeTytul(tytul_);
}

void TTytWykSzcz::writeTytul(Tytul& tytul)
{
    // "Drukuj" calls this while the dialog stays open: the working title keeps the debtor list
    // it had, or a main debtor chosen afterwards would drop the earlier one from the title.
    const Tytul roboczy = tytul_;
    try {
        writeFrames();
    } catch (...) {
        tytul_ = roboczy;
        throw;
    }
    tytul_.setStatus("D");
    tytul = tytul_;
    tytul_ = roboczy;
}

bool TTytWykSzcz::validate() { return m_DanePdstFR->validate(); }

void TTytWykSzcz::m_WriteBBClick(ui::Component*)
{
    if (validate()) SetModalResult(ui::mrOk);
}

void TTytWykSzcz::m_CancelBBClick(ui::Component*)
{
    const bool tak = mng::showWarning("Tytuł nie zostanie zapisany w bazie!\nCzy kontynuować?", "UWAGA", 4) == 6;
    SetModalResult(tak ? ui::mrCancel : ui::mrNone);
}

void TTytWykSzcz::m_PrintBBClick(ui::Component*) {}

void TTytWykSzcz::m_KalkOdsBBClick(ui::Component*)
{
    kalk::KalkOdsetekGUI kalk;
    kalk.setZaokraglenie(ini_.readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
    const core::TDateTime dzis = core::Date();
    kalk.pokazPelny(core::Currency(), dzis, dzis, true, false);
}

void TTytWykSzcz::m_DaneWlascFRcbWspolnicyExit(ui::Component*)
{
    // The chosen debtor becomes the main one at once; every co-debtor is checked again.
    m_DaneWlascFR->writeTytul(tytul_);
    m_WsplFR->readTytul(tytul_);
}
