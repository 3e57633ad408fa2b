/*
 * Turns the receipts held by the base class into text printouts and keeps their counter numbers in
 * step with the printing. The template engine calls plain functions, which find the active
 * KwityDruk and ask its makro for a value; makro takes it from the receipt biezacy_ points at,
 * from the payer fields or from the database. So the object has to be made active, and a receipt
 * made current, before a template is processed. A reserved number is confirmed once its receipt
 * has printed, or given back when the print fails, and numery_ remembers which.
 */
#include "obgui/KWITY/GUI/KwityDruk.h"

#include <exception>

#include "utils/PROGUTIL/AmountInWords.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/DBCounter.h"
#include "konta/KWITY/KwitDruk.h"
#include "konta/ObTekst.h"
#include "manager/Manager.h"
#include "manager/db/QueryDB.h"
#include "printing/PrinterBase.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/ptr/Pattern.h"

namespace kwity {

namespace {

// One pointer for the whole program. It does not own the object, whose destructor resets it.
KwityDruk*& kwityDrukAktywny()
{
    static KwityDruk* aktywny = nullptr;
    return aktywny;
}

std::string kwityDrukKwota(Currency v) { return core::padLeft(core::FormatCurr("0.00", v), 15); }

// Broken at 60 characters counting CR LF, handed to the template engine with bare line
// feeds (it writes each as CR LF in a text template).
std::string kwityDrukLamane(const std::string& s)
{
    return core::StringReplaceAll(konta::wrapText(s, "\r\n", 60, -1), "\r\n", "\n");
}

std::string kwityDrukMakro(const char* nazwa, const std::string& argument)
{
    // With no active printout a macro gives empty text.
    KwityDruk* d = KwityDruk::aktywny();
    return d ? d->makro(nazwa, argument) : std::string();
}

// The engine's macro functions carry no object, so a free function is generated for each name:
// KWITY_DRUK_MAKRO(Ods) makes kwityDruk_Ods, which asks the active printout for "@Ods".
#define KWITY_DRUK_MAKRO(n) \
    std::string kwityDruk_##n(std::string a) { return kwityDrukMakro("@" #n, a); }
KWITY_DRUK_MAKRO(NazZob)
KWITY_DRUK_MAKRO(NazZobT)
KWITY_DRUK_MAKRO(Nazwa)
KWITY_DRUK_MAKRO(Adres)
KWITY_DRUK_MAKRO(Nip)
KWITY_DRUK_MAKRO(Rata)
KWITY_DRUK_MAKRO(CalyNr)
KWITY_DRUK_MAKRO(Data)
KWITY_DRUK_MAKRO(DataKsg)
KWITY_DRUK_MAKRO(Kwota)
KWITY_DRUK_MAKRO(KwotaP)
KWITY_DRUK_MAKRO(KwotaZ)
KWITY_DRUK_MAKRO(Ods)
KWITY_DRUK_MAKRO(Koszty)
KWITY_DRUK_MAKRO(Razem)
KWITY_DRUK_MAKRO(RazemSl)
KWITY_DRUK_MAKRO(Oper)
KWITY_DRUK_MAKRO(Uwagi)
KWITY_DRUK_MAKRO(NrEw)
KWITY_DRUK_MAKRO(CechaSpec)
#undef KWITY_DRUK_MAKRO

struct KwityDrukMakro {
    const char* nazwa;
    ptr::MacroFunction f;
    const char* opis;
};

// A name added here also needs a branch in makro, where names are compared in capitals; without
// one the macro prints as empty text.
const KwityDrukMakro kKwityDrukMakra[] = {
    {"@NazZob", kwityDruk_NazZob, "Nazwa zobowiązania"},
    {"@NazZobT", kwityDruk_NazZobT, "Nazwa zobowiązania szerokość 40 znaków"},
    {"@Nazwa", kwityDruk_Nazwa, "Nazwa płatnika"},
    {"@Adres", kwityDruk_Adres, "Adres płatnika"},
    {"@Nip", kwityDruk_Nip, "Nip platnika"},
    {"@Rata", kwityDruk_Rata, "Rata zobowiązania"},
    {"@CalyNr", kwityDruk_CalyNr, "Numer pokwitowania"},
    {"@Data", kwityDruk_Data, "Data wystawienia pokwitowania"},
    {"@DataKsg", kwityDruk_DataKsg, "Data księgowania wpłaty"},
    {"@Kwota", kwityDruk_Kwota, "Kwota zobowiązania"},
    {"@KwotaP", kwityDruk_KwotaP, "Kwota przychodu"},
    {"@KwotaZ", kwityDruk_KwotaZ, "Kwota zaległości"},
    {"@Ods", kwityDruk_Ods, "Odsetki"},
    {"@Koszty", kwityDruk_Koszty, "Koszty"},
    {"@Razem", kwityDruk_Razem, "Kwota + Koszty + Odsetki"},
    {"@RazemSl", kwityDruk_RazemSl, "Suma słownie"},
    {"@Oper", kwityDruk_Oper, "Nazwa operatora"},
    {"@Uwagi", kwityDruk_Uwagi, "Uwagi"},
    {"@NrEw", kwityDruk_NrEw, "Numer ewidencyjny"},
    {"@CechaSpec", kwityDruk_CechaSpec, "Specjalna cecha konta wymiarowego w zależności od systemu"},
};

// Reserving, confirming and returning a number must use the same system id, or the counter would
// be addressed under another one.
constexpr int kKwityDrukSystem = 256;

// Puts the failing step in front of the message, so that nested handlers read from the outermost
// step down to the original cause.
[[noreturn]] void kwityDrukDalej(const std::string& prefix, const std::exception& e)
{
    throw core::Exception(prefix + e.what());
}

}  // namespace

KwityDruk::KwityDruk() : wzorzec_(std::make_unique<ptr::Pattern>())
{
    // The end iterator stands for "no current receipt"; the methods that read biezacy_ compare
    // with it before they look at positions.
    biezacy_ = kwity().end();
    for (const auto& m : kKwityDrukMakra)
        wzorzec_->addMacro(m.nazwa, m.f, m.opis);
}

KwityDruk::~KwityDruk()
{
    // Another window may have become active in the meantime, and its registration must survive
    // this destruction.
    if (kwityDrukAktywny() == this)
        kwityDrukAktywny() = nullptr;
}

KwityDruk* KwityDruk::aktywny() { return kwityDrukAktywny(); }

void KwityDruk::uaktywnij() { kwityDrukAktywny() = this; }

void KwityDruk::CzytajWysuw()
{
    const kyutils::TMyIni ini;
    wsuw_ = ini.readInteger("WS", "WSUW", 100);
    wysuw_ = ini.readInteger("WS", "WYSUW", 157);
    wysuwanie_ = ini.readBool("WS", "CZY WYSUWAĆ", false);
}

hvtools::DBCounter& KwityDruk::licznik()
{
    // Made on first use and then kept, so that reserving, confirming and returning go through one
    // counter object.
    if (!licznik_) {
        licznik_ = std::make_unique<hvtools::DBCounter>();
        licznik_->setRethrow(1);
    }
    return *licznik_;
}

void KwityDruk::NadajNowyNr(TKwity::iterator it)
{
    try {
        // Receipts with the payment's own number never touch the counter. The mark 'R' is set only
        // after PobierzNr has succeeded, so a failed reservation leaves nothing for ApplyNr or
        // CancelNr to act on.
        if (it->second.NrNadany)
            return;
        it->second.Nr = PobierzNr(it->first);
        numery_[it->first] = 'R';
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy nadawaniu numeru:\r T_FPrintPokw::NadajNowyNr(TKwity::iterator _itB)\r", e);
    }
}

int KwityDruk::PobierzNr(const TKwitKey& key)
{
    try {
        const mng::SysID sys(kKwityDrukSystem);
        // The receipt's code is registered with its counter name before it is selected and a value
        // is taken from it.
        licznik().addCode(1, sys, key.Kod, key.NazwaLicznika, 1);
        licznik().setCode(1, sys, key.Kod);
        return licznik().getValue();
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy pobraniu numeru z licznika:\r T_FPrintPokw::NadajNowyNr(TKwity::iterator _itB)\r",
                       e);
    }
}

