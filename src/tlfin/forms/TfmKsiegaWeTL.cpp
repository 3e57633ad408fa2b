/*
 * Runs the modal dialog in which one accounting entry is filled in or corrected. edit() loads the
 * year, source, unit and scheme lists, lets showEntry() put the entry into the controls, and after
 * ShowModal() copies them back through storeEntry() if saved_ is set. Before display the entry is
 * matched against B_KSIEGA by the budget marker in its description; without a match, KTH and KL
 * codes in that text fill some fields. The year and unit combos narrow what the pickers offer, and
 * the pickers are reached through the replaceable functions of entryPickers(). data_ is set by
 * edit() or findBudgetPosting(), so handlers that need the database return early while it is null.
 */
#include "tlfin/forms/TfmKsiegaWeTL.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "utils/forms/TKALKULATOR.h"
#include "components/NumEdit.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/Locale.h"
#include "core/StringList.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "utils/kyutils/TMyIni.h"
#include "manager/config/SysID.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "tlfin/TLData.h"
#include "tlfin/KontoText.h"
#include "tlfin/TLMng.h"
#include "tlfin/forms/AutomatyTL.h"
#include "tlfin/forms/EntryPickers.h"
#include "tlfin/forms/TfmKontaTL.h"
#include "tlfin/forms/TfmUmowyTL.h"
#include "tlfin/forms/TfmZadaniaTL.h"
#include "tlfin/forms/TfmKontrahTL.h"
#include "tlfin/marker/BudgetMarker.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "utils/StrConv.h"

VELMORA_FORM(TfmKsiegaWeTL);

