#include "T_ImportWycFRM.h"

#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "KsiegowanieWyciagu.h"
#include "TPARAMS.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "data/DataSet.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Memo.h"

VELMORA_FORM(T_ImportWycFRM);

T_ImportWycFRM::T_ImportWycFRM(ui::Component* owner, bool reducedEdition)
    : T_FEDITONE(owner), reduced_(reducedEdition), wyciag_(std::make_unique<vxl::Wyciag>())
{
    ui::FormBinder b;
    b.member(edWyciag, "edWyciag")
        .member(btWybierzPlik, "btWybierzPlik")
        .member(lbOpisWyciagu, "lbOpisWyciagu")
        .member(edKonto, "edKonto")
        .member(btImportujWyciag, "btImportujWyciag")
        .member(cbPokazPomijane, "cbPokazPomijane")
        .member(cbStaDisp, "cbStaDisp")
        .member(btKsiegujWyciag, "btKsiegujWyciag")
        .member(mePomijane, "mePomijane")
        .member(odWyciag, "odWyciag")
        .handler("FormActivate", this, &T_ImportWycFRM::FormActivate)
        .handler("btWybierzPlikClick", this, &T_ImportWycFRM::btWybierzPlikClick)
        .handler("btImportujWyciagClick", this, &T_ImportWycFRM::btImportujWyciagClick)
        .handler("btKsiegujWyciagClick", this, &T_ImportWycFRM::btKsiegujWyciagClick)
        .handler("cbPokazPomijaneClick", this, &T_ImportWycFRM::cbPokazPomijaneClick);
    ui::LoadForm(*this, velmora_forms::T_ImportWycFRM, b);
    setViewOnly(true);
    const wyciagi::Ksiegowanie* k = wyciagi::ksiegowanie();
    btKsiegujWyciag->SetVisible(k && k->dostepne());
}

T_ImportWycFRM::~T_ImportWycFRM() = default;

void T_ImportWycFRM::setDataSet(data::DataSet* dataSet) { m_DS.SetDataSet(dataSet); }

void T_ImportWycFRM::FormActivate(ui::Component*)
{
    if (activated_) return;
    activated_ = true;
    TPARAMS& p = Parametry();
    p.read();
    edKonto->SetCaption(p.KontoWyciagu);
    edWyciag->SetCaption({});
    lbOpisWyciagu->SetCaption({});
    btImportujWyciag->SetEnabled(false);
}

void T_ImportWycFRM::btWybierzPlikClick(ui::Component*)
{
    odWyciag->Filter = "Wyciągi bankowe (*.sta, *.csv)|*.STA;*.CSV|Pliki inkasenta(*.txt)|*.TXT|Wszystkie pliki (*.*)|*.*";
    if (!odWyciag->Execute()) return;
    path_ = core::ExpandFileName(odWyciag->FileName);
    edWyciag->SetCaption(path_);
    btImportujWyciag->SetEnabled(true);
}

void T_ImportWycFRM::btImportujWyciagClick(ui::Component*)
{
    TPARAMS& p = Parametry();
    p.read();
    p.KontoWyciagu = edKonto->Caption();
    p.write();
    importFile();
}

void T_ImportWycFRM::failed(const std::string& what, const std::exception& e)
{
    if (dropRows) dropRows();
    count_ = 0;
    total_ = core::Currency();
    skipped_.clear();
    showSkipped();
    const auto* c = dynamic_cast<const core::Exception*>(&e);
    mng::showError(what + "\n" + (c ? c->message() : std::string(e.what())) + "\nNie wczytano żadnej opłaty.",
                   "Błąd");
}