void KwityDruk::ApplyNr(TKwity::iterator it)
{
    try {
        // Only a number marked 'R' is confirmed, so printing the same receipt twice in a run
        // confirms once. An unknown key gets an empty mark from the map's [] and is skipped too.
        if (it->second.NrNadany || numery_[it->first] != 'R')
            return;
        // The code is selected again because receipts with different codes share the counter
        // object, which may still be set to another one.
        licznik().setCode(1, mng::SysID(kKwityDrukSystem), it->first.Kod);
        licznik().apply(it->second.Nr);
        numery_[it->first] = 'A';
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy zatwierdzaniu numeru kwitu:\rT_FPrintPokw::ApplyNr(TKwity::iterator _itB)\r", e);
    }
}

void KwityDruk::CancelNr(TKwity::iterator it)
{
    try {
        // A number already confirmed ('A') or given back ('C') is left as it is, so cancelling
        // after a partly printed run returns only the numbers still reserved.
        if (it->second.NrNadany || numery_[it->first] != 'R')
            return;
        licznik().setCode(1, mng::SysID(kKwityDrukSystem), it->first.Kod);
        licznik().cancel(it->second.Nr);
        numery_[it->first] = 'C';
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy anulowaniu numeru kwitu:\rT_FPrintPokw::CancelNr(TKwity::iterator _itB)\r", e);
    }
}