namespace tlfin {

namespace {

// Section of the program's ini file that holds the window position; kPresets below is the section
// of napisy.ini that holds the ready-made descriptions.
const char* const kSection = "fmKsiegaWeTL";
const char* const kPresets = "NAPISY";

// Digits that follow the first occurrence of `tag` in the text (possibly none).
std::string ksiegaDigitsAfter(const std::string& text, const char* tag, bool& found)
{
    // With the tag "KTH", "FV KTH123/7" gives "123". "KTH 123" gives found = true with no digits,
    // because the blank ends the run at once, so callers must look at both results.
    const std::size_t at = text.find(tag);
    found = at != std::string::npos;
    std::string digits;
    if (!found) return digits;
    for (std::size_t i = at + std::char_traits<char>::length(tag); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') break;
        digits += text[i];
    }
    return digits;
}

// The leading number of an account text: before its first "-", else its first "/".
int ksiegaLeadingAccount(const std::string& konto)
{
    // "201-3/45" and "201/45" both give 201. With neither separator, end stays npos and substr
    // takes the whole text; a text that is no number gives 0, which lies outside any account range
    // tested here.
    std::size_t end = konto.find('-');
    if (end == std::string::npos) end = konto.find('/');
    return core::StrToIntDef(konto.substr(0, end), 0);
}

// An account text split at its first "/" into the account and at most `limit` characters
// of the contractor number.
std::pair<std::string, std::string> ksiegaSplitKonto(const std::string& text, std::size_t limit)
{
    // "201-1/57" gives {"201-1", "57"}; only the first slash splits, so "201/12/3" gives {"201",
    // "12/3"}. Without a slash the contractor part is empty. storeEntry() joins the two parts
    // again in the same form.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return {text, std::string()};
    return {text.substr(0, slash), text.substr(slash + 1, limit)};
}

std::string ksiegaZeroFilled(int value, std::size_t width)
{
    // The width counts digits and not the sign: 75 at width 5 gives "00075", -5 at width 3 gives
    // "-005". A longer number is left whole. Widening to long long before the negation keeps the
    // smallest int from overflowing.
    const std::string digits = core::IntToStr(value < 0 ? -static_cast<long long>(value) : value);
    const std::string zeros(digits.size() < width ? width - digits.size() : 0, '0');
    return (value < 0 ? std::string("-") : std::string()) + zeros + digits;
}

// Blank or non-numeric text counts as 0, so an emptied field is stored as 0.
int ksiegaInt(const ui::Edit* edit) { return core::StrToIntDef(core::Trim(edit->Caption()), 0); }

}  // namespace

// One set of pickers for the whole process, built on the first call and returned by reference, so
// a caller can replace a function. The button handlers test each function before calling it, which
// means an unset picker turns its button into a no-op. An empty text, or a contractor number that
// is not positive, means nothing was chosen.
EntryPickers& entryPickers()
{
    static EntryPickers pickers = [] {
        EntryPickers p;
        // The picker form is a temporary that lives until the end of the return statement, so it
        // is destroyed only after select() has produced the result.
        p.konta = [](ui::Component* owner, mng::ConnectionMan* connection, int year, int unit) {
            return std::make_unique<TfmKontaTL>(owner, connection)->select(year, unit);
        };
        p.klasyf = [](ui::Component* owner, mng::ConnectionMan* connection, int year, int unit,
                      const std::string& kind) {
            return std::make_unique<TfmKlasyfTL>(owner, connection)->select(year, unit, kind);
        };
        p.zadania = [](ui::Component* owner, mng::ConnectionMan* connection, int year, int unit) {
            return std::make_unique<TfmZadaniaTL>(owner, connection)->select(year, unit);
        };
        p.umowy = [](ui::Component* owner, mng::ConnectionMan* connection, const std::string& task, int year,
                     int unit) {
            // The form needs a name here because the task restriction has to be applied before
            // select() runs.
            auto picker = std::make_unique<TfmUmowyTL>(owner, connection);
            if (!task.empty()) picker->restrictToTask(task);
            return picker->select(year, unit);
        };
        p.kontrahent = [](mng::ConnectionMan* connection, bool editable) {
            return (editable ? pickContractorEditable(connection) : pickContractorReadOnly(connection)).nrKontrah;
        };
        return p;
    }();
    return pickers;
}

TfmKsiegaWeTL::TfmKsiegaWeTL(ui::Component* owner) : T_FEDITONE(owner)
{
    // The binder ties control and handler names to members of this object. The list has to be
    // complete before LoadForm() uses it, and the strings have to match the names in the form
    // definition.
    ui::FormBinder b;
    b.member(cbRok, "cbRok")
        .member(cbRej, "cbRej")
        .member(gbSchem, "gbSchem")
        .member(cbSchem, "cbSchem")
        .member(edDataO, "edDataO")
        .member(edKontoWn, "edKontoWn")
        .member(edKontrahWn, "edKontrahWn")
        .member(lbKontrahWn, "lbKontrahWn")
        .member(edKontoMa, "edKontoMa")
        .member(edKontrahMa, "edKontrahMa")
        .member(lbKontrahMa, "lbKontrahMa")
        .member(cbZrodlo, "cbZrodlo")
        .member(cbWZP, "cbWZP")
        .member(edDzial, "edDzial")
        .member(edRozdz, "edRozdz")
        .member(edPar, "edPar")
        .member(edPoz, "edPoz")
        .member(ckBP, "ckBP")
        .member(edZad, "edZad")
        .member(edPodzad, "edPodzad")
        .member(edTresc, "edTresc")
        .member(Edit1, "Edit1")
        .member(nedKwota, "nedKwota")
        .member(sbKontoWn, "sbKontoWn")
        .member(sbKontoMa, "sbKontoMa")
        .member(sbKontrahWn, "sbKontrahWn")
        .member(sbKontrahMa, "sbKontrahMa")
        .member(sbKlasyf, "sbKlasyf")
        .member(sbZad, "sbZad")
        .member(sbPodzad, "sbPodzad")
        .member(sbKalk, "sbKalk")
        .handler("FormShow", this, &TfmKsiegaWeTL::FormShow)
        .handler("FormClose", this, &TfmKsiegaWeTL::FormClose)
        .handler("cbSchemChange", this, &TfmKsiegaWeTL::cbSchemChange)
        .handler("cbRokExit", this, &TfmKsiegaWeTL::cbRokExit)
        .handler("sbKontoWnClick", this, &TfmKsiegaWeTL::sbKontoWnClick)
        .handler("sbKontoMaClick", this, &TfmKsiegaWeTL::sbKontoMaClick)
        .handler("sbKontrahWnClick", this, &TfmKsiegaWeTL::sbKontrahWnClick)
        .handler("sbKontrahMaClick", this, &TfmKsiegaWeTL::sbKontrahMaClick)
        .handler("sbKlasyfClick", this, &TfmKsiegaWeTL::sbKlasyfClick)
        .handler("sbZadClick", this, &TfmKsiegaWeTL::sbZadClick)
        .handler("sbPodzadClick", this, &TfmKsiegaWeTL::sbPodzadClick)
        .handler("sbKalkClick", this, &TfmKsiegaWeTL::sbKalkClick)
        .handler("edKontrahWnChange", this, &TfmKsiegaWeTL::edKontrahWnChange)
        .handler("edKontrahMaChange", this, &TfmKsiegaWeTL::edKontrahMaChange)
        .handler("nedKwotaChange", this, &TfmKsiegaWeTL::nothing)
        .handler("edKontoWnChange", this, &TfmKsiegaWeTL::nothing)
        .handler("edKontoMaChange", this, &TfmKsiegaWeTL::nothing)
        .handler("edZadChange", this, &TfmKsiegaWeTL::nothing)
        .handler("edPodzadExit", this, &TfmKsiegaWeTL::nothing)
        .handler("edDataOExit", this, &TfmKsiegaWeTL::nothing)
        .handler("navKeyDown", this, &TfmKsiegaWeTL::navKeyDown)
        .handler("edKontoWnKeyDown", this, &TfmKsiegaWeTL::edKontoWnKeyDown)
        .handler("edKontoMaKeyDown", this, &TfmKsiegaWeTL::edKontoMaKeyDown)
        .handler("edKontrahWnKeyDown", this, &TfmKsiegaWeTL::edKontrahWnKeyDown)
        .handler("edKontrahMaKeyDown", this, &TfmKsiegaWeTL::edKontrahMaKeyDown)
        .handler("klasyfKeyDown", this, &TfmKsiegaWeTL::klasyfKeyDown)
        .handler("edZadKeyDown", this, &TfmKsiegaWeTL::edZadKeyDown)
        .handler("edPodzadKeyDown", this, &TfmKsiegaWeTL::edPodzadKeyDown)
        .handler("nedKwotaKeyDown", this, &TfmKsiegaWeTL::nedKwotaKeyDown)
        .handler("cbZrodloKeyDown", this, &TfmKsiegaWeTL::cbZrodloKeyDown)
        .handler("bbWriteKeyDown", this, &TfmKsiegaWeTL::bbWriteKeyDown);
    ui::LoadForm(*this, velmora_forms::TfmKsiegaWeTL, b);
    setViewOnly(false);
    mode_ = 1;
    // The present position serves as the default, so a missing key leaves the window where the
    // form definition put it. An unreadable ini file is ignored, since it must not keep the dialog
    // from opening.
    try {
        kyutils::TMyIni ini;
        SetTop(ini.readInteger(kSection, "Top", Top()));
        SetLeft(ini.readInteger(kSection, "Left", Left()));
    } catch (...) {
    }
    readPresets();
}

TfmKsiegaWeTL::~TfmKsiegaWeTL()
{
    // A destructor must not let an exception out, or the program would be terminated, so a failed
    // write of the position is dropped. writePresets() catches its own errors for the same reason.
    try {
        kyutils::TMyIni ini;
        ini.writeInteger(kSection, "Top", Top());
        ini.writeInteger(kSection, "Left", Left());
        ini.writeInteger(kSection, "Height", Height());
        ini.writeInteger(kSection, "Width", Width());
    } catch (...) {
    }
    writePresets();
}

// --- presets -------------------------------------------------------------------------

std::string TfmKsiegaWeTL::presetsFile()
{
    // The copy beside the user's settings wins, and napisy.ini in the current directory is used
    // while that copy does not exist. writePresets() writes to the settings copy, so later reads
    // find that one.
    const std::string own = core::SettingsFile(core::ExtractFilePath(kyutils::TMyIni::programIniName()), "napisy.ini");
    if (core::FileExists(own)) return own;
    return core::IncludeTrailingPathDelimiter(core::GetCurrentDir()) + "napisy.ini";
}

void TfmKsiegaWeTL::readPresets()
{
    try {
        core::IniFile ini(presetsFile());
        // Count is an upper bound for the item indexes and not the number of texts present; items
        // numbered Count or higher are ignored.
        presetCount_ = ini.readInteger(kPresets, "Count", 100);
        // The keys present, in index order: a large Count costs nothing.
        std::vector<std::pair<int, std::string>> items;
        for (const std::string& key : ini.readSection(kPresets)) {
            if (key.size() < 5 || core::UpperCase(key.substr(0, 4)) != "ITEM") continue;
            const int index = core::StrToIntDef(key.substr(4), -1);
            // Converting the index back to text accepts just the plain spelling: "Item7" passes,
            // while "Item07" also parses to 7 but fails because "7" differs from "07". One index
            // therefore cannot come in through two spellings.
            if (index < 0 || index >= presetCount_ || core::IntToStr(index) != key.substr(4)) continue;
            items.emplace_back(index, ini.readString(kPresets, key, ""));
        }
        // Sorting by number puts Item2 before Item10, which the order of the keys in the file does
        // not guarantee.
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& item : items)
            if (!core::Trim(item.second).empty()) edTresc->AddItem(item.second);
    } catch (...) {
    }
}

