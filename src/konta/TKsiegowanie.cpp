/*
 * Carries one posting between its object and dataset rows, rows of plain values, rows of a store
 * and query parameters, and turns it into texts for grids and statements. Column names are
 * resolved once into a TPolaKsg; after that a single template, czytaj, fills the posting through a
 * small adapter for the kind of source, so a row gives the same posting whichever way it is read.
 * Writing goes through ToDS, the common TKsg part first, then the rest. Reading mostly skips a
 * column the source lacks and leaves its member as it was, while the four account ids are
 * required. The texts, typed values and comparisons share one numbering of the posting's fields.
 */
#include "konta/TKsiegowanie.h"

#include <cmath>
#include <unordered_map>

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Format.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/RowStore.h"

namespace konta {

// Parameters carry the names of their columns and stand in the same order as the column list, so a
// column added to one list must go to the same place in the other.
const std::string SQL_INSERT_OB_KSIEG =
    "INSERT INTO OB_KSIEG(ID_KSG,OLD_ID_KSG,ID_KONTA_K,ID_KONTA_W,ID_ZOBOW,ROK,TYP,FORMA,RATA,ID_RATY,RODZAJ_PO,"
    "KWOTA, STAWKA_VAT, PROC_VAT,KWOTA_VAT, DATA_KSG,DATA_WYK, DATA_RLZ,BIEZACE, STATUS,KASA,BUDZET,OPERATOR,NOTES,"
    "NUMER_WPL,POTWODB,KONTRKSG,ID_SYSTEMU,OB_WYM, RAZEM, ID_DOK, ID_ZOBOW_W, ROK_OBR, ID_SKL) values(:ID_KSG, "
    ":OLD_ID_KSG,  :ID_KONTA_K, :ID_KONTA_W, :ID_ZOBOW, :ROK, :TYP, :FORMA, :RATA, :ID_RATY, :RODZAJ_PO, :KWOTA, "
    ":STAWKA_VAT, :PROC_VAT, :KWOTA_VAT, :DATA_KSG, :DATA_WYK, :DATA_RLZ, :BIEZACE, :STATUS, :KASA, :BUDZET, "
    ":OPERATOR, :NOTES, :NUMER_WPL, :POTWODB, :KONTRKSG, :ID_SYSTEMU, :OB_WYM, :RAZEM, :ID_DOK, :ID_ZOBOW_W, "
    ":ROK_OBR, :ID_SKL) ";

namespace {

// The zeros force a digit before the decimal separator and two after it, so half a unit shows a
// leading zero and a full amount shows its hundredths.
const char* const kKwota = "###,###,##0.00";

// Gives null when the dataset has no such field; the callers test for it and keep the member's
// value.
data::Field* pole(const data::DataSet& ds, const char* nazwa) { return ds.FindField(nazwa); }

// A field the dataset lacks is passed over, which lets the same ToDS serve datasets holding just
// some of the posting's columns.
void ustaw(data::DataSet& ds, const char* nazwa, const core::Variant& v) {
    if (data::Field* f = ds.FindField(nazwa)) f->SetValue(v);
}

core::Variant data(core::TDateTime d) { return core::Variant::fromDateTime(d); }

// NULL for a date whose whole-day part is 0.
core::Variant dataLubNull(core::TDateTime d) {
    // The whole-day part decides: a value of 0.5, a bare time of noon, is written as NULL too.
    return std::trunc(d) == 0 ? core::Variant() : core::Variant::fromDateTime(d);
}

// "dd.mm.yyyy" (the statement writes a date for every posting: no picture parsed each time).
std::string tekstDaty(core::TDateTime d) {
    // An empty date shows as "0", not as the zero day of the calendar.
    if (std::trunc(d) == 0) return "0";
    int rok = 0, miesiac = 0, dzien = 0;
    core::DecodeDate(d, rok, miesiac, dzien);
    // The fixed layout below has room for a four-digit year; other years go through the general
    // formatter.
    if (rok < 1 || rok > 9999) return core::FormatDateTime("dd.mm.yyyy", d);
    char t[10];
    t[0] = char('0' + dzien / 10);
    t[1] = char('0' + dzien % 10);
    t[2] = '.';
    t[3] = char('0' + miesiac / 10);
    t[4] = char('0' + miesiac % 10);
    t[5] = '.';
    // The year is filled from its last digit backwards: 2024 puts 4 in t[9], then 2, 0 and 2 down
    // to t[6]. A shorter year gets leading zeros, 987 giving "0987".
    for (int i = 9; i >= 6; --i, rok /= 10) t[i] = char('0' + rok % 10);
    // The buffer has no terminating zero, so the length must be passed.
    return std::string(t, 10);
}

// The space for an empty name keeps the type letter in second place in the text of field 1.
std::string pierwszaLitera(const std::string& s) { return s.empty() ? " " : core::charLeft(s, 1); }

}  // namespace

// A zero amount gives an empty text, unlike fields 6 and 8 of TekstPola, which print the zeros.
std::string TekstKwoty(core::Currency kwota) {
    return kwota.isZero() ? std::string() : core::FormatCurr(kKwota, kwota) + " zł";
}

// Calculated and lookup fields are left out because their values are not kept in the row itself.
// ToDS calls this last, so that it sees the values just written.
void clearStoredNullFields(data::DataSet& ds) {
    for (data::Field* f : ds.FieldList())
        if (f->IsNull() && !f->Calculated() && !f->Lookup()) f->Clear();
}

// --- TKsg ------------------------------------------------------------------------------

TKsg::TKsg(const data::DataSet& ds) { TKsg::FromDS(ds); }

// Every member must match exactly, the remark and the operator included: two postings with the
// same amount and dates but different NOTES are not equal.
bool TKsg::operator==(const TKsg& o) const {
    return RATA == o.RATA && ID_RATY == o.ID_RATY && RODZAJ_PO == o.RODZAJ_PO && KWOTA == o.KWOTA &&
           STAWKA_VAT == o.STAWKA_VAT && PROC_VAT == o.PROC_VAT && KWOTA_VAT == o.KWOTA_VAT &&
           DATA_KSG == o.DATA_KSG && DATA_WYK == o.DATA_WYK && ROK == o.ROK && ROK_OBR == o.ROK_OBR &&
           NOTES == o.NOTES && OPERATOR == o.OPERATOR && ID_DOK == o.ID_DOK;
}

// An unknown letter is reported as svN, but STAWKA_VAT keeps it, so ToDS writes back the letter
// that was read.
TKsg::StawkaVAT TKsg::getStawkaVAT() const {
    switch (STAWKA_VAT) {
        case ' ': case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'N': case 'Z':
            return static_cast<StawkaVAT>(STAWKA_VAT);
        default:
            return svN;
    }
}

// A value outside the list is ignored and the former rate stays; the caller gets no sign of it.
// The list must match the one in getStawkaVAT.
void TKsg::setStawkaVAT(int s) {
    switch (s) {
        case ' ': case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'N': case 'Z':
            STAWKA_VAT = static_cast<char>(s);
            break;
        default:
            break;
    }
}

void TKsg::ToDS(data::DataSet& ds) const {
    // Fields can be set while a row is being inserted or edited, so on a closed or merely browsed
    // dataset this part writes nothing.
    if (!ds.Active() || ds.State() == data::DataSetState::dsBrowse) return;
    ustaw(ds, "RATA", RATA);
    ustaw(ds, "ID_RATY", ID_RATY);
    // Zero and negative kinds are stored as NULL, and FromDS turns NULL into 0: a 0 survives the
    // round trip, a -3 comes back as 0.
    ustaw(ds, "RODZAJ_PO", RODZAJ_PO <= 0 ? core::Variant() : core::Variant(RODZAJ_PO));
    ustaw(ds, "KWOTA", KWOTA);
    ustaw(ds, "STAWKA_VAT", std::string(1, STAWKA_VAT));
    // The rate is a whole number here but a decimal column in the dataset, hence the conversion;
    // reading cuts the fraction off again.
    ustaw(ds, "PROC_VAT", core::Currency::fromInt(PROC_VAT));
    ustaw(ds, "KWOTA_VAT", KWOTA_VAT);
    ustaw(ds, "DATA_KSG", data(DATA_KSG));
    ustaw(ds, "DATA_WYK", data(DATA_WYK));
    ustaw(ds, "ROK", ROK);
    ustaw(ds, "ROK_OBR", ROK_OBR);
    ustaw(ds, "NOTES", NOTES);
    // The remark goes to whichever of NOTES and UWAGI the dataset has, or to both; reading takes
    // it from NOTES.
    ustaw(ds, "UWAGI", NOTES);
    ustaw(ds, "OPERATOR", OPERATOR);
    ustaw(ds, "ID_DOK", ID_DOK);
}

void TKsg::FromDS(const data::DataSet& ds) {
    // A closed dataset changes nothing, and with an open one a missing field leaves its member
    // alone, so an object used again keeps its earlier value there.
    if (!ds.Active()) return;
    if (auto* f = pole(ds, "RATA")) RATA = f->AsInteger();
    if (auto* f = pole(ds, "ID_RATY")) ID_RATY = f->AsInteger();
    if (auto* f = pole(ds, "RODZAJ_PO")) RODZAJ_PO = f->IsNull() ? 0 : f->AsInteger();
    if (auto* f = pole(ds, "KWOTA")) KWOTA = f->AsCurrency();
    if (auto* f = pole(ds, "STAWKA_VAT")) {
        const std::string s = f->AsString();
        // Just the first character counts, and an empty text means 'N'. Testing for empty first
        // matters, since a null field may read as an empty text.
        STAWKA_VAT = s.empty() ? 'N' : s[0];
    }
    // The fraction is dropped, not rounded: 7.5 is read as 7.
    if (auto* f = pole(ds, "PROC_VAT")) PROC_VAT = static_cast<int>(f->AsCurrency().trunc());
    if (auto* f = pole(ds, "KWOTA_VAT")) KWOTA_VAT = f->AsCurrency();
    if (auto* f = pole(ds, "DATA_KSG")) DATA_KSG = f->AsDateTime();
    if (auto* f = pole(ds, "DATA_WYK")) DATA_WYK = f->AsDateTime();
    if (auto* f = pole(ds, "ROK")) ROK = f->AsInteger();
    if (auto* f = pole(ds, "ROK_OBR")) ROK_OBR = f->AsInteger();
    if (auto* f = pole(ds, "NOTES")) NOTES = f->AsString();
    if (auto* f = pole(ds, "OPERATOR")) OPERATOR = f->AsInteger();
    if (auto* f = pole(ds, "ID_DOK")) ID_DOK = f->AsInteger();
}

// Follows the rules of FromDS: a parameter that is not there leaves its member unchanged, and an
// empty STAWKA_VAT becomes 'N'.
void TKsg::FromPars(data::Params& p) {
    if (auto* x = p.FindParam("RATA")) RATA = x->AsInteger();
    if (auto* x = p.FindParam("ID_RATY")) ID_RATY = x->AsInteger();
    if (auto* x = p.FindParam("RODZAJ_PO")) RODZAJ_PO = x->AsInteger();
    if (auto* x = p.FindParam("KWOTA")) KWOTA = x->AsCurrency();
    if (auto* x = p.FindParam("STAWKA_VAT")) {
        const std::string s = x->AsString();
        STAWKA_VAT = s.empty() ? 'N' : s[0];
    }
    if (auto* x = p.FindParam("PROC_VAT")) PROC_VAT = static_cast<int>(x->AsCurrency().trunc());
    if (auto* x = p.FindParam("KWOTA_VAT")) KWOTA_VAT = x->AsCurrency();
    if (auto* x = p.FindParam("DATA_KSG")) DATA_KSG = x->AsDateTime();
    if (auto* x = p.FindParam("DATA_WYK")) DATA_WYK = x->AsDateTime();
    if (auto* x = p.FindParam("ROK")) ROK = x->AsInteger();
    if (auto* x = p.FindParam("ROK_OBR")) ROK_OBR = x->AsInteger();
    if (auto* x = p.FindParam("NOTES")) NOTES = x->AsString();
    if (auto* x = p.FindParam("OPERATOR")) OPERATOR = x->AsInteger();
}

// --- TKsiegowanie ----------------------------------------------------------------------

TKsiegowanie::TKsiegowanie(const data::DataSet& ds) {
    // Cleared before reading, so a dataset without these columns leaves the texts empty whatever
    // defaults the members start with.
    nazwaTypu_.clear();
    STATUS.clear();
    RAZEM.clear();
    OB_WYM.clear();
    TKsiegowanie::FromDS(ds);
}

// Serves as the list of valid types as well: setTyp rejects a letter whose name is empty here, so
// a new type needs its entry before it can be read. Several letters share a name, such as 'B' and
// 'W', so the name does not identify the type.
const char* TKsiegowanie::nazwaTypu(TTypKsg typ) {
    switch (typ) {
        case '+': return "wyrażenie";
        case 'B': case 'W': return "wpłata";
        case 'C': return "opł. prol.";
        case 'D': return "odsetki";
        case 'E': return "opł. restrukt.";
        case 'F': return "przypis ods";
        case 'G': return "odpis ods";
        case 'H': return "zwrot ods";
        case 'I': return "saldo ods";
        case 'K': return "koszty";
        case 'M': return "umorzenie";
        case 'O': return "odpis";
        case 'P': case 'R': case 'Y': return "przypis";
        case 'S': case 'T': return "saldo";
        case 'U': case 'Z': return "zwrot";
        default: return "";
    }
}

// The name is looked up before anything is assigned, so a rejected letter throws and leaves the
// posting's type and name as they were. Assigning both together keeps nazwaTypu_ in step with TYP;
// setting TYP directly would leave the old name in the texts.
void TKsiegowanie::setTyp(TTypKsg typ) {
    const char* n = nazwaTypu(typ);
    if (*n == '\0') throw EZlyTypKsg();
    TYP = typ;
    nazwaTypu_ = n;
}

// nazwaTypu_ is not compared because setTyp derives it from TYP. The base comparison runs first
// and ends the test at the first difference.
bool TKsiegowanie::operator==(const TKsiegowanie& o) const {
    return TKsg::operator==(o) && TYP == o.TYP && ID_KSG == o.ID_KSG && OLD_ID_KSG == o.OLD_ID_KSG &&
           FORMA == o.FORMA && DATA_RLZ == o.DATA_RLZ && BIEZACE == o.BIEZACE && STATUS == o.STATUS &&
           NUMER_WPL == o.NUMER_WPL && KONTRKSG == o.KONTRKSG && idKW_ == o.idKW_ && idKK_ == o.idKK_ &&
           ID_ZOBOW_W == o.ID_ZOBOW_W && POTWODB == o.POTWODB && RAZEM == o.RAZEM && OB_WYM == o.OB_WYM &&
           ID_SKL == o.ID_SKL;
}

void TKsiegowanie::ToDS(data::DataSet& ds) const {
    TKsg::ToDS(ds);
    idKK_.ToDS(ds);
    idKW_.ToDS(ds);
    ustaw(ds, "ID_KSG", ID_KSG);
    ustaw(ds, "OLD_ID_KSG", OLD_ID_KSG);
    ustaw(ds, "TYP", std::string(1, TYP));
    // A form made of blanks alone is stored as NULL.
    ustaw(ds, "FORMA", core::Trim(FORMA).empty() ? core::Variant() : core::Variant(FORMA));
    ustaw(ds, "DATA_RLZ", dataLubNull(DATA_RLZ));
    ustaw(ds, "BIEZACE", std::string(BIEZACE ? "T" : "N"));
    ustaw(ds, "STATUS", STATUS);
    ustaw(ds, "NUMER_WPL", NUMER_WPL);
    ustaw(ds, "KONTRKSG", KONTRKSG);
    // KASA and BUDZET have no member in the posting: they are written as "N" each time and are not
    // read back.
    ustaw(ds, "KASA", std::string("N"));
    ustaw(ds, "BUDZET", std::string("N"));
    ustaw(ds, "OB_WYM", OB_WYM);
    ustaw(ds, "POTWODB", dataLubNull(POTWODB));
    // An empty RAZEM goes out as one space, so a search for such rows must look for the space.
    ustaw(ds, "RAZEM", RAZEM.empty() ? std::string(" ") : RAZEM);
    // A negative value means that no id was given, and the account's own ID_ZOBOW is taken: with
    // -1 and account id 120 the column gets 120, while 0 is written as 0.
    ustaw(ds, "ID_ZOBOW_W", ID_ZOBOW_W < 0 ? idKK_.getId1() : ID_ZOBOW_W);
    ustaw(ds, "ID_SKL", ID_SKL);
    // Must stay after all the assignments, which may have left fields null.
    clearStoredNullFields(ds);
}

namespace {

// Columns a posting reads, by their upper-case names.
enum class Kol {
    // The values index the arrays of TPolaKsg, so they must run from 0 without gaps.
    RATA, ID_RATY, RODZAJ_PO, KWOTA, STAWKA_VAT, PROC_VAT, KWOTA_VAT, DATA_KSG, DATA_WYK, ROK, ROK_OBR, NOTES,
    OPERATOR, ID_DOK, ID_ZOBOW, ID_KONTA_K, ID_SYSTEMU, ID_KONTA_W, ID_KSG, OLD_ID_KSG, TYP, FORMA, DATA_RLZ,
    BIEZACE, STATUS, NUMER_WPL, KONTRKSG, OB_WYM, POTWODB, RAZEM, ID_ZOBOW_W, ID_SKL
};
// Measures the list by its last name, so a new column belongs before ID_SKL, with kLiczba raised
// to match. It also needs an entry in kolumny() and a line in czytaj, which this check does not
// cover.
static_assert(int(Kol::ID_SKL) + 1 == TPolaKsg::kLiczba);

// Built on the first call and shared afterwards. The keys are in upper case, and kolumnaKsg raises
// the name it looks for to match.
const std::unordered_map<std::string, Kol>& kolumny() {
    static const std::unordered_map<std::string, Kol> m{
        {"RATA", Kol::RATA}, {"ID_RATY", Kol::ID_RATY}, {"RODZAJ_PO", Kol::RODZAJ_PO}, {"KWOTA", Kol::KWOTA},
        {"STAWKA_VAT", Kol::STAWKA_VAT}, {"PROC_VAT", Kol::PROC_VAT}, {"KWOTA_VAT", Kol::KWOTA_VAT},
        {"DATA_KSG", Kol::DATA_KSG}, {"DATA_WYK", Kol::DATA_WYK}, {"ROK", Kol::ROK}, {"ROK_OBR", Kol::ROK_OBR},
        {"NOTES", Kol::NOTES}, {"OPERATOR", Kol::OPERATOR}, {"ID_DOK", Kol::ID_DOK}, {"ID_ZOBOW", Kol::ID_ZOBOW},
        {"ID_KONTA_K", Kol::ID_KONTA_K}, {"ID_SYSTEMU", Kol::ID_SYSTEMU}, {"ID_KONTA_W", Kol::ID_KONTA_W},
        {"ID_KSG", Kol::ID_KSG}, {"OLD_ID_KSG", Kol::OLD_ID_KSG}, {"TYP", Kol::TYP}, {"FORMA", Kol::FORMA},
        {"DATA_RLZ", Kol::DATA_RLZ}, {"BIEZACE", Kol::BIEZACE}, {"STATUS", Kol::STATUS},
        {"NUMER_WPL", Kol::NUMER_WPL}, {"KONTRKSG", Kol::KONTRKSG}, {"OB_WYM", Kol::OB_WYM},
        {"POTWODB", Kol::POTWODB}, {"RAZEM", Kol::RAZEM}, {"ID_ZOBOW_W", Kol::ID_ZOBOW_W}, {"ID_SKL", Kol::ID_SKL}};
    return m;
}

// The posting's column of a name, or -1.
int kolumnaKsg(const std::string& nazwa) {
    std::string u(nazwa);
    // Folds just the plain letters a to z, independent of the locale: "id_ksg" finds ID_KSG.
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto it = kolumny().find(u);
    return it == kolumny().end() ? -1 : int(it->second);
}

// The current row of a dataset through the fields found for it.
struct ZrodloPol {
    // Held by reference, so the adapter must not outlive the map it was made from. Apart from ma,
    // the methods follow the pointer untested, so ma must hold for the column first.
    const TPolaKsg::Pola& pola;
    bool ma(Kol k) const { return pola[int(k)] != nullptr; }
    bool pusty(Kol k) const { return pola[int(k)]->IsNull(); }
    int liczba(Kol k) const { return pola[int(k)]->AsInteger(); }
    core::Currency kwota(Kol k) const { return pola[int(k)]->AsCurrency(); }
    std::string tekst(Kol k) const { return pola[int(k)]->AsString(); }
    core::TDateTime data(Kol k) const { return pola[int(k)]->AsDateTime(); }
};

// A row read as values: each value taken as the field of its column would give it.
struct ZrodloWiersza {
    const TPolaKsg::Kolumny& kolumny;
    const std::vector<core::Variant>& wiersz;
    // The position is not checked against the row's length: the row must have its values in the
    // order of the names the map was built from.
    const core::Variant& v(Kol k) const { return wiersz[std::size_t(kolumny[int(k)])]; }
    bool ma(Kol k) const { return kolumny[int(k)] >= 0; }
    bool pusty(Kol k) const { return v(k).isNull(); }
    int liczba(Kol k) const {
        const core::Variant& x = v(k);
        if (x.isNull()) return 0;
        // A number that came as text is trimmed before conversion, so " 12 " gives 12; a null has
        // already given 0.
        return x.isString() ? core::StrToInt(core::Trim(x.toString())) : x.toInt();
    }
    core::Currency kwota(Kol k) const { return v(k).isNull() ? core::Currency() : v(k).toCurrency(); }
    std::string tekst(Kol k) const { return v(k).isNull() ? std::string() : v(k).toString(); }
    core::TDateTime data(Kol k) const {
        const core::Variant& x = v(k);
        if (x.isNull()) return 0;
        return x.isString() ? core::StrToDateTime(x.toString()) : x.toDateTime();
    }
};

// A row of a store read in place: each value as the field over its column gives it.
struct ZrodloSkladu {
    // Positions within the store, valid for the store whose row w points to. The column types are
    // needed for texts alone, as the other conversions work from the stored value.
    const TPolaKsg::Kolumny& kolumny;
    const std::array<data::FieldType, TPolaKsg::kLiczba>& typy;
    const data::RowStore& s;
    const std::uint8_t* w;
    int c(Kol k) const { return kolumny[int(k)]; }
    bool ma(Kol k) const { return c(k) >= 0; }
    bool pusty(Kol k) const { return s.isNull(w, c(k)); }
    int liczba(Kol k) const { return data::Field::StoredInteger(s, w, c(k)); }
    core::Currency kwota(Kol k) const { return data::Field::StoredCurrency(s, w, c(k)); }
    std::string tekst(Kol k) const {
        return data::Field::StoredString(typy[int(k)], s, w, c(k));
    }
    core::TDateTime data(Kol k) const { return data::Field::StoredDateTime(s, w, c(k)); }
};

// czytaj reads these four without asking whether they exist, so FromRow and FromStore check them
// beforehand.
constexpr Kol kIdyKonta[] = {Kol::ID_ZOBOW, Kol::ID_KONTA_K, Kol::ID_SYSTEMU, Kol::ID_KONTA_W};

}  // namespace

TPolaKsg::TPolaKsg(const data::DataSet& ds) {
    kolumny_.fill(-1);
    sklad_.fill(-1);
    for (int i = 0, n = ds.FieldCount(); i < n; ++i) {
        data::Field& f = ds.Fields(i);
        const int k = kolumnaKsg(f.FieldName());
        // The first field of a name wins; a later one of the same name is ignored.
        if (k >= 0 && !pola_[std::size_t(k)]) pola_[std::size_t(k)] = &f;
    }
    // Assumed true for an open dataset with a store, then withdrawn by the first field below that
    // cannot be read straight from it.
    zeSkladu_ = ds.Active() && ds.store() != nullptr;
    for (std::size_t k = 0; k < pola_.size() && zeSkladu_; ++k) {
        const data::Field* f = pola_[k];
        if (!f) continue;
        // Needs a plain data field, not a nested dataset, whose index lies within the store's
        // columns. The loop ends at the first field that fails, leaving sklad_ filled in part, so
        // the positions count for use only while zeSkladu_ holds. Columns without a field are
        // skipped and do not spoil the result.
        zeSkladu_ = f->Kind() == data::FieldKind::fkData && f->DataType() != data::FieldType::ftDataSet &&
                    f->storeIndex() >= 0 && std::size_t(f->storeIndex()) < ds.store()->columnCount();
        sklad_[k] = f->storeIndex();
        typy_[k] = f->DataType();
    }
}

// Maps columns to positions in a list of names, for FromRow; no fields are attached. With {"RATA",
// "KWOTA", "kwota"} KWOTA gets position 1, since the first occurrence wins.
TPolaKsg::TPolaKsg(const std::vector<std::string>& nazwy) {
    kolumny_.fill(-1);
    for (std::size_t i = 0; i < nazwy.size(); ++i) {
        const int k = kolumnaKsg(nazwy[i]);
        if (k >= 0 && kolumny_[std::size_t(k)] < 0) kolumny_[std::size_t(k)] = int(i);
    }
}

// Works for a map built either way, from a dataset or from names; a name the posting does not know
// gives false.
bool TPolaKsg::maKolumne(const std::string& nazwa) const {
    const int k = kolumnaKsg(nazwa);
    return k >= 0 && (pola_[std::size_t(k)] != nullptr || kolumny_[std::size_t(k)] >= 0);
}

// Every column of the posting the source has, in one pass.
template <class Zrodlo>
void TKsiegowanie::czytaj(const Zrodlo& z) {
    if (z.ma(Kol::RATA)) RATA = z.liczba(Kol::RATA);
    if (z.ma(Kol::ID_RATY)) ID_RATY = z.liczba(Kol::ID_RATY);
    // A null kind becomes 0, the value that ToDS writes as NULL.
    if (z.ma(Kol::RODZAJ_PO)) RODZAJ_PO = z.pusty(Kol::RODZAJ_PO) ? 0 : z.liczba(Kol::RODZAJ_PO);
    if (z.ma(Kol::KWOTA)) KWOTA = z.kwota(Kol::KWOTA);
    if (z.ma(Kol::STAWKA_VAT)) {
        const std::string s = z.tekst(Kol::STAWKA_VAT);
        STAWKA_VAT = s.empty() ? 'N' : s[0];
    }
    if (z.ma(Kol::PROC_VAT)) PROC_VAT = static_cast<int>(z.kwota(Kol::PROC_VAT).trunc());
    if (z.ma(Kol::KWOTA_VAT)) KWOTA_VAT = z.kwota(Kol::KWOTA_VAT);
    if (z.ma(Kol::DATA_KSG)) DATA_KSG = z.data(Kol::DATA_KSG);
    if (z.ma(Kol::DATA_WYK)) DATA_WYK = z.data(Kol::DATA_WYK);
    if (z.ma(Kol::ROK)) ROK = z.liczba(Kol::ROK);
    if (z.ma(Kol::ROK_OBR)) ROK_OBR = z.liczba(Kol::ROK_OBR);
    if (z.ma(Kol::NOTES)) NOTES = z.tekst(Kol::NOTES);
    if (z.ma(Kol::OPERATOR)) OPERATOR = z.liczba(Kol::OPERATOR);
    if (z.ma(Kol::ID_DOK)) ID_DOK = z.liczba(Kol::ID_DOK);
    // Read without ma, unlike the rest; each caller has to make sure of these columns before it
    // gets here.
    idKK_.setId1(z.liczba(Kol::ID_ZOBOW));
    idKK_.setId2(z.liczba(Kol::ID_KONTA_K));
    idKW_.setId1(z.liczba(Kol::ID_SYSTEMU));
    idKW_.setId2(z.liczba(Kol::ID_KONTA_W));
    if (z.ma(Kol::ID_KSG)) ID_KSG = z.liczba(Kol::ID_KSG);
    if (z.ma(Kol::OLD_ID_KSG)) OLD_ID_KSG = z.liczba(Kol::OLD_ID_KSG);
    if (z.ma(Kol::TYP)) {
        const std::string s = z.tekst(Kol::TYP);
        // An empty type keeps the former one. An unknown letter throws from setTyp, and the
        // columns read above it have by then been changed.
        if (!s.empty()) setTyp(s[0]);
    }
    if (z.ma(Kol::FORMA)) FORMA = z.tekst(Kol::FORMA);
    if (z.ma(Kol::DATA_RLZ)) DATA_RLZ = z.data(Kol::DATA_RLZ);
    // Just the text "T" means current; anything else, an empty text included, counts as not
    // current.
    if (z.ma(Kol::BIEZACE)) BIEZACE = z.tekst(Kol::BIEZACE) == "T";
    if (z.ma(Kol::STATUS)) STATUS = z.tekst(Kol::STATUS);
    if (z.ma(Kol::NUMER_WPL)) NUMER_WPL = z.liczba(Kol::NUMER_WPL);
    if (z.ma(Kol::KONTRKSG)) KONTRKSG = z.liczba(Kol::KONTRKSG);
    if (z.ma(Kol::OB_WYM)) OB_WYM = z.tekst(Kol::OB_WYM);
    if (z.ma(Kol::POTWODB)) POTWODB = z.data(Kol::POTWODB);
    if (z.ma(Kol::RAZEM)) RAZEM = z.tekst(Kol::RAZEM);
    if (z.ma(Kol::ID_ZOBOW_W)) ID_ZOBOW_W = z.liczba(Kol::ID_ZOBOW_W);
    if (z.ma(Kol::ID_SKL)) ID_SKL = z.liczba(Kol::ID_SKL);
}

void TKsiegowanie::FromDS(const data::DataSet& ds) {
    // On a closed dataset the request still goes to the two ids, and the other members stay as
    // they are.
    if (!ds.Active()) {
        idKK_.FromDS(ds, "ID_ZOBOW", "ID_KONTA_K");
        idKW_.FromDS(ds, "ID_SYSTEMU", "ID_KONTA_W");
        return;
    }
    // Looks up all the fields for this one row. A loop over many rows should build the TPolaKsg
    // once and call the other overload.
    FromDS(ds, TPolaKsg(ds));
}

void TKsiegowanie::FromDS(const data::DataSet& ds, const TPolaKsg& pola) {
    // The four ids must exist: a missing one raises the dataset's error.
    const auto& p = pola.pola_;
    // Has to come before czytaj, which would follow the null pointer of a missing id field. The
    // map must have been built from this dataset, and its fields must still exist.
    if (!p[int(Kol::ID_ZOBOW)] || !p[int(Kol::ID_KONTA_K)]) idKK_.FromDS(ds, "ID_ZOBOW", "ID_KONTA_K");
    if (!p[int(Kol::ID_SYSTEMU)] || !p[int(Kol::ID_KONTA_W)]) idKW_.FromDS(ds, "ID_SYSTEMU", "ID_KONTA_W");
    czytaj(ZrodloPol{p});
}

void TKsiegowanie::FromRow(const TPolaKsg& kolumny, const std::vector<core::Variant>& wiersz) {
    // Checked before anything is read, so a row without an id column throws and leaves the posting
    // untouched.
    for (Kol k : kIdyKonta)
        if (kolumny.kolumny_[int(k)] < 0)
            throw core::Exception("Brak kolumny identyfikatora konta w wierszu księgowania");
    czytaj(ZrodloWiersza{kolumny.kolumny_, wiersz});
}

void TKsiegowanie::FromStore(const TPolaKsg& pola, const data::RowStore& sklad, const std::uint8_t* wiersz) {
    // Besides the ids, the whole map must be readable from the store, which a map built from names
    // is not. The row must belong to a store with the column layout the map was built from.
    for (Kol k : kIdyKonta)
        if (!pola.zeSkladu_ || pola.sklad_[int(k)] < 0)
            throw core::Exception("Brak kolumny identyfikatora konta w wierszu księgowania");
    czytaj(ZrodloSkladu{pola.sklad_, pola.typy_, sklad, wiersz});
}

void TKsiegowanie::FromPars(data::Params& p) {
    TKsg::FromPars(p);
    idKK_.FromPars(p);
    idKW_.FromPars(p);
    if (auto* x = p.FindParam("ID_KSG")) ID_KSG = x->AsInteger();
    if (auto* x = p.FindParam("OLD_ID_KSG")) OLD_ID_KSG = x->AsInteger();
    if (auto* x = p.FindParam("TYP")) {
        const std::string s = x->AsString();
        // Stricter than reading a row: there an empty type is passed over, here it throws, after
        // the base part, the account ids and the two posting ids have been taken.
        if (s.empty()) throw core::ERangeError("Indeks poza zakresem (1)");
        setTyp(s[0]);
    }
    if (auto* x = p.FindParam("FORMA")) FORMA = x->AsString();
    if (auto* x = p.FindParam("DATA_RLZ")) DATA_RLZ = x->AsDateTime();
    if (auto* x = p.FindParam("BIEZACE")) BIEZACE = x->AsString() == "T";
    if (auto* x = p.FindParam("STATUS")) STATUS = x->AsString();
    if (auto* x = p.FindParam("NUMER_WPL")) NUMER_WPL = x->AsInteger();
    if (auto* x = p.FindParam("KONTRKSG")) KONTRKSG = x->AsInteger();
    if (auto* x = p.FindParam("OB_WYM")) OB_WYM = x->AsString();
    if (auto* x = p.FindParam("POTWODB")) POTWODB = x->AsDateTime();
    if (auto* x = p.FindParam("RAZEM")) RAZEM = x->AsString();
    if (auto* x = p.FindParam("ID_ZOBOW_W")) ID_ZOBOW_W = x->AsInteger();
    if (auto* x = p.FindParam("ID_SKL")) ID_SKL = x->AsInteger();
}

// The numbers are the field codes that grid columns carry in `pole`, shared with WartoscPola and
// PoleRowne, so a change of numbering must be made in all three. Code 14 and unknown codes give an
// empty text.
std::string TKsiegowanie::TekstPola(int p) const {
    switch (p) {
        case 0: return std::to_string(ID_KSG);
        // Two parts, the first letter of the account's name and the type letter: a name starting
        // with "K" and type 'W' give "KW".
        case 1: return pierwszaLitera(idKK_.Nazwa()) + std::string(1, TYP);
        case 2: return nazwaTypu_;
        case 3: return FORMA;
        case 4: return std::to_string(RATA);
        case 5: return std::to_string(RODZAJ_PO);
        case 6: return core::FormatCurr(kKwota, KWOTA) + " zł";
        case 7: return std::to_string(PROC_VAT);
        case 8: return core::FormatCurr(kKwota, KWOTA_VAT) + " zł";
        case 9: return tekstDaty(DATA_KSG);
        case 10: return tekstDaty(DATA_WYK);
        case 11: return tekstDaty(DATA_RLZ);
        case 12: return BIEZACE ? "Beżące" : "Zaległe";
        case 13: return STATUS;
        case 15: return std::to_string(KONTRKSG);
        case 16: return core::DateToStr(POTWODB);
        case 17: return RAZEM;
        default: return {};
    }
}

// Same codes as TekstPola, but amounts, dates and numbers keep their own type, so they can be
// compared by value instead of by their printed form.
core::Variant TKsiegowanie::WartoscPola(int p) const {
    switch (p) {
        case 0: return ID_KSG;
        case 1: return TekstPola(1);
        case 2: return nazwaTypu_;
        case 3: return FORMA;
        case 4: return RATA;
        case 5: return RODZAJ_PO;
        case 6: return KWOTA;
        case 7: return PROC_VAT;
        case 8: return KWOTA_VAT;
        case 9: return data(DATA_KSG);
        case 10: return data(DATA_WYK);
        case 11: return data(DATA_RLZ);
        case 12: return BIEZACE;
        case 13: return STATUS;
        case 15: return KONTRKSG;
        case 16: return data(POTWODB);
        case 17: return RAZEM;
        default: return {};
    }
}

bool TKsiegowanie::PoleRowne(int p, const std::string& t) const {
    switch (p) {
        // Compares with the character code of TYP, 87 for 'W', and not with the two-part text that
        // TekstPola gives for this code.
        case 1: return core::Variant(t).equals(core::Variant(static_cast<int>(static_cast<unsigned char>(TYP))));
        case 2: return t == nazwaTypu_;
        case 3: return t == FORMA;
        // The text is parsed and compared as an amount, so trailing zeros make no difference; it
        // should come without the currency sign that TekstPola adds.
        case 6: return core::StrToCurr(t) == KWOTA;
        case 8: return core::StrToCurr(t) == KWOTA_VAT;
        // Expects 1 or 0 as text, not the word shown in the grid.
        case 12: return core::StrToInt(t) == (BIEZACE ? 1 : 0);
        case 13: return t == STATUS;
        case 14: return false;
        case 17: return t == RAZEM;
        // The remaining codes compare the text with the typed value, leaving the conversion to
        // Variant.
        case 0: case 4: case 5: case 7: case 9: case 10: case 11: case 15: case 16:
            return core::Variant(t).equals(WartoscPola(p));
        default: return false;
    }
}

std::string TKsiegowanie::TekstKolumny(int p, const std::string& sufiks) const { return TekstPola(p) + sufiks; }

std::string TKsiegowanie::Wiersz(const TGridCols& kolumny, const std::string& sufiks, std::string wzorzec) const {
    // The usual case skips the formatter and needs no argument list.
    if (wzorzec.empty()) {
        // "%s" per column: the texts one after another.
        std::string s;
        for (const TGridCol& k : kolumny) s += TekstKolumny(k.pole, sufiks);
        return s;
    }
    std::vector<core::Variant> args;
    args.reserve(kolumny.size());
    // One text per column, in column order and with the suffix already added, so the pattern needs
    // text placeholders even for amounts and dates.
    for (const TGridCol& k : kolumny) args.emplace_back(TekstKolumny(k.pole, sufiks));
    return core::FormatV(wzorzec, args);
}

}  // namespace konta