std::string KwityDruk::RataText(int i) const
{
    const TKwit* k = biezacy_ == kwity().end() ? nullptr : &biezacy_->second;
    if (!k || i < 0 || i >= int(k->size()))
        return {};
    // The qualified name picks the free function of the namespace; without it the call would look
    // for this class's own RataText.
    return kwity::RataText((*k)[std::size_t(i)], rataOd_, rataDo_, m_Biezaca, m_BiezacyRok);
}

// Prints and then settles the number. Suppose three receipts are printed and the second fails: the
// first is 'A', the second 'C' and the third still 'R'. When printing is repeated, the first goes
// out under its old number, the second gets a new one and the third keeps its reservation.
void KwityDruk::PrintKwit(TKwity::iterator it)
{
    if (!trybDruku_)
        return;
    std::string nr;
    try {
        ustawBiezacy(it);
        // A number given back after a failed print may be another receipt's by now.
        if (!it->second.NrNadany && numery_.count(it->first) && numery_[it->first] == 'C')
            NadajNowyNr(it);
        // Built after any renumbering, so the error message names the number that was being
        // printed.
        nr = "Pokwitowanie nr: " + makro("@CalyNr", "");
        wzorzec_->fileName = it->first.Wzorzec;
        wzorzec_->process();
    } catch (const std::exception& e) {
        std::string blad = e.what();
        try {
            // A failure to return the number is added to the print error instead of replacing it.
            CancelNr(it);
        } catch (const std::exception& c) {
            blad += std::string("\r") + c.what();
        }
        throw core::Exception("Błąd przy druku pojedynczego kwitu:\rT_FPrintPokw::PrintKwit(TKwity::iterator _itB) \r" +
                              nr + "\r" + blad);
    }
    // Outside the try block on purpose of order: the receipt is already on paper, so an error in
    // confirming must not give its number back.
    ApplyNr(it);
}

void KwityDruk::PrintKwit(bool print)
{
    try {
        // Describes the receipt that is current on entry, so it is taken before the loop moves
        // biezacy_; with none current it is empty.
        kwity().OpisRaty = RataText(0);
        // Filled before the first receipt goes out, so the run can be reprinted even if a template
        // fails partway. It is filled with print false as well.
        OstatnieKwity() = kwity();
        for (auto it = kwity().begin(); it != kwity().end(); ++it) {
            ustawBiezacy(it);
            if (print)
                PrintKwit(it);
        }
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy druku kwitów: T_FPrintPokw::PrintKwit(bool Print)\r", e);
    }
}