void TfmKsiegaWeTL::writePresets()
{
    try {
        core::IniFile ini(core::SettingsFile(core::ExtractFilePath(kyutils::TMyIni::programIniName()), "napisy.ini"));
        ini.writeInteger(kPresets, "Count", presetCount_);
        // With a limit of 100 and three texts in the list, Item0 to Item2 are written and Count
        // stays 100. Texts beyond the limit are not stored.
        const int n = std::min(presetCount_, edTresc->Count());
        for (int i = 0; i < n; ++i) ini.writeString(kPresets, "Item" + core::IntToStr(i), core::Trim(edTresc->Item(i)));
    } catch (...) {
    }
}

// --- the base form's operations ----------------------------------------------------------

bool TfmKsiegaWeTL::canCancel()
{
    // Clearing saved_ makes edit() skip storeEntry() and return false.
    paMain->SetEnabled(true);
    saved_ = false;
    return true;
}

bool TfmKsiegaWeTL::save()
{
    // Nothing reaches the database or the entry here. The flag only tells edit() to copy the
    // controls back once the modal loop has ended, and in mode 1 it is left as it was.
    if (mode_ != 1) saved_ = true;
    return true;
}

void TfmKsiegaWeTL::FormShow(ui::Component*)
{
    bbCancel->SetVisible(true);
    bbWrite->SetCaption("Zapisz");
}

