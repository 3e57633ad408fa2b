#include "KwityZKsiegowan.h"

#include <exception>

#include "core/Convert.h"
#include "core/Clock.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/User.h"
#include "manager/db/StoredProcDB.h"
#include "utils/kyutils/TMyIni.h"

namespace kwity {

namespace {

const char* const kBiezacej = "Błąd przy przygotowaniu kwitu wpłaty bieżącej\r";
const char* const kZaleglej = "Błąd przy przygotowaniu kwitu wpłaty zaległej\r";

std::string rata(int r, bool zeroToOne) { return core::IntToStr(r == 0 && zeroToOne ? 1 : r); }

const data::Param& par(const data::Params& p, const char* name) {
    const data::Param* x = p.FindParam(name);
    if (!x) throw core::Exception(std::string("Brak parametru ") + name);
    return *x;
}

[[noreturn]] void rethrow(const std::string& prefix, const std::exception& e) {
    throw core::Exception(prefix + e.what());
}

} // namespace

KwityZKsiegowan::KwityZKsiegowan() { ReadPaths(); }

void KwityZKsiegowan::ReadPaths() {
    try {
        const kyutils::TMyIni ini;
        const std::string dir = core::ExcludeTrailingPathDelimiter(core::programFolder());
        pathK103_ = ini.readString("WYDRUK", "K103 PATH", dir + "\\WZORCE" + "\\K103.DOK");
        pathKW_ = ini.readString("WYDRUK", "KW PATH", dir + "\\WZORCE" + "\\KW.DOK");
    } catch (const std::exception& e) {
        rethrow("Błąd przy inicjacji drukarki do druku kwitu\r", e);
    }
}

TKwitKey KwityZKsiegowan::klucz(bool zwrot, int nr) const {
    TKwitKey k;
    k.Kod = "K103";
    k.Wzorzec = zwrot ? pathKW_ : pathK103_;
    k.NazwaLicznika = "Pokwitowanie K103";
    k.MaWzorzec = !k.Wzorzec.empty();
    k.Nr = nr;
    return k;
}

void KwityZKsiegowan::platnik() {
    m_Kwity.NazwaPlatnika = edNazwa();
    m_Kwity.AdresPlatnika = edAdres();
    m_Kwity.NipPlatnika = edNip();
    m_Kwity.Operator = mng::ManagerDB::instance().getUser().getID();
}

void KwityZKsiegowan::AddKwit(const data::DataSet& source) {
    try {
        ReadPaths();
        m_Wznawianie = false;
        const std::string typ = source.FieldByName("TYP").AsString();
        const TKwitKey key = klucz(typ == "Z", 1);
        TKwitPos p;
        p.DataKsg = source.FieldByName("DATA_KSG").AsDateTime();
        p.Data = core::Clock::current().now();
        p.IdZobow = source.FieldByName("ID_ZOBOW").AsInteger();
        p.NazZob = source.FieldByName("NAZ_ZOBOW").AsString();
        const Currency kwota = source.FieldByName("KWOTA").AsCurrency();
        (m_Biezaca ? p.KwotaP : p.KwotaZ) = kwota;
        const data::Field* ods = source.FindField("ODSETKI");
        const data::Field* kos = source.FindField("KOSZTY");
        if (ods && kos) {
            p.Ods = ods->AsCurrency();
            p.Koszty = kos->AsCurrency();
        } else {
            if (typ == "K" || typ == "D") p.KwotaP = p.KwotaZ = Currency();
            p.Ods = typ == "D" ? kwota : Currency();
            p.Koszty = typ == "K" ? kwota : Currency();
        }
        p.Prolongata = typ == "C" || typ == "E" ? kwota : Currency();
        p.Razem = p.KwotaP + p.KwotaZ + p.Ods + p.Koszty;
        p.Uwagi = source.FieldByName("NOTES").AsString();
        if (const data::Field* r = source.FindField("RATA")) p.NrRaty = rata(r->AsInteger(), true);
        const int konto = source.FieldByName("ID_KONTA_W").AsInteger();
        p.NrEw = core::IntToStr(konto);
        p.Naleznosc = Naleznosc;
        p.Rodzaj = typ == "Z" ? "R" : m_Biezaca ? "P" : "Z";
        platnik();
        TKwit& kw = m_Kwity.Kwit(key);
        kw.Nr = source.FieldByName("NUMER_WPL").AsInteger();
        kw.NrNadany = true;
        kw.IdKontaW = konto;
        kw.IdSystemu = source.FieldByName("ID_SYSTEMU").AsInteger();
        kw.DataKsg = p.DataKsg;
        kw.push_back(p);
    } catch (const std::exception& e) {
        rethrow(std::string(kBiezacej) + " T_FPrintPokw::AddKwit( TDataSet* Source)\r", e);
    }
}

void KwityZKsiegowan::AddKwit(const data::Params& source) {
    try {
        ReadPaths();
        m_Wznawianie = false;
        const data::Param* typP = source.FindParam("TYP");
        const std::string typ = typP ? typP->AsString() : std::string();
        int nr = -1;
        if (const data::Param* x = source.FindParam("NUMER_WPL")) nr = x->AsInteger();
        if (const data::Param* x = source.FindParam("NR_WPL")) nr = x->AsInteger();
        TKwit& kw = m_Kwity.Kwit(klucz(typ == "Z", nr));
        if (kw.empty()) kw.emplace_back();
        TKwitPos& p = kw.front();
        if (const data::Param* x = source.FindParam("DATA_KSG")) p.DataKsg = x->AsDateTime();
        p.Data = core::Clock::current().now();
        const data::Param* razemP = source.FindParam("RAZEM");
        const std::string razem = razemP ? razemP->AsString() : std::string();
        p.IdZobow = razem == "L" ? 0 : par(source, "ID_ZOBOW").AsInteger();
        // The combined liability is named without the dictionary.
        p.NazZob = p.IdZobow == 0 ? std::string("Łączne zobowiązanie pieniężne")
                                  : fkdict::SlZob::instance().getFullName(p.IdZobow, razem);
        if (typ.empty()) throw core::Exception("Pusty typ księgowania");
        const Currency kwota = par(source, "KWOTA").AsCurrency();
        switch (typ[0]) {
        case 'C':
        case 'E':
            // A prolongation fee is paid as principal as well: the receipt shows what was paid.
            p.Prolongata += kwota;
            (m_Biezaca ? p.KwotaP : p.KwotaZ) += kwota;
            break;
        case 'D': p.Ods += kwota; break;
        case 'K': p.Koszty += kwota; break;
        default: (m_Biezaca ? p.KwotaP : p.KwotaZ) += kwota; break;
        }
        p.Razem = p.KwotaP + p.KwotaZ + p.Ods + p.Koszty;
        if (const data::Param* x = source.FindParam("NOTES")) p.Uwagi = x->AsString();
        if (const data::Param* x = source.FindParam("RATA")) p.NrRaty = rata(x->AsInteger(), true);
        const data::Param* kontoP = source.FindParam("ID_KONTA_W");
        if (kontoP) p.NrEw = core::IntToStr(kontoP->AsInteger());
        p.Naleznosc = Naleznosc;
        p.Rodzaj = typ == "Z" ? "R" : m_Biezaca ? "P" : "Z";
        platnik();
        if (source.FindParam("NUMER_WPL") || source.FindParam("NR_WPL")) kw.Nr = nr;
        kw.NrNadany = true;
        if (kontoP) kw.IdKontaW = kontoP->AsInteger();
        if (const data::Param* x = source.FindParam("ID_SYSTEMU")) kw.IdSystemu = x->AsInteger();
        if (const data::Param* x = source.FindParam("DATA_KSG")) kw.DataKsg = x->AsDateTime();
    } catch (const std::exception& e) {
        rethrow(std::string(kBiezacej) + " T_FPrintPokw::AddKwit( TParams* Source)\r", e);
    }
}

void KwityZKsiegowan::zDwochZrodel(const data::Params& proc, const data::DataSet& q) {
    ReadPaths();
    m_Wznawianie = false;
    const std::string typ = q.FieldByName("TYP").AsString();
    TKwitPos p;
    const data::Param* zob = proc.FindParam("ID_ZOBOW");
    p.IdZobow = zob ? zob->AsInteger() : q.FieldByName("ID_ZOBOW").AsInteger();
    p.DataKsg = q.FieldByName("DATA_KSG").AsDateTime();
    p.Data = core::Clock::current().now();
    p.NazZob = q.FieldByName("NAZ_ZOBOW").AsString();
    const data::Param* ods = proc.FindParam("KWOTA_ODS");
    const data::Param* kos = proc.FindParam("KWOTA_KO");
    Currency& glowna = m_Biezaca ? p.KwotaP : p.KwotaZ;
    if (ods && kos) {
        glowna = par(proc, "KWOTA_WPL").AsCurrency();
        p.Ods = ods->AsCurrency();
        p.Koszty = kos->AsCurrency();
    } else {
        const bool kd = typ == "K" || typ == "D";
        glowna = kd ? Currency() : q.FieldByName("KWOTA").AsCurrency();
        if (typ == "D") p.Ods = par(proc, "KWOTA_WPL").AsCurrency();
        if (typ == "K") p.Koszty = par(proc, "KWOTA_WPL").AsCurrency();
    }
    p.Razem = p.KwotaP + p.KwotaZ + p.Ods + p.Koszty;
    p.Uwagi = q.FieldByName("NOTES").AsString();
    p.NrRaty = rata(q.FieldByName("RATA").AsInteger(), false);
    const int konto = q.FieldByName("ID_KONTA_W").AsInteger();
    p.NrEw = core::IntToStr(konto);
    p.Naleznosc = Naleznosc;
    p.Rodzaj = m_Biezaca ? "P" : "Z";
    platnik();
    const int nrWpl = par(proc, "NR_WPL").AsInteger();
    TKwit& kw = m_Kwity.Kwit(klucz(typ == "Z", p.IdZobow));
    kw.Nr = nrWpl;
    kw.NrNadany = true;
    kw.IdKontaW = konto;
    kw.IdSystemu = q.FieldByName("ID_SYSTEMU").AsInteger();
    kw.DataKsg = p.DataKsg;
    kw.push_back(p);
}

void KwityZKsiegowan::AddKwit(mng::StoredProcDB& source, const data::DataSet& qSource) {
    try {
        zDwochZrodel(source.params(), qSource);
    } catch (const std::exception& e) {
        rethrow(std::string(kZaleglej) + " T_FPrintPokw::AddKwit(TSTOREDPROC* Source, TDataSet* qSource)\r", e);
    }
}

void KwityZKsiegowan::AddKwit(const data::Params& source, const data::DataSet& qSource) {
    try {
        zDwochZrodel(source, qSource);
    } catch (const std::exception& e) {
        rethrow(std::string(kZaleglej) + " T_FPrintPokw::AddKwit(TParams* Source, TDataSet* qSource)\r", e);
    }
}

} // namespace kwity