void KwityDruk::printLines(const core::StringList& lines)
{
    auto target = prn::PrinterBase::createForFormat(3);
    if (!target)
        return;
    // The settings taken for the printout are given back after the lines are sent, so the two
    // calls belong together.
    prn::PrinterBase::takeSettings(nullptr);
    target->printLines(lines);
    prn::PrinterBase::giveBackSettings(nullptr);
}

void KwityDruk::Wysun()
{
    if (!trybDruku_ || !wysuwanie_)
        return;
    try {
        const std::string tagi = FeedTags(wysuw_, true);
        if (!tagi.empty()) {
            core::StringList lines;
            lines.add(tagi);
            printLines(lines);
        }
        // Set only when no error occurred, and also when there were no tags to send. Wsun relies
        // on it to undo exactly one feed.
        m_Wysuniety = true;
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy wysuwaniu kwitu po wydruku\r T_FPrintPokw::Wysun(void)\r", e);
    }
}

void KwityDruk::Wsun()
{
    // Before the first feed out there is nothing to take back, so the first printing starts
    // without moving the paper.
    if (!trybDruku_ || !wysuwanie_ || !m_Wysuniety)
        return;
    try {
        const std::string tagi = FeedTags(wsuw_, false);
        if (!tagi.empty()) {
            core::StringList lines;
            lines.add(tagi);
            printLines(lines);
        }
        m_Wysuniety = false;
    } catch (const std::exception& e) {
        kwityDrukDalej("Błąd przy wsuwaniu kwitu po wydruku\r T_FPrintPokw::Wsun(void)\r", e);
    }
}

// --- macros ----------------------------------------------------------------------------------

mng::QueryDB& KwityDruk::zapytanie(std::unique_ptr<mng::QueryDB>& q, const char* sql) const
{
    // Each query member is prepared with the text of its first call and later calls ignore sql, so
    // a member must serve one statement only.
    if (!q) {
        q = std::make_unique<mng::QueryDB>(sql, nullptr);
        q->prepare();
    }
    return *q;
}

const TKwitPos* KwityDruk::pozycja(const std::string& argument) const
{
    if (biezacy_ == kwity().end())
        return nullptr;
    const TKwit& k = biezacy_->second;
    // An empty or non-numeric argument means position 0. With two positions, "" and "0" give the
    // first, "1" the second, and "2" gives null.
    const int i = core::StrToIntDef(core::Trim(argument), 0);
    if (i < 0 || i >= int(k.size()))
        return nullptr;
    return &k[std::size_t(i)];
}

std::string KwityDruk::nazwaZobowiazania(const TKwitPos& p) const
{
    // Id 0 has a fixed name and needs no query. Otherwise the name is the posting type, " - " and
    // the liability, and a row not found leaves its half empty.
    if (p.IdZobow == 0)
        return "W - Wpłata - Łączne zobowiązanie pieniężne";
    mng::QueryDB& typ = zapytanie(quTyp_, "SELECT OB_TYPY.NAZWA PELNANAZWA FROM OB_TYPY  WHERE OB_TYPY.TYP=:TYP");
    typ.paramByName("TYP").SetAsString(m_Typ);
    typ.open();
    std::string t = typ.isEof() ? std::string() : typ.fieldByName("PELNANAZWA").AsString();
    typ.close();
    mng::QueryDB& zob =
        zapytanie(quZobow_, "SELECT VK_ZOBOW.PELNANAZWA FROM VK_ZOBOW WHERE VK_ZOBOW.ID_ZOBOW=:ID_ZOBOW");
    zob.paramByName("ID_ZOBOW").SetAsInteger(p.IdZobow);
    zob.open();
    const std::string z = zob.isEof() ? std::string() : zob.fieldByName("PELNANAZWA").AsString();
    zob.close();
    return t + " - " + z;
}