void TfmKsiegaWeTL::FormClose(ui::Component*, ui::CloseAction&) { mode_ = 1; }

// Shared target for the events that need no action.
void TfmKsiegaWeTL::nothing(ui::Component*) {}

// --- the entry -----------------------------------------------------------------------------

bool TfmKsiegaWeTL::edit(TLData& data, TLDekret& entry, int year)
{
    data_ = &data;
    // Keeps the entry as the caller passed it, before the ledger lookup changes anything;
    // cbSchemChange() takes the original description from here.
    working_ = entry;
    // A year below 2008, such as 0 for an unknown one, is replaced by the current year.
    if (year < 2008) year = core::YearOf(core::Date());

    std::unique_ptr<mng::QueryDB> q = data.connection()->createQuery();
    q->setSQL("SELECT DISTINCT ROK FROM B_JEDN ORDER BY ROK");
    q->open();
    cbRok->ClearItems();
    for (q->first(); !q->isEof(); q->next()) cbRok->AddItem(q->fieldByName("ROK").AsString());
    q->close();
    // The requested year is selected if units exist for it. Otherwise the newest listed year is
    // taken, which is the last one thanks to ORDER BY: for 2019 to 2021 and a request for 2025,
    // that is 2021. With no years at all the requested one is added, so the combo is never left
    // empty.
    const int at = cbRok->IndexOf(core::IntToStr(year));
    if (at >= 0) {
        cbRok->SetItemIndex(at);
    } else if (cbRok->Count() == 0) {
        cbRok->AddItem(core::IntToStr(year));
        cbRok->SetItemIndex(0);
    } else {
        cbRok->SetItemIndex(cbRok->Count() - 1);
    }

    data.slDokWzp().load(wzpItems_);
    cbWZP->SetItems(wzpItems_.lines());
    // Both lookups need the same order because the combo shows the texts of one of them, while
    // storeEntry() and sbKlasyfClick() use its index in slDokZrodloDw() too. The order has to be
    // set before loading.
    data.slDokZrodloDw().setOrderBy("DW,KOD");
    data.slDokZrodlo().setOrderBy("DW,KOD");
    data.slDokZrodloDw().load(zrodloItems_);
    data.slDokZrodlo().load(zrodloItems_);
    cbZrodlo->SetItems(zrodloItems_.lines());
    // Comes after the year has been selected, since the unit filter is built from the text of
    // cbRok.
    loadUnits();

    edDataO->SetEditMask(kyutils::dateFormatToEditMask(core::Locale::current().shortDateFormat));

    cbSchem->ClearItems();
    schemes_.clear();
    // The visible text is the key back to the scheme: id 5 with the description "Czynsz" becomes
    // "[5] Czynsz", and cbSchemChange() looks that text up. Having the id in the text keeps
    // schemes with equal descriptions apart.
    for (const auto& [id, opis] : AutomatyTL::listSchemes(data.connection(), 1, 1)) {
        const std::string text = "[" + id + "] " + opis;
        cbSchem->AddItem(text);
        schemes_[text] = id;
    }

    // A ledger match is written into the caller's entry itself, before the window opens;
    // storeEntry() then adds the user's changes only if they were accepted.
    showEntry(entry);
    ShowModal();
    if (saved_) storeEntry(entry);
    return saved_;
}

// The same lookup as in edit() but without a window. data_ must be set first, because
// loadFromLedger() reports no match without it. On false the entry is unchanged.
bool TfmKsiegaWeTL::findBudgetPosting(TLData& data, TLDekret& entry)
{
    data_ = &data;
    working_ = entry;
    return loadFromLedger(entry);
}