void T_ImportWycFRM::importFile()
{
    // Every line becomes a fee of this kind: a kind the dictionary lacks would hide them
    // from every list of the register.
    const int kod = Parametry().KodWyciagu;
    if (!ImportWycModel::kindExists(kod)) {
        mng::showError("Rodzaj opłaty " + std::to_string(kod) +
                           " z ustawienia \"Kod dla wyciągów\" (Konfiguracja - Ustawienia programu) nie istnieje "
                           "w słowniku rodzajów opłat.\nNie wczytano żadnej opłaty.",
                       "Błąd");
        return;
    }
    vxl::IImport* reader = vxl::ImportFact(reduced_).create(path_);
    if (!reader) {
        // No reader knows the file: nothing is read and nothing appended.
        mng::showError("Nieznany rodzaj pliku z wyciągiem bankowym:\n" + path_ +
                           "\nNie wczytano żadnej opłaty.",
                       "Błąd");
        return;
    }
    try {
        *wyciag_ = reader->run(path_);
    } catch (const data::EAbort&) {
        // The program is ending: the statement stays in its file, nothing is queued.
        return;
    } catch (const std::exception& e) {
        failed("Nie można wczytać wyciągu z pliku " + path_ + ":", e);
        return;
    }
    count_ = ledger_ = 0;
    total_ = core::Currency();
    try {
        appendTransfers();
        if (writeRows) writeRows();
    } catch (const std::exception& e) {
        failed("Nie zapisano opłat z wyciągu do kolejki:", e);
        return;
    }
    // After the rows are down: a reference kept for a row not written would hide its line.
    try {
        ImportWycModel::rememberRefs(refs_);
    } catch (const std::exception& e) {
        const auto* c = dynamic_cast<const core::Exception*>(&e);
        mng::showWarning("Opłaty z wyciągu zapisano w kolejce, ale nie zapamiętano numerów referencyjnych banku ich "
                         "operacji:\n" + (c ? c->message() : std::string(e.what())) +
                             "\nPonownie wczytany wyciąg zostanie rozpoznany po treści operacji.",
                         "Uwaga");
    }
    std::string text = "Zaimportowano " + std::to_string(count_) + " opłat z pliku " + path_ + " na łączną kwotę " +
                       core::FormatCurr("###,###,##0.00", total_) + " zł.";
    if (const std::string skipped = ImportWycModel::skippedSummary(skipped_); !skipped.empty())
        text += "\n" + skipped;
    showSkipped();
    mng::showInfo(text, "Rezultat");
    lbOpisWyciagu->SetCaption(mng::literalCaption(text));
    btImportujWyciag->SetEnabled(false);
    btKsiegujWyciag->SetEnabled(wyciag_->begin() != wyciag_->end());
    // Nothing queued, or lines still to be booked: the file is not offered for deletion.
    if (count_ > 0 && ledger_ == 0 && mng::showQuestion("Usunąć zaimportowany plik z wyciagiem bankowym ?", "Pytanie") == 6 &&
        !core::DeleteFile(path_))
        mng::showError("Plik nie został usunięty!\n(sprawdź ustawienia atrybutów pliku)", "Niepowodzenie!");
}

void T_ImportWycFRM::btKsiegujWyciagClick(ui::Component*)
{
    const wyciagi::Ksiegowanie* k = wyciagi::ksiegowanie();
    if (k && k->dostepne()) k->ksieguj(*wyciag_);
}

void T_ImportWycFRM::appendTransfers()
{
    skipped_.clear();
    refs_.clear();
    data::DataSet* queue = m_DS.GetDataSet();
    if (!queue) return;
    // Where the ledgers' booking is installed, their lines are booked there, whoever reads.
    ImportWycModel::Result r = ImportWycModel::appendTransfers(*wyciag_, *queue, edKonto->Caption(),
                                                               Parametry().KodWyciagu, path_,
                                                               wyciagi::ksiegowanie() != nullptr);
    count_ = r.count;
    ledger_ = r.ledger;
    refs_ = std::move(r.refs);
    total_ = r.total;
    skipped_ = std::move(r.skipped);
}

void T_ImportWycFRM::cbPokazPomijaneClick(ui::Component*) { showSkipped(); }

void T_ImportWycFRM::showSkipped()
{
    std::vector<std::string> lines;
    if (cbPokazPomijane->Checked())
        for (const ImportWycModel::Skipped& s : skipped_) lines.push_back(ImportWycModel::skippedLine(s));
    mePomijane->SetLines(lines);
}