std::string KwityDruk::operatorNazwa() const
{
    mng::Manager& m = mng::Manager::getInstance();
    // The logged-in user's name is already known, so the database is asked only about another
    // operator.
    if (kwity().Operator == m.getUserID())
        return m.getUserName();
    mng::QueryDB& q = zapytanie(quOper_, "select NAZWA  from op_oper where kod_oper=:oper ");
    q.paramByName("oper").SetAsInteger(kwity().Operator);
    q.open();
    const std::string n = q.isEof() ? std::string() : q.fieldByName("NAZWA").AsString();
    q.close();
    return n;
}

std::string KwityDruk::cechaSpec() const
{
    if (biezacy_ == kwity().end())
        return {};
    mng::QueryDB& q = zapytanie(
        quUwagi_, " SELECT UWAGI FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W ");
    q.paramByName("ID_SYSTEMU").SetAsInteger(biezacy_->second.IdSystemu);
    q.paramByName("ID_KONTA_W").SetAsInteger(biezacy_->second.IdKontaW);
    q.open();
    const std::string u = q.isEof() ? std::string() : q.fieldByName("UWAGI").AsString();
    q.close();
    return u;
}

std::string KwityDruk::makro(const std::string& nazwa, const std::string& argument) const
{
    // Names are compared in capitals, so the spelling in a template does not matter. The payer,
    // operator and account macros come first because they do not need a position.
    const std::string n = core::AnsiUpperCase(nazwa);
    if (n == "@NAZWA")
        return kwityDrukLamane(core::AnsiUpperCase(core::Trim(edNazwa())));
    if (n == "@ADRES")
        return kwityDrukLamane(core::AnsiUpperCase(core::Trim(edAdres())));
    if (n == "@NIP")
        return "NIP: " + core::AnsiUpperCase(edNip());
    if (n == "@OPER")
        return operatorNazwa();
    if (n == "@CECHASPEC")
        return cechaSpec();
    if (n == "@RATA")
        return RataText(core::StrToIntDef(core::Trim(argument), 0));
    // Has to be caught before the position is looked up: "kw" is not a number, so pozycja would
    // take it as 0 and the first position's total would replace the whole receipt's.
    if (n == "@RAZEM" && core::SameText(core::Trim(argument), "kw"))
        return biezacy_ == kwity().end() ? std::string() : kwityDrukKwota(biezacy_->second.Suma());

    const TKwitPos* p = pozycja(argument);
    // The 40 spaces keep the columns of a template line in place when the receipt has fewer
    // positions than the template has lines.
    if (!p)
        return n == "@NAZZOBT" ? std::string(40, ' ') : std::string();
    if (n == "@NAZZOB")
        return nazwaZobowiazania(*p);
    if (n == "@NAZZOBT")
        return core::padRight(p->NazZob, 40);
    if (n == "@CALYNR") {
        // The number is filled with zeros to five digits and follows the year of the position's
        // date: number 42 dated in 2024 gives "2024/00042". A longer number is kept whole.
        std::string nr = core::IntToStr(biezacy_->second.Nr);
        if (nr.size() < 5)
            nr.insert(0, 5 - nr.size(), '0');
        return core::IntToStr(core::YearOf(p->Data)) + "/" + nr;
    }
    if (n == "@DATA")
        return core::DateToStr(p->Data);
    if (n == "@DATAKSG")
        return core::DateToStr(p->DataKsg);
    if (n == "@KWOTA")
        return kwityDrukKwota(p->KwotaP + p->KwotaZ);
    if (n == "@KWOTAP")
        return kwityDrukKwota(p->KwotaP);
    if (n == "@KWOTAZ")
        return kwityDrukKwota(p->KwotaZ);
    if (n == "@ODS")
        return kwityDrukKwota(p->Ods);
    if (n == "@KOSZTY")
        return kwityDrukKwota(p->Koszty);
    if (n == "@RAZEM")
        return kwityDrukKwota(p->Razem);
    if (n == "@RAZEMSL")
        return AmountInWords(p->Razem);
    if (n == "@UWAGI")
        return kwityDrukLamane(p->Uwagi);
    if (n == "@NREW")
        return core::AnsiUpperCase(core::Trim(p->NrEw));
    return {};
}

}  // namespace kwity