// Fills the entry from the ledger row its budget marker points to, and returns false with the
// entry untouched when there is no marker or no row. If several rows match, the first one is used.
// The description and kontoMa are not taken from the ledger.
bool TfmKsiegaWeTL::loadFromLedger(TLDekret& entry)
{
    BudgetMarker marker;
    if (!data_ || !parseBudgetMarker(entry.tresc, &marker)) return false;
    std::unique_ptr<mng::QueryDB> q = data_->connection()->createQuery();
    q->setSQL("SELECT * FROM B_KSIEGA WHERE ROK = :ROK AND KOD_JEDN = :KOD_JEDN AND KONTO_KONTRAH = :ID_PRZEL");
    q->paramByName("ROK").SetAsInteger(marker.rok);
    q->paramByName("KOD_JEDN").SetAsInteger(marker.kodJedn);
    q->paramByName("ID_PRZEL").SetAsInteger(marker.idPrzel);
    q->open();
    if (q->isEmpty()) {
        q->close();
        return false;
    }
    // Both helpers read the current row of the open query, so every use has to come before
    // q->close().
    auto num = [&](const char* name) { return q->fieldByName(name).AsInteger(); };
    auto text = [&](const char* name) { return q->fieldByName(name).AsString(); };
    entry.nrPoz = num("NR_POZ");
    entry.dataOper = q->fieldByName("DATA_OPER").AsDateTime();
    entry.kontoWn = pkontoTextFull(q->dataSet(), 3);
    // An amount already in the entry wins, and its VAT, foreign amount and currency then stay with
    // it. The four values are replaced together so that they do not come from two different
    // sources.
    if (entry.kwota.isZero()) {
        entry.kwota = q->fieldByName("KWOTA").AsCurrency();
        entry.kwotaVat = q->fieldByName("KWOTA_VAT").AsCurrency();
        entry.kwotaWal = q->fieldByName("KWOTA_WAL").AsCurrency();
        entry.waluta = text("WALUTA");
    }
    entry.czesc = num("CZESC");
    entry.dzial = num("DZIAL");
    entry.rozdzial = num("ROZDZIAL");
    entry.paragraf = num("PARAGRAF");
    entry.pozycja = num("POZYCJA");
    entry.dokDw = text("DOKDW");
    entry.dokBp = text("DOKBP");
    entry.dokWzp = text("DOKWZP");
    entry.zadanie = num("ZADANIE");
    entry.podzadanie = num("PODZADANIE");
    entry.nrKontrah = num("NR_KONTRAH");
    entry.idObszar = num("ID_OBSZAR");
    entry.idZrodlo = num("ID_ZRODLO");
    entry.idStanowisko = num("ID_STANOWISKO");
    entry.idJorg = num("ID_JORG");
    // A ledger match fixes the source document to "W" whatever the entry held before; showEntry()
    // then selects that key in the combo.
    entry.dokZrodlo = "W";
    q->close();
    return true;
}

void TfmKsiegaWeTL::showEntry(TLDekret& entry)
{
    // Has to run before the controls are filled, because a match changes the entry they are filled
    // from.
    const bool found = loadFromLedger(entry);
    edDataO->SetCaption(core::DateTimeToStr(entry.dataOper));
    const auto [kontoWn, kontrahWn] = ksiegaSplitKonto(entry.kontoWn, 20);
    edKontoWn->SetCaption(kontoWn);
    edKontrahWn->SetCaption(kontrahWn);
    const auto [kontoMa, kontrahMa] = ksiegaSplitKonto(entry.kontoMa, 20);
    edKontoMa->SetCaption(kontoMa);
    edKontrahMa->SetCaption(kontrahMa);
    edTresc->SetCaption(entry.tresc);
    nedKwota->SetCurValue(entry.kwota);
    edDzial->SetCaption(core::IntToStr(entry.dzial));
    edRozdz->SetCaption(core::IntToStr(entry.rozdzial));
    edPar->SetCaption(core::IntToStr(entry.paragraf));
    edPoz->SetCaption(core::IntToStr(entry.pozycja));
    edZad->SetCaption(core::IntToStr(entry.zadanie));
    edPodzad->SetCaption(core::IntToStr(entry.podzadanie));
    if (data_) {
        // The position of the key in the lookup is used directly as the combo index, which holds
        // only while the combo lists the lookup's rows in the same order.
        cbZrodlo->SetItemIndex(data_->slDokZrodlo().indexOfKey(entry.dokZrodlo));
        cbWZP->SetItemIndex(data_->slDokWzp().indexOfKey(entry.dokWzp));
        ckBP->SetChecked(entry.dokBp == "P");
    }
    // The codes in the description are consulted only without a ledger row, so they cannot
    // override booked values. They are optional: an error while applying them leaves the dialog
    // usable with what has been filled in so far.
    if (!found) {
        try {
            applyDescriptionHints(entry);
        } catch (...) {
        }
    }
}

