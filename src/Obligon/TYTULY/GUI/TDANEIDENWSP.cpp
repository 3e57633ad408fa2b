/*
 * Holds a title's debtors as rows of an in-memory dataset, shows them in a grid with ticks and
 * turns the rows back into the title's debtor list. The constructor sets up the dataset, its
 * filter and the form; readTytul refills the rows and writeTytul walks them. Display and
 * write-back share the dataset's filter, so a row hidden from the operator also stays out of the
 * written list. writeTytul empties the title's list first, so readTytul has to come before it.
 */
#include "Obligon/TYTULY/GUI/TDANEIDENWSP.h"

#include "Obligon/TYTULY/GUI/TytWybor.h"
#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/Tytul.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TDANEIDENWSP);

TDANEIDENWSP::TDANEIDENWSP(ui::Component* owner) : ui::Frame(owner)
{
    using data::FieldType;
    // The field list must be complete before CreateDataSet, which builds the dataset from it.
    auto& d = cdsDaneWsp.FieldDefs();
    d.push_back({"NAZWA", FieldType::ftString, 160});
    d.push_back({"ADRES", FieldType::ftString, 160});
    d.push_back({"WYBOR", FieldType::ftString, 20});
    d.push_back({"OSOBAID", FieldType::ftInteger});
    d.push_back({"ADRESID", FieldType::ftInteger});
    d.push_back({"STATUS", FieldType::ftString, 20});
    cdsDaneWsp.SetLogChanges(false);
    cdsDaneWsp.CreateDataSet();
    // Set once here; readTytul recreates the dataset without setting the filter again.
    cdsDaneWsp.SetFilter("STATUS <> 'G'");
    cdsDaneWsp.SetFiltered(true);
    dsDaneWsp.SetDataSet(&cdsDaneWsp);

    ui::FormBinder b;
    b.member(m_WspDG, "m_WspDG")
        .member(sbCheck, "sbCheck")
        .member(sbUncheck, "sbUncheck")
        .source("dsDaneWsp", &dsDaneWsp)
        .handler("sbCheckClick", this, &TDANEIDENWSP::sbCheckClick)
        .handler("sbUncheckClick", this, &TDANEIDENWSP::sbUncheckClick);
    ui::LoadForm(*this, velmora_forms::TDANEIDENWSP, b);
    // The grid pointer is null until LoadForm has bound it, so column setup has to follow the
    // load.
    if (ui::Column* c = m_WspDG->FindColumn("WYBOR")) {
        c->CheckBox = true;
        c->ReadOnly = true;
        m_WspDG->ColumnsChanged();
    }
    // The tick is turned over here, so that the grid's own toggling cannot turn it twice.
    m_WspDG->OnCellClick = [this](ui::Component*, ui::Column& c) {
        if (c.FieldName == "WYBOR") tytwybor::przelacz(cdsDaneWsp);
    };
}

// Unhooks the source first, so that controls bound to it no longer reach a dataset about to be
// destroyed.
TDANEIDENWSP::~TDANEIDENWSP() { dsDaneWsp.SetDataSet(nullptr); }

void TDANEIDENWSP::readTytul(const Tytul& tytul)
{
    const std::vector<TytulPodmiot> lista = tytul.getPodmioty();
    cdsDaneWsp.Close();
    cdsDaneWsp.CreateDataSet();
    const mng::PodmiotID glowny = tytul.getPodmiot();
    dodajWiersz(glowny, "G");
    // The main debtor is never its own co-debtor, whichever of its addresses the title names.
    for (const TytulPodmiot& p : lista) {
        // Persons are compared, not addresses: with main debtor (5, 1), an entry (5, 2) gets "G"
        // and is hidden, while (7, 3) keeps its own status. An undefined main debtor matches
        // nobody.
        const bool tenSam = glowny.isDefined() && p.getPodmiotID().getIdOsoby() == glowny.getIdOsoby();
        dodajWiersz(p.getPodmiotID(), tenSam ? "G" : p.getStatus());
    }
    cdsDaneWsp.First();
}

// Name and address are loaded for display; the two ids are what writeTytul later rebuilds the
// debtor from. The tick starts as "T" whatever the title held, so a new read discards earlier
// unticking.
void TDANEIDENWSP::dodajWiersz(const mng::PodmiotID& id, const std::string& status)
{
    const nms::Podmiot podmiot = nms::load(id, false);
    cdsDaneWsp.Append();
    cdsDaneWsp.FieldByName("NAZWA").SetAsString(podmiot.getNazwa());
    cdsDaneWsp.FieldByName("ADRES").SetAsString(podmiot.getAdresText(false));
    cdsDaneWsp.FieldByName("OSOBAID").SetAsInteger(id.getIdOsoby());
    cdsDaneWsp.FieldByName("ADRESID").SetAsInteger(id.getIdAdresu());
    cdsDaneWsp.FieldByName("STATUS").SetAsString(status);
    cdsDaneWsp.FieldByName("WYBOR").SetAsString("T");
    cdsDaneWsp.Post();
}

void TDANEIDENWSP::zaznacz(const char* wybor) { tytwybor::ustawWszystkie(cdsDaneWsp, wybor); }

void TDANEIDENWSP::sbCheckClick(ui::Component*) { zaznacz("T"); }

void TDANEIDENWSP::sbUncheckClick(ui::Component*) { zaznacz("N"); }

void TDANEIDENWSP::writeTytul(Tytul& tytul)
{
    // Settles a row still in edit before the rows are walked.
    cdsDaneWsp.CheckBrowseMode();
    tytul.clearPodmioty();
    const data::Bookmark poz = cdsDaneWsp.GetBookmark();
    cdsDaneWsp.DisableControls();
    // Unticked rows are written as well, carrying "N"; the tick does not decide whether a row goes
    // into the list.
    for (cdsDaneWsp.First(); !cdsDaneWsp.Eof(); cdsDaneWsp.Next()) {
        TytulPodmiot p;
        p.setPodmiotID(mng::PodmiotID(cdsDaneWsp.FieldByName("OSOBAID").AsInteger(),
                                      cdsDaneWsp.FieldByName("ADRESID").AsInteger()));
        p.setStatus(cdsDaneWsp.FieldByName("STATUS").AsString());
        p.setWybor(cdsDaneWsp.FieldByName("WYBOR").AsString());
        // The rows carry no such id, so each rebuilt entry gets -1, whatever the old entry had.
        p.setIdAdresuKor(-1);
        tytul.addPodmiot(p);
    }
    // The walk moved the cursor; it goes back to the operator's row if the bookmark still points
    // to one.
    if (poz.valid() && cdsDaneWsp.BookmarkValid(poz)) cdsDaneWsp.GotoBookmark(poz);
    cdsDaneWsp.EnableControls();
}
