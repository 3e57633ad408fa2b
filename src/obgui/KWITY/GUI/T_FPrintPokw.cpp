/*
 * Runs the receipt window from posted rows to paper, the cash desk queue and the reprint. The
 * entry methods fill the receipt model and call execute, which reserves numbers, fills the grid
 * and then either shows the window or goes straight to PrintKwit. In the window the buttons store
 * the payer, print or queue the receipts, and set the modal result that travels back to the
 * posting window. The window object is reused, so the model, the sent list and the number marks
 * must be emptied between runs. CzyDrKw answers beforehand whether a payment form gets a receipt.
 */
#include "obgui/KWITY/GUI/T_FPrintPokw.h"

#include <exception>

#include "NOMARIS/Messenger.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/KWITY/Ob2Cx.h"
#include "konta/OSOBY/OsobyDS.h"
#include "konta/ObKlawisze.h"
#include "konta/TIdK.h"
#include "manager/Manager.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/StringGrid.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(T_FPrintPokw);

namespace {

[[noreturn]] void printPokwDalej(const std::string& prefix, const std::exception& e)
{
    throw core::Exception(prefix + e.what());
}

// The error with the handler's prefix, logged and shown.
void printPokwZglos(const std::string& prefix, const std::exception& e)
{
    // Thrown only to be caught here: handleException is given no error, so it is called while the
    // prefixed one is being handled.
    try {
        printPokwDalej(prefix, e);
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

// The general switch for receipts, on by default. When it is off, the posting entries return 2
// before they read a row, and czyDrukowac answers no.
bool printPokwDrukKwitu() { return kyutils::TMyIni().readBool("ZAAWANSOWANE", "Druk kwitu", true); }

}  // namespace

T_FPrintPokw::T_FPrintPokw(ui::Component* owner)
    : T_FBASE(owner), m_Kolejka(kwity::getOb2Cx()), m_Osoby(std::make_unique<konta::OsobyDS>())
{
    ui::FormBinder b;
    b.member(gGrid, "gGrid").member(lbNazwa, "lbNazwa").member(lbAdres, "lbAdres").member(lbNip, "lbNip");
    b.member(edNazwaED, "edNazwa").member(edAdresED, "edAdres").member(edNipED, "edNip");
    b.member(bbOsoba, "bbOsoba").member(cbOsoby, "cbOsoby");
    b.member(bbPrint, "bbPrint").member(bbWrite, "bbWrite").member(bbCancel, "bbCancel").member(m_QueueBB, "m_QueueBB");
    b.source("dsOsoby", &dsOsoby);
    b.handler("FormShow", this, &T_FPrintPokw::FormShow)
        .handler("FormClose", this, &T_FPrintPokw::FormClose)
        .handler("FKeyPress", this, &T_FPrintPokw::FKeyPress)
        .handler("bbPrintClick", this, &T_FPrintPokw::bbPrintClick)
        .handler("bbWriteClick", this, &T_FPrintPokw::bbWriteClick)
        .handler("m_QueueBBClick", this, &T_FPrintPokw::m_QueueBBClick)
        .handler("bbCancelClick", this, &T_FPrintPokw::bbCancelClick)
        .handler("bbOsobaClick", this, &T_FPrintPokw::bbOsobaClick)
        .handler("cbOsobyCloseUp", this, &T_FPrintPokw::cbOsobyCloseUp)
        .handler("edNazwaExit", this, &T_FPrintPokw::edNazwaExit)
        .handler("edAdresExit", this, &T_FPrintPokw::edAdresExit)
        .handler("edNipExit", this, &T_FPrintPokw::edNipExit)
        .handler("edNazwaKeyDown", this, &T_FPrintPokw::edNazwaKeyDown);
    // The control pointers are bound by this call, so nothing may use them earlier.
    ui::LoadForm(*this, velmora_forms::T_FPrintPokw, b);
    // MalujGrid and PrepareData fill the same six columns: the number and five values of a
    // position.
    gGrid->SetColCount(6);
    gGrid->SetFixedRows(1);
    gGrid->SetReadOnly(true);
    for (int c = 0; c < 6; ++c)
        gGrid->SetColWidth(c, c == 0 ? 110 : 95);
    dsOsoby.SetDataSet(m_Osoby->getDataSet());
}

T_FPrintPokw::~T_FPrintPokw()
{
    // The source lets go of the owners' dataset before the members, and the dataset with them, are
    // destroyed.
    dsOsoby.SetDataSet(nullptr);
}

// The payer macros print what stands in the edits, so corrections typed by the operator reach the
// paper.
std::string T_FPrintPokw::edNazwa() const { return edNazwaED->Caption(); }
std::string T_FPrintPokw::edAdres() const { return edAdresED->Caption(); }
std::string T_FPrintPokw::edNip() const { return edNipED->Caption(); }

void T_FPrintPokw::setForma(const std::string& forma)
{
    m_Forma = forma;
    mng::QueryDB q(" SELECT KWIT FROM OB_FORMY WHERE FORMA = :FORMA ", nullptr);
    q.paramByName("FORMA").SetAsString(forma);
    q.open();
    const std::string kwit = q.isEof() ? std::string() : q.fieldByName("KWIT").AsString();
    q.close();
    // Only the first character counts, and an unknown form or an empty value becomes 'D'. Later
    // 'K' offers the queue instead of printing, and 'T' prints and then queues.
    m_RodzajKwitu = kwit.empty() ? 'D' : kwit[0];
}

// --- running -------------------------------------------------------------------------------

int T_FPrintPokw::execute(bool show, bool print)
{
    try {
        uaktywnij();
        setTrybDruku(print);
        // The sent list and the number marks belong to one run and are emptied before PrepareData
        // reserves new numbers.
        m_Wyslane.clear();
        nowePrzebiegNumerow();
        bbWrite->SetVisible(!print);
        bbPrint->SetVisible(print);
        PrepareData();
        ReadPaths();
        InitQueue();
        if (print && show)
            return ShowModal();
        PrintKwit(print);
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    return 2;
}

// The answer is kept for WriteQueue, which sends nothing while the queue is not ready.
void T_FPrintPokw::InitQueue() { m_KolejkaGotowa = m_Kolejka.init(); }

// Fills the edits and the grid and reserves the numbers. The inner handlers add the step that
// failed, the outer one the whole operation.
void T_FPrintPokw::PrepareData()
{
    try {
        try {
            edNazwaED->SetText(kwity().NazwaPlatnika);
            edAdresED->SetText(kwity().AdresPlatnika);
            edNipED->SetText(kwity().NipPlatnika);
        } catch (const std::exception& e) {
            printPokwDalej("Uzupełnianie pól edycyjnych w T_FPrintPokw::PrepareData(void)\r", e);
        }
        MalujGrid();
        try {
            // Row 0 holds the headings. A receipt's number stands in its first row and its
            // positions follow downwards: receipts with two and one positions take rows 1 to 2 and
            // row 3. The last receipt stays current, and WriteQueue later takes the instalment
            // text from it.
            int r = 1;
            for (auto it = kwity().begin(); it != kwity().end(); ++it) {
                ustawBiezacy(it);
                // Checked before the number is reserved, so an empty receipt takes none from the
                // counter.
                if (it->second.empty())
                    throw core::Exception("Brak kwitu do druku");
                NadajNowyNr(it);
                gGrid->SetCells(0, r, makro("@CalyNr", ""));
                static const char* const kolumny[] = {"@Data", "@Kwota", "@Ods", "@Koszty", "@Razem"};
                for (int i = 0; i < int(it->second.size()); ++i)
                    for (int c = 0; c < 5; ++c)
                        gGrid->SetCells(c + 1, r + i, makro(kolumny[c], core::IntToStr(i)));
                r += int(it->second.size());
            }
        } catch (const std::exception& e) {
            printPokwDalej("Wypełnianie komórek grida w T_FPrintPokw::PrepareData(void)\r", e);
        }
    } catch (const std::exception& e) {
        printPokwDalej("Błąd przy przygotowaniu kwitów do wydruku:\rT_FPrintPokw::PrepareData(void)\r", e);
    }
}

void T_FPrintPokw::MalujGrid()
{
    try {
        // One row more than there are positions, for the headings.
        gGrid->SetRowCount(kwity().LiczbaPozycji() + 1);
        gGrid->SetFixedRows(1);
        // The grid is reused, so texts of the previous run are wiped before new ones are written.
        for (int r = 0; r < gGrid->RowCount(); ++r)
            for (int c = 0; c < 6; ++c)
                gGrid->SetCells(c, r, "");
        const char* const naglowki[] = {"Nr kwitu", "Data", "Należność", "Za zwłokę", "Koszty", "Razem"};
        for (int c = 0; c < 6; ++c)
            gGrid->SetCells(c, 0, naglowki[c]);
    } catch (const std::exception& e) {
        printPokwDalej("Funkcja: T_FPrintPokw::MalujGrid(void)\rLiczba wierszy w gridzie: " +
                           core::IntToStr(gGrid->RowCount()),
                       e);
    }
}

void T_FPrintPokw::OpenOsoby()
{
    // The owners are read once per showing, until FormClose resets the flag, and for the account
    // of the first receipt only.
    if (kwity().empty() || m_OsobyOtwarte)
        return;
    const kwity::TKwit& k = kwity().begin()->second;
    try {
        m_Osoby->open(konta::TIdKW(k.IdSystemu, k.IdKontaW), "GIP");
        // Set before the list is used, because cbOsobyCloseUp does nothing while the owners are
        // not open.
        m_OsobyOtwarte = true;
    } catch (const std::exception&) {
        // An account whose owners cannot be read keeps the payer of the posting; the
        // operator may still choose one from the register.
        mng::Manager::getInstance().logError();
        return;
    }
    data::ClientDataSet& ds = *m_Osoby->getDataSet();
    if (!ds.IsEmpty()) {
        // The first owner is chosen and put into the edits, replacing the payer that PrepareData
        // wrote there.
        ds.First();
        cbOsoby->SetKeyValue(ds.FieldByName("ID_OSOBY").Value());
        cbOsobyCloseUp(cbOsoby);
    }
}

void T_FPrintPokw::FormShow(ui::Component*)
{
    try {
        CzytajWysuw();
        OpenOsoby();
        uaktywnij();
        // A reprint always goes to paper, even for a form whose receipts otherwise go only to the
        // queue.
        const bool tylkoKolejka = rodzajKwitu() == 'K' && !m_Wznawianie;
        m_DwaTryby = kyutils::TMyIni().readBool("ZAAWANSOWANE", "Obligon", false);
        bbWrite->SetVisible(tylkoKolejka);
        bbPrint->SetVisible(!tylkoKolejka);
        // With one mode a single button closes the window with result 1. With two modes the main
        // button answers 3, and the additional one answers 1 for the next account.
        if (!m_DwaTryby) {
            bbWrite->SetCaption("Kolejka");
            bbWrite->SetWidth(75);
            bbPrint->SetCaption("Drukuj");
            bbPrint->SetWidth(75);
            m_QueueBB->SetVisible(false);
        } else {
            bbWrite->SetCaption("Zapisz do kolejki i zamknij");
            bbWrite->SetWidth(154);
            bbPrint->SetCaption("Drukuj i zamknij");
            bbPrint->SetWidth(154);
            m_QueueBB->SetVisible(true);
            if (tylkoKolejka) {
                m_QueueBB->SetCaption("Zapisz do kolejki i nowe konto");
                // The additional button queues or prints depending on the form, so its handler is
                // set again at each showing.
                m_QueueBB->OnClick = [this](ui::Component* s) { m_QueueBBClick(s); };
            } else {
                m_QueueBB->SetCaption("Drukuj i nowe konto");
                m_QueueBB->OnClick = [this](ui::Component* s) { m_QueueBB1Click(s); };
            }
        }
    } catch (const std::exception& e) {
        printPokwZglos("Błąd przy aktywacji okna wydruku\rT_FPrintPokw::FormShow(TObject *Sender)\r", e);
        // A window that could not be prepared is closed as cancelled.
        SetModalResult(ui::mrCancel);
    }
}

void T_FPrintPokw::FormClose(ui::Component*, ui::CloseAction&)
{
    // Runs for every way of closing, so the reused window starts the next run with no payer,
    // receipts or owners. The reprint buffer is separate and keeps its receipts.
    edNazwaED->SetText("");
    edAdresED->SetText("");
    edNipED->SetText("");
    koniecPrzebiegu();
    m_Osoby->close();
    m_OsobyOtwarte = false;
}

void T_FPrintPokw::koniecPrzebiegu()
{
    // Goes first: clearing the map would leave biezacy_ pointing at a removed receipt.
    bezBiezacego();
    // Calls the map's own clear, which removes the receipts but leaves the payer, operator and
    // instalment text stored beside them.
    kwity().std::map<kwity::TKwitKey, kwity::TKwit>::clear();
    Naleznosc = core::Currency();
    m_Wyslane.clear();
    nowePrzebiegNumerow();
}

void T_FPrintPokw::FKeyPress(ui::Component*, char32_t& key) { konta::KlawiszFormy(this, key); }

// --- buttons -------------------------------------------------------------------------------

void T_FPrintPokw::StoreEdits()
{
    // The Exit handlers write these fields too, but only when focus leaves an edit; this covers a
    // button pressed while the edit keeps it.
    kwity().NazwaPlatnika = edNazwaED->Caption();
    kwity().NipPlatnika = edNipED->Caption();
    kwity().AdresPlatnika = edAdresED->Caption();
}

void T_FPrintPokw::WriteQueue()
{
    StoreEdits();
    kwity().OpisRaty = RataText(0);
    // A reprint is not queued, since its receipts belong to an earlier run. With the queue not
    // ready the method returns without an error.
    if (!m_KolejkaGotowa || m_Wznawianie)
        return;
    // Receipt by receipt, so that after a failure only those the cash desk has not taken
    // go out again: a receipt sent twice is a double charge.
    for (const auto& [klucz, kwit] : kwity()) {
        if (m_Wyslane.count(klucz))
            continue;
        // The queue takes a whole set of receipts, so each one travels in a set of its own with
        // the common payer, operator and instalment text copied in.
        kwity::TKwity jeden;
        jeden.NazwaPlatnika = kwity().NazwaPlatnika;
        jeden.AdresPlatnika = kwity().AdresPlatnika;
        jeden.NipPlatnika = kwity().NipPlatnika;
        jeden.Operator = kwity().Operator;
        jeden.OpisRaty = kwity().OpisRaty;
        jeden.emplace(klucz, kwit);
        m_Kolejka.insKwity2Kol(jeden);
        // Marked only after the insert succeeded. If the second of three fails, the next attempt
        // skips the first and starts from the second.
        m_Wyslane.insert(klucz);
    }
}

void T_FPrintPokw::drukuj(int wynik)
{
    // Both buttons stay disabled during the printout, so it cannot be started a second time from
    // here; they are enabled again after success and failure alike.
    bbPrint->SetEnabled(false);
    m_QueueBB->SetEnabled(false);
    try {
        // The payer is stored before PrintKwit copies the model into the reprint buffer.
        StoreEdits();
        // The paper fed out after the previous printing must return before the first line is
        // printed.
        Wsun();
        PrintKwit(true);
        Wysun();
        // Queued only after the printing succeeded, so a failed print sends nothing to the cash
        // desk.
        if (rodzajKwitu() == 'T')
            WriteQueue();
        // Set last: after an error the window stays open and the operator can try again.
        SetModalResult(wynik);
    } catch (const std::exception& e) {
        printPokwZglos("Błąd przy druku kwitów:\rT_FPrintPokw::bbPrintClick(TObject *Sender)\r", e);
    }
    bbPrint->SetEnabled(true);
    m_QueueBB->SetEnabled(true);
}

// In two-mode work this button also closes the posting window (3); otherwise posting goes on (1).
void T_FPrintPokw::bbPrintClick(ui::Component*) { drukuj(m_DwaTryby ? 3 : 1); }

void T_FPrintPokw::m_QueueBB1Click(ui::Component*) { drukuj(1); }

void T_FPrintPokw::bbWriteClick(ui::Component*)
{
    bbWrite->SetEnabled(false);
    m_QueueBB->SetEnabled(false);
    try {
        StoreEdits();
        WriteQueue();
        // Reached only when the queue step raised no error. The result follows the same rule as
        // printing.
        SetModalResult(m_DwaTryby ? 3 : 1);
    } catch (const std::exception& e) {
        printPokwZglos("Błąd przy zapisie kwitów do kolejki:\rT_FPrintPokw::bbWriteClick(TObject *Sender)\r", e);
    }
    bbWrite->SetEnabled(true);
    m_QueueBB->SetEnabled(true);
}

void T_FPrintPokw::m_QueueBBClick(ui::Component*)
{
    bbWrite->SetEnabled(false);
    m_QueueBB->SetEnabled(false);
    try {
        StoreEdits();
        WriteQueue();
        // Always 1: the posting window stays open for the next account.
        SetModalResult(1);
    } catch (const std::exception& e) {
        printPokwZglos("Błąd przy zapisie kwitów do kolejki:\rT_FPrintPokw::m_QueueBBClick(TObject *Sender)\r", e);
    }
    bbWrite->SetEnabled(true);
    m_QueueBB->SetEnabled(true);
}

void T_FPrintPokw::bbCancelClick(ui::Component*)
{
    // Numbers still reserved go back to the counter; those of receipts already printed stay
    // confirmed, because CancelNr skips them.
    for (auto it = kwity().begin(); it != kwity().end(); ++it) {
        try {
            CancelNr(it);
        } catch (const std::exception& e) {
            try {
                printPokwDalej("Błąd przy anulowaniu druku kwitów: T_FPrintPokw:::bbCancelClick(TObject *Sender)\r", e);
            } catch (const std::exception& p) {
                mng::Manager::getInstance().handleExceptionEx(p.what(), std::string(), true);
            }
            // The first failure is shown once and ends the loop, and the window closes all the
            // same.
            break;
        }
    }
    SetModalResult(ui::mrCancel);
}

// --- payer ---------------------------------------------------------------------------------

void T_FPrintPokw::cbOsobyCloseUp(ui::Component*)
{
    // The list also closes up when the window closes, after the owners are gone.
    if (!m_OsobyOtwarte || m_Osoby->getDataSet()->IsEmpty())
        return;
    try {
        edNazwaED->SetText(core::Trim(m_Osoby->fieldByName("NAZWA").AsString()));
        edAdresED->SetText(core::Trim(m_Osoby->fieldByName("ADRES").AsString()));
        edNipED->SetText(m_Osoby->fieldByName("NIP").AsString());
        // OpenOsoby calls this while the window is still being shown, when the edit may not accept
        // focus yet.
        if (edNazwaED->CanFocus())
            edNazwaED->SetFocus();
    } catch (const std::exception& e) {
        printPokwDalej("Błąd przy pobraniu danych osoby do druku pokwitowania:\rT_FPrintPokw::cbOsobyCloseUp\r", e);
    }
}

void T_FPrintPokw::edNazwaKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    // The down arrow in the name field opens the owners' list; other keys keep their usual
    // meaning.
    if (key != ui::VK_DOWN)
        return;
    cbOsoby->SetFocus();
    cbOsoby->DropDown();
}

void T_FPrintPokw::bbOsobaClick(ui::Component*)
{
    try {
        nms::Messenger m('N');
        // The typed text becomes a pattern for a beginning: "ABC" is sent as "ABC%", and an empty
        // field as "%" alone.
        m.setNazwa(core::Trim(edNazwaED->Caption()) + "%");
        m.setNip(core::Trim(edNipED->Caption()) + "%");
        const nms::Podmiot p = nms::select(m, 'N', true, nms::Defines::rsNazwa);
        // Nothing chosen leaves the payer as it was.
        if (!p.isDefined())
            return;
        edNazwaED->SetText(p.getNazwa());
        edAdresED->SetText(p.getAdresText(false));
        edNipED->SetText(p.getNip().text());
    } catch (const std::exception& e) {
        printPokwDalej("Błąd przy pobieraniu danych właściciela do kwitu z Nomaris\r T_FPrintPokw::bbOsobaClick(TObject *Sender)\r",
                       e);
    }
}

void T_FPrintPokw::edNazwaExit(ui::Component*) { kwity().NazwaPlatnika = edNazwaED->Caption(); }
void T_FPrintPokw::edAdresExit(ui::Component*) { kwity().AdresPlatnika = edAdresED->Caption(); }
void T_FPrintPokw::edNipExit(ui::Component*) { kwity().NipPlatnika = edNipED->Caption(); }

// --- entries -------------------------------------------------------------------------------

int T_FPrintPokw::PrintFromDataSet(data::DataSet* dataSet, mng::StoredProcDB* proc, bool biezaca)
{
    // Set before AddKwit, which needs it to place the principal in the current or the overdue
    // column.
    m_Biezaca = biezaca;
    uaktywnij();
    // Stays -1 when there is no dataset or when adding the receipt fails.
    int wynik = -1;
    try {
        if (!printPokwDrukKwitu())
            return 2;
        if (proc && dataSet) {
            AddKwit(*proc, *dataSet);
            wynik = execute(true, true);
        } else if (dataSet) {
            AddKwit(*dataSet);
            // The type names the posting in "@NazZob", so it has to be known before execute can
            // print.
            m_Typ = dataSet->FieldByName("TYP").AsString();
            wynik = execute(true, true);
        }
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    // Emptied here as well as in FormClose, because a run may end without the window having been
    // shown.
    kwity().Clear();
    koniecPrzebiegu();
    return wynik;
}

int T_FPrintPokw::PrintFromParams(data::DataSet& dataSet, const data::Params& params, bool biezaca)
{
    m_Biezaca = biezaca;
    uaktywnij();
    // Unlike in PrintFromDataSet, an error while the receipt is being added is shown and answered
    // with 1.
    int wynik = 1;
    try {
        if (!printPokwDrukKwitu())
            return 2;
        AddKwit(params, dataSet);
        wynik = execute(true, true);
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
    kwity().Clear();
    koniecPrzebiegu();
    return wynik;
}

void T_FPrintPokw::PrintLastKwit()
{
    // Held for the whole run: FormShow then offers printing for any form, and WriteQueue sends
    // nothing.
    m_Wznawianie = true;
    if (!kwity::OstatnieKwity().empty()) {
        kwity() = kwity::OstatnieKwity();
        // The receipts keep the numbers they were issued with. Marked as given, they are passed
        // over by NadajNowyNr, ApplyNr and CancelNr, so number 42 prints as 42 again and the
        // counter does not move.
        for (auto& [klucz, kwit] : kwity())
            kwit.NrNadany = true;
        execute(true, true);
    } else {
        mng::showWarning("W buforze brak pokwitowania do wydruku", "NIEDOZWOLONA OPERACJA");
    }
    m_Wznawianie = false;
}

// --- CzyDrKw -------------------------------------------------------------------------------

CzyDrKw& CzyDrKw::instance()
{
    static CzyDrKw c;
    return c;
}

bool CzyDrKw::czyDrukowac(const std::string& forma)
{
    if (!printPokwDrukKwitu())
        return false;
    mng::QueryDB q(" SELECT KWIT FROM OB_FORMY WHERE FORMA = :FORMA ", nullptr);
    q.paramByName("FORMA").SetAsString(forma);
    q.open();
    const std::string kwit = q.isEof() ? std::string() : q.fieldByName("KWIT").AsString();
    q.close();
    // Only "N" refuses a receipt. A form that is unknown or has no value gets one, in line with
    // the 'D' that setForma assumes.
    return kwit != "N";
}