void TfmKsiegaWeTL::applyDescriptionHints(const TLDekret& entry)
{
    bool hasKth = false;
    const std::string kth = ksiegaDigitsAfter(entry.tresc, "KTH", hasKth);
    if (hasKth) {
        // The contractor number goes only to a side whose account starts with 200 to 299. For
        // "KTH57" with kontoWn "201-1" and kontoMa "130", the Wn side gets 57 and the Ma side
        // keeps its contractor.
        const int wn = ksiegaLeadingAccount(entry.kontoWn);
        if (wn >= 200 && wn <= 299) edKontrahWn->SetCaption(kth);
        const int ma = ksiegaLeadingAccount(entry.kontoMa);
        if (ma >= 200 && ma <= 299) edKontrahMa->SetCaption(kth);
    }
    bool hasKl = false;
    std::string kl = ksiegaDigitsAfter(entry.tresc, "KL", hasKl);
    // Sixteen digits are cut into 3, 5, 4 and 4: "KL7507502343000001" gives 750, 75023, 4300 and
    // 0001. Fewer digits are ignored as a whole, and digits after the sixteenth are dropped.
    if (hasKl && kl.size() >= 16) {
        kl.resize(16);
        edDzial->SetCaption(kl.substr(0, 3));
        edRozdz->SetCaption(kl.substr(3, 5));
        edPar->SetCaption(kl.substr(8, 4));
        edPoz->SetCaption(kl.substr(12, 4));
    }
}

// Writes the controls back into the entry. Values without a control, such as nrPoz and idObszar,
// keep what the caller or the ledger lookup put there.
void TfmKsiegaWeTL::storeEntry(TLDekret& entry)
{
    // A date that cannot be read leaves the entry's earlier date in place; in both cases the time
    // of day is cut off.
    entry.dataOper = core::DateOf(core::StrToDateTimeDef(core::Trim(edDataO->EditText()), entry.dataOper));
    // Reverses ksiegaSplitKonto(): "201-1" and "57" become "201-1/57". A blank contractor adds no
    // slash, so the account text stays plain.
    auto side = [](const ui::Edit* konto, const ui::Edit* kontrah) {
        const std::string number = core::Trim(kontrah->Caption());
        return number.empty() ? konto->Caption() : konto->Caption() + "/" + number;
    };
    entry.kontoWn = side(edKontoWn, edKontrahWn);
    entry.kontoMa = side(edKontoMa, edKontrahMa);
    entry.tresc = edTresc->Caption();
    // Rounds to two decimals with ties going to the even digit: 0.125 becomes 0.12 and 0.135
    // becomes 0.14.
    entry.kwota = nedKwota->GetCurValue().roundHalfEven(2);
    entry.dzial = ksiegaInt(edDzial);
    entry.rozdzial = ksiegaInt(edRozdz);
    entry.paragraf = ksiegaInt(edPar);
    entry.pozycja = ksiegaInt(edPoz);
    entry.zadanie = ksiegaInt(edZad);
    entry.podzadanie = ksiegaInt(edPodzad);
    if (data_) {
        // One combo index picks the row in both source lookups, relying on the common order set in
        // edit().
        const int source = cbZrodlo->ItemIndex();
        entry.dokZrodlo = lookupText(data_->slDokZrodlo(), source);
        entry.dokDw = lookupText(data_->slDokZrodloDw(), source);
        entry.dokWzp = lookupText(data_->slDokWzp(), cbWZP->ItemIndex());
    }
    entry.dokBp = ckBP->Checked() ? "P" : "B";
}

// --- year, unit and scheme ----------------------------------------------------------------

void TfmKsiegaWeTL::loadUnits()
{
    if (!data_) return;
    // The year is put into the filter as text, so cbRok has to hold a year number by the time this
    // runs.
    data_->slJednostki().setWhere(" KOD_JEDN > 0 AND ROK = " + cbRok->Caption());
    data_->slJednostki().load(unitItems_);
    cbRej->SetItems(unitItems_.lines());
}

// Units are listed per year, so leaving the year field reloads them; pickerUnit() would otherwise
// work on the units of the earlier year.
void TfmKsiegaWeTL::cbRokExit(ui::Component*) { loadUnits(); }

void TfmKsiegaWeTL::cbSchemChange(ui::Component*)
{
    if (!data_ || cbSchem->ItemIndex() < 0) return;
    const auto it = schemes_.find(cbSchem->Item(cbSchem->ItemIndex()));
    if (it == schemes_.end()) return;
    // The amount is read from the control before showEntry() overwrites it. It feeds the scheme's
    // calculation and is put back into the resulting entry, so choosing a scheme does not change
    // what was typed.
    const core::Currency amount = nedKwota->GetCurValue().roundHalfEven(2);
    TLDokument document;
    AutomatyTL::buildDocument(document, data_->connection(), it->second, amount, false);
    if (document.dekrety.empty()) return;
    // Only the first posting of the generated document is shown, as the dialog edits a single
    // entry.
    TLDekret first = document.dekrety.front();
    // The prefix comes from working_ and not from the control, so trying several schemes in turn
    // does not pile up their texts. showEntry() then repeats the ledger lookup on the joined
    // description.
    first.tresc = working_.tresc + " " + first.tresc;
    first.kwota = amount;
    showEntry(first);
}

// --- pickers -------------------------------------------------------------------------------

int TfmKsiegaWeTL::pickerYear() const { return core::StrToIntDef(cbRok->Caption(), 0); }

int TfmKsiegaWeTL::pickerUnit() const
{
    // Returns -1 when no unit is selected, no data is attached or the key is not a number; the
    // pickers receive that value as it is.
    const int i = cbRej->ItemIndex();
    return i < 0 || !data_ ? -1 : core::StrToIntDef(lookupText(data_->slJednostki(), i), -1);
}

void TfmKsiegaWeTL::pickKonto(ui::Edit* konto, ui::Edit* kontrah)
{
    if (!data_ || !entryPickers().konta) return;
    const std::string chosen = entryPickers().konta(this, data_->connection(), pickerYear(), pickerUnit());
    if (chosen.empty()) return;
    // Both fields are replaced together, so an account chosen without a contractor part clears the
    // earlier contractor. The contractor number is cut to 10 characters here.
    const auto [account, contractor] = ksiegaSplitKonto(chosen, 10);
    konto->SetCaption(account);
    kontrah->SetCaption(contractor);
}

void TfmKsiegaWeTL::pickKontrahent(ui::Edit* kontrah)
{
    if (!data_) return;
    mng::ConnectionMan* c = data_->connection();
    // Two rights are involved: "TLTL" is needed to open the contractor list at all, and "TLKHE"
    // below decides whether the list opens for editing or read-only.
    if (!c->hasRight(mng::SysID(TLMng::kSystem), "TLTL")) {
        ui::ShowMessage("Brak uprawnień do dostępu słownika!");
        return;
    }
    if (!entryPickers().kontrahent) return;
    const int number = entryPickers().kontrahent(c, c->hasRight(mng::SysID(TLMng::kSystem), "TLKHE"));
    if (number > 0) kontrah->SetCaption(core::IntToStr(number));
}

void TfmKsiegaWeTL::sbKontoWnClick(ui::Component*) { pickKonto(edKontoWn, edKontrahWn); }
void TfmKsiegaWeTL::sbKontoMaClick(ui::Component*) { pickKonto(edKontoMa, edKontrahMa); }
void TfmKsiegaWeTL::sbKontrahWnClick(ui::Component*) { pickKontrahent(edKontrahWn); }
void TfmKsiegaWeTL::sbKontrahMaClick(ui::Component*) { pickKontrahent(edKontrahMa); }

void TfmKsiegaWeTL::sbKlasyfClick(ui::Component*)
{
    if (!data_) return;
    // The source has to be chosen first, because the first character of its DW value decides which
    // kind of classification the picker offers.
    if (cbZrodlo->Caption().empty()) {
        ui::ShowMessage("Niewypełnione pole ŹRODŁO!");
        return;
    }
    if (!entryPickers().klasyf) return;
    const std::string dw = lookupText(data_->slDokZrodloDw(), cbZrodlo->ItemIndex());
    const TfmKlasyfTL::Klasyf k = entryPickers().klasyf(this, data_->connection(), pickerYear(), pickerUnit(),
                                                        dw.substr(0, 1));
    if (k.cancelled) return;
    // The widths 3, 5, 4 and 4 match the cut of the KL code in applyDescriptionHints(): a dzial of
    // 10 is shown as "010". storeEntry() turns the texts back into numbers.
    edDzial->SetCaption(ksiegaZeroFilled(k.dzial, 3));
    edRozdz->SetCaption(ksiegaZeroFilled(k.rozdzial, 5));
    edPar->SetCaption(ksiegaZeroFilled(k.paragraf, 4));
    edPoz->SetCaption(ksiegaZeroFilled(k.pozycja, 4));
    ckBP->SetChecked(k.bp != "B");
}

void TfmKsiegaWeTL::sbZadClick(ui::Component*)
{
    if (!data_ || !entryPickers().zadania) return;
    const std::string chosen = entryPickers().zadania(this, data_->connection(), pickerYear(), pickerUnit());
    if (!chosen.empty()) edZad->SetCaption(chosen);
}

void TfmKsiegaWeTL::sbPodzadClick(ui::Component*)
{
    if (!data_ || !entryPickers().umowy) return;
    // showEntry() displays a missing task as "0", so only a number above zero restricts the
    // contract list; otherwise contracts are offered without a task restriction.
    const std::string task = ksiegaInt(edZad) > 0 ? edZad->Caption() : std::string();
    const std::string chosen = entryPickers().umowy(this, data_->connection(), task, pickerYear(), pickerUnit());
    if (!chosen.empty()) edPodzad->SetCaption(chosen);
}

void TfmKsiegaWeTL::sbKalkClick(ui::Component*) { kyutils::showCalculator(sbKalk); }

// --- contractor names ----------------------------------------------------------------------

void TfmKsiegaWeTL::showKontrahName(ui::Edit* kontrah, ui::Label* name)
{
    // Runs on every change of a contractor field. An empty field clears the name and an unknown
    // number shows an empty one, while a failing query is swallowed and leaves the previous name,
    // so typing is not interrupted.
    const std::string number = core::Trim(kontrah->Caption());
    if (number.empty()) {
        name->SetCaption("");
        return;
    }
    if (!data_) return;
    try {
        std::unique_ptr<mng::QueryDB> q = data_->connection()->createQuery();
        q->setSQL("SELECT * FROM B_KONTRA WHERE NR_KONTRAH = :NR_KONTRAH ORDER BY NR_KONTRAH");
        q->paramByName("NR_KONTRAH").SetAsString(kontrah->Caption());
        q->open();
        name->SetCaption(q->isEmpty() ? std::string() : core::Trim(q->fieldByName("NAZWA").AsString()));
        q->close();
    } catch (...) {
    }
}

void TfmKsiegaWeTL::edKontrahWnChange(ui::Component*) { showKontrahName(edKontrahWn, lbKontrahWn); }
void TfmKsiegaWeTL::edKontrahMaChange(ui::Component*) { showKontrahName(edKontrahMa, lbKontrahMa); }

// --- keys ----------------------------------------------------------------------------------

void TfmKsiegaWeTL::navigate(ui::Component* sender, int& key)
{
    // Common last step of most key handlers. The cast gives null when the sender is not a Control.
    T_FBASE::keyNavigate(this, dynamic_cast<ui::Control*>(sender), key);
}

void TfmKsiegaWeTL::navKeyDown(ui::Component* sender, int& key, ui::ShiftState) { navigate(sender, key); }

void TfmKsiegaWeTL::edKontoWnKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    // F2 does the same as the button beside the field. The key is not cleared, so it still goes on
    // to navigate().
    if (key == ui::VK_F2) pickKonto(edKontoWn, edKontrahWn);
    navigate(sender, key);
}

void TfmKsiegaWeTL::edKontoMaKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) pickKonto(edKontoMa, edKontrahMa);
    navigate(sender, key);
}

void TfmKsiegaWeTL::edKontrahWnKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) pickKontrahent(edKontrahWn);
    navigate(sender, key);
}

void TfmKsiegaWeTL::edKontrahMaKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) pickKontrahent(edKontrahMa);
    navigate(sender, key);
}

void TfmKsiegaWeTL::klasyfKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) sbKlasyfClick(sender);
    navigate(sender, key);
}

void TfmKsiegaWeTL::edZadKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) sbZadClick(sender);
    navigate(sender, key);
}

void TfmKsiegaWeTL::edPodzadKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    if (key == ui::VK_F2) sbPodzadClick(sender);
    navigate(sender, key);
}

void TfmKsiegaWeTL::nedKwotaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift)
{
    // Ctrl+V hands the clipboard text to the amount control's own SetNEText(). Setting key to 0
    // marks the key as handled, and the return keeps it from navigate().
    if (key == 'V' && (shift & ui::ssCtrl)) {
        nedKwota->SetNEText(ui::Clipboard::AsText());
        key = 0;
        return;
    }
    navigate(sender, key);
}

void TfmKsiegaWeTL::cbZrodloKeyDown(ui::Component* sender, int& key, ui::ShiftState)
{
    auto* combo = dynamic_cast<ui::ComboBox*>(sender);
    if (combo && mode_ != 1) {
        // Space, Delete and Backspace clear the choice, as do Up on the first item and Down on the
        // last, so stepping past either end leads to no selection (-1). The key is still passed to
        // navigate() afterwards.
        const bool clears = key == ui::VK_SPACE || key == ui::VK_DELETE || key == ui::VK_BACK ||
                            (key == ui::VK_UP && combo->ItemIndex() == 0) ||
                            (key == ui::VK_DOWN && combo->ItemIndex() == combo->Count() - 1);
        if (clears) combo->SetItemIndex(-1);
    }
    navigate(sender, key);
}

void TfmKsiegaWeTL::bbWriteKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    // Right on the write button leads round to the date field. CanFocus() is asked first because a
    // disabled or hidden control cannot take the focus.
    if (key == ui::VK_RIGHT && edDataO->CanFocus()) edDataO->SetFocus();
}

}  // namespace tlfin
