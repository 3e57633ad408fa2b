/*
 * Sorts an account's postings into groups by type, sign and year flag, settles dues against
 * credits and lays the result out as a statement by instalment. WczytajKonto or WczytajNaDzien
 * empties the account and passes the rows to PodzKsg, which files them. Bilansuj then works mostly
 * on copies of those groups and leaves credits, dues, overpayment and arrears in the result
 * groups. WykazWgRat and BudujWykaz read these results, so they must come after Bilansuj, while
 * Sumy reads the loaded groups directly.
 */
#include "konta/TKonto.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Query.h"

namespace konta {

std::string TStringRow::Tekst() const {
    std::string s;
    for (const std::string& t : *this) s += t;
    return s;
}

// Made at once because Wyczysc and UstawDate dereference the pointer, and Wyczysc runs before the
// first load has built a sum.
TKonto::TKonto() : m_WplatyRazem(std::make_unique<TGrupyKsg>('+', true)) {}

// The groups PodzKsg files into. A group added there must be listed here too, or Wyczysc would
// leave the previous account's postings in it and UstawDate would miss it.
std::vector<TGrupyKsg*> TKonto::grupyWczytane() {
    return {&m_SaldoZal,       &m_SaldaZal,        &m_SaldaUjZal,       &m_SaldaOdsZal,    &m_SaldaOdsUjZal,
            &m_PrzypisyZal,    &m_PrzypisyWymZal,  &m_PrzypisyInneZal,  &m_OdpisyZal,      &m_OdpisyWymZal,
            &m_OdpisyInneZal,  &m_WplatyZal,       &m_WplatyUjZal,      &m_ZwrotyZal,      &m_UmorzeniaZal,
            &m_PrzypisyBiez,   &m_PrzypisyWymBiez, &m_PrzypisyInneBiez, &m_OdpisyBiez,     &m_OdpisyWymBiez,
            &m_OdpisyInneBiez, &m_WplatyBBiez,     &m_WplatyBiez,       &m_WplatyUjBiez,   &m_UmorzeniaBiez,
            &m_Koszty,         &m_ZwrotyBiez,      &m_Odsetki,          &m_PrzypisyOdsWym, &m_PrzypisyOdsInne,
            &m_OdpisyOdsWym,   &m_OdpisyOdsInne,   &m_ZwrotyOds,        &m_SaldaOds,       &m_OplatyProl,
            &m_OplatyRestr,    &m_PrzypisyOcz,     &m_OdpisyOcz};
}

// The working groups of Bilansuj are not emptied here: it assigns or clears each of them before
// use.
void TKonto::Wyczysc() {
    for (TGrupyKsg* g : grupyWczytane()) g->clear();
    m_WplatyRazem->clear();
    for (TGrupyKsg* g : {&m_NadplataZal, &m_Naleznosci, &m_Wplaty, &m_Nadplata, &m_Zaleglosc}) g->clear();
    m_WierszeBiez.clear();
    m_WierszeZal.clear();
    m_MaxRata = 0;
}

// The two pending groups keep their own date; the other loaded groups, the credit total and the
// result groups get the new one.
void TKonto::UstawDate(const core::TDateTime& data) {
    m_Data = data;
    for (TGrupyKsg* g : grupyWczytane())
        if (g != &m_PrzypisyOcz && g != &m_OdpisyOcz) g->m_DataNa = data;
    m_WplatyRazem->m_DataNa = data;
    for (TGrupyKsg* g : {&m_NadplataZal, &m_Naleznosci, &m_Wplaty, &m_Nadplata, &m_Zaleglosc}) g->m_DataNa = data;
}

// Uses the cursor for a query that is still closed, and the dataset itself otherwise. A failed
// read throws with the rows filed so far still in the groups, so the account must be loaded again
// before use. A razem of "_" switches the RAZEM filter off.
void TKonto::WczytajKonto(data::DataSet* ds, const std::string& razem) {
    Wyczysc();
    auto* zapytanie = dynamic_cast<data::Query*>(ds);
    // The order of the tests matters: an open dataset is never read by cursor, and a refusal by
    // WczytajKursorem comes before any row is filed, so the other road starts with empty groups.
    if (ds->Active() || !zapytanie || !WczytajKursorem(*zapytanie, razem)) {
        const bool aktywny = ds->Active();
        if (!aktywny) ds->Open();
        try {
            WczytajZbior(*ds, razem);
        } catch (...) {
            if (!aktywny) ds->Close();
            throw;
        }
        // Puts the dataset back as it was found: closed again if this method opened it, left open
        // otherwise.
        ds->SetActive(aktywny);
    }
    // A new object replaces the old one, so a pointer or reference to the former total is dead
    // after a load.
    m_WplatyRazem = std::make_unique<TGrupyKsg>(m_WplatyBiez + m_WplatyBBiez);
}

void TKonto::WczytajZbior(data::DataSet& ds, const std::string& razem) {
    const TPolaKsg pola(ds);
    data::Field* status = nullptr;
    data::Field* razemPole = nullptr;
    // The controls bound to the dataset follow it once at the end, not row by row.
    ds.DisableControls();
    try {
        // Either the store gives all the rows or the cursor walk does. WczytajSklad refuses before
        // its first Dopisz, so no posting can be filed twice.
        if (!WczytajSklad(ds, pola, razem)) {
            ds.First();
            while (!ds.Eof()) {
                // Looked up at the first row and kept for the rest, so a dataset without rows is
                // not asked for the column at all.
                if (!status) status = &ds.FieldByName("STATUS");
                if (status->AsString() != "S") {
                    if (razem != "_" && !razemPole) razemPole = &ds.FieldByName("RAZEM");
                    // With razem "_" the field is never looked up, and the null pointer lets the
                    // row through.
                    if (!razemPole || razemPole->AsString() == razem) {
                        m_Ksg.FromDS(ds, pola);
                        Dopisz();
                    }
                }
                ds.Next();
            }
        }
    } catch (...) {
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
}

namespace {

// A null pointer gives false, so the result of FindField can be passed unchecked. Fields of
// another kind, nested datasets and fields without a place in the store have no plain stored value
// to read.
bool zwyklePole(const data::Field* f) {
    return f && f->Kind() == data::FieldKind::fkData && f->DataType() != data::FieldType::ftDataSet &&
           f->storeIndex() >= 0;
}

}  // namespace

// The rows the dataset's cursor would walk, read straight from its store where its fields
// give the stored values as they are. False (nothing read, the cursor not moved) otherwise,
// and where a column the account needs is missing: the fields' road raises its error.
bool TKonto::WczytajSklad(data::DataSet& ds, const TPolaKsg& pola, const std::string& razem) {
    if (!pola.zeSkladu()) return false;
    for (const char* c : {"ID_ZOBOW", "ID_KONTA_K", "ID_SYSTEMU", "ID_KONTA_W"})
        if (!pola.maKolumne(c)) return false;
    const data::Field* status = ds.FindField("STATUS");
    const data::Field* razemPole = razem != "_" ? ds.FindField("RAZEM") : nullptr;
    if (!zwyklePole(status) || (razem != "_" && !zwyklePole(razemPole))) return false;
    const std::vector<data::RowId>* wiersze = ds.RowsToWalk();
    // The last point of refusal; from here on rows are filed and the answer must be true.
    if (!wiersze) return false;
    const data::RowStore& sklad = *ds.store();
    for (const data::RowId id : *wiersze) {
        const std::uint8_t* w = sklad.data(id);
        // Rows of status "S" are left out here as on the other two roads; a change to this rule
        // has to be made in all three.
        if (data::Field::StoredString(status->DataType(), sklad, w, status->storeIndex()) == "S") continue;
        if (razemPole &&
            data::Field::StoredString(razemPole->DataType(), sklad, w, razemPole->storeIndex()) != razem)
            continue;
        m_Ksg.FromStore(pola, sklad, w);
        Dopisz();
    }
    return true;
}

// A query not yet open is read whole from its cursor, row after row into the postings, and
// closed; nothing of it stays in the dataset. False (nothing read) when the rows lack a
// column the account needs: the dataset's own road then raises its error.
bool TKonto::WczytajKursorem(data::Query& q, const std::string& razem) {
    // Column names are checked before the cursor is opened, so a refusal leaves the query closed
    // for the caller to open in the usual way.
    std::vector<std::string> nazwy;
    for (const data::FieldDef& d : q.columnDefs()) nazwy.push_back(d.name);
    const TPolaKsg kolumny(nazwy);
    for (const char* c : {"ID_ZOBOW", "ID_KONTA_K", "ID_SYSTEMU", "ID_KONTA_W", "STATUS"})
        if (!kolumny.maKolumne(c)) return false;
    if (razem != "_" && !kolumny.maKolumne("RAZEM")) return false;
    auto kolumna = [&](const char* nazwa) {
        for (std::size_t i = 0; i < nazwy.size(); ++i)
            if (core::SameText(nazwy[i], nazwa)) return i;
        // One past the last column stands for a missing name. For RAZEM that can happen only when
        // razem is "_", and then the index is never used.
        return nazwy.size();
    };
    const std::size_t status = kolumna("STATUS");
    const std::size_t razemKol = kolumna("RAZEM");
    // A null reads as empty text: a row with a null STATUS is kept, and one with a null RAZEM
    // passes only if razem is itself empty.
    auto tekst = [](const core::Variant& v) { return v.isNull() ? std::string() : v.toString(); };
    q.openCursor();
    try {
        std::vector<core::Variant> wiersz;
        while (q.fetchRow(wiersz)) {
            if (tekst(wiersz[status]) == "S") continue;
            // razem must be tested first, since razemKol may lie outside the row when there is no
            // filter.
            if (razem != "_" && tekst(wiersz[razemKol]) != razem) continue;
            m_Ksg.FromRow(kolumny, wiersz);
            Dopisz();
        }
    } catch (...) {
        // The cursor is closed on failure too, so the query never stays open after this method.
        q.Close();
        throw;
    }
    q.Close();
    return true;
}

// The highest instalment seen fixes how many rows the statement has. It is taken before filing, so
// pending postings count towards it as well.
void TKonto::Dopisz() {
    if (m_Ksg.GetRata() > m_MaxRata) m_MaxRata = m_Ksg.GetRata();
    PodzKsg(m_Ksg);
}

// Turns a negative amount into a positive one where the type allows it. A negative charge becomes
// a write-off and the reverse: P of -50.00 turns into O of 50.00 and gives false, as the new type
// already tells the direction. I, S and W keep their type and give true, so the caller must pick
// the group for negatives. Other types keep their minus sign.
bool TKonto::NormujZnak(TKsiegowanie& k) {
    if (k.GetKwota() >= core::Currency()) return false;
    switch (k.getTyp()) {
        case 'O':
            k.setTyp('P');
            k.SetKwota(k.GetKwota().abs());
            return false;
        case 'P':
            k.setTyp('O');
            k.SetKwota(k.GetKwota().abs());
            return false;
        case 'I': case 'S': case 'W':
            k.SetKwota(k.GetKwota().abs());
            return true;
        default:
            return true;
    }
}

// Files one posting, often in more than one group: a total and its part by the ObWym flag, for
// instance. The caller's posting is never changed.
void TKonto::PodzKsg(const TKsiegowanie& ksg) {
    const char* znacznik = "";
    try {
        // A copy only where the posting is changed for filing (pending, negative).
        std::optional<TKsiegowanie> kopia;
        if (ksg.getStatus() == "O" || ksg.GetKwota() < core::Currency()) kopia.emplace(ksg);
        const TKsiegowanie& c = kopia ? *kopia : ksg;
        if (c.getStatus() == "O") {
            // c refers to the copy, so the flag set here is the one filed. Pending postings leave
            // before NormujZnak and keep their sign; those of types other than P and O are not
            // filed.
            kopia->setBiezace(true);
            if (c.getTyp() == 'P') {
                m_PrzypisyOcz.Dopisz(c);
                znacznik = "1";
            } else if (c.getTyp() == 'O') {
                m_OdpisyOcz.Dopisz(c);
                znacznik = "2";
            }
            return;
        }
        // Must come before NormujZnak: this group takes the posting with its original sign and
        // type, which are lost in the copy afterwards.
        if (!c.getBiezace()) m_SaldoZal.Dopisz(c);
        znacznik = "3";
        const bool neg = kopia && NormujZnak(*kopia);  // an amount not negative stays as it is
        znacznik = "4";
        const bool biez = c.getBiezace();
        const bool wym = c.getObWym() == "A";
        // The type is read after NormujZnak, so a negative P goes down the branch for O.
        switch (c.getTyp()) {
            case 'S':
                (neg ? m_SaldaUjZal : m_SaldaZal).Dopisz(c);
                znacznik = "5";
                break;
            case 'I':
                m_SaldaOds.Dopisz(c);
                (neg ? m_SaldaOdsUjZal : m_SaldaOdsZal).Dopisz(c);
                znacznik = "5";
                break;
            case 'P':
                if (biez) {
                    // Filed in the total and again in one of its two parts. Adding the total to a
                    // part would count the posting twice.
                    m_PrzypisyBiez.Dopisz(c);
                    znacznik = "6";
                    (wym ? m_PrzypisyWymBiez : m_PrzypisyInneBiez).Dopisz(c);
                    znacznik = "7";
                } else {
                    m_PrzypisyZal.Dopisz(c);
                    znacznik = "8";
                    (wym ? m_PrzypisyWymZal : m_PrzypisyInneZal).Dopisz(c);
                    znacznik = "9";
                }
                break;
            case 'O':
                if (biez) {
                    m_OdpisyBiez.Dopisz(c);
                    znacznik = "10";
                    (wym ? m_OdpisyWymBiez : m_OdpisyInneBiez).Dopisz(c);
                    znacznik = "11";
                } else {
                    m_OdpisyZal.Dopisz(c);
                    znacznik = "12";
                    (wym ? m_OdpisyWymZal : m_OdpisyInneZal).Dopisz(c);
                    znacznik = "13";
                }
                break;
            case 'W':
                // A negative payment is filed with its absolute amount, and the group alone says
                // it is to be subtracted: W of -30.00 lies in the second group as 30.00.
                if (!neg) {
                    (biez ? m_WplatyBiez : m_WplatyZal).Dopisz(c);
                    znacznik = "14";
                } else {
                    (biez ? m_WplatyUjBiez : m_WplatyUjZal).Dopisz(c);
                    znacznik = "15";
                }
                break;
            case 'Z':
                (biez ? m_ZwrotyBiez : m_ZwrotyZal).Dopisz(c);
                znacznik = "16";
                break;
            case 'M':
                (biez ? m_UmorzeniaBiez : m_UmorzeniaZal).Dopisz(c);
                znacznik = "17";
                break;
            case 'B':
                m_WplatyBBiez.Dopisz(c);
                znacznik = "18";
                break;
            case 'K':
                m_Koszty.Dopisz(c);
                znacznik = "19";
                break;
            case 'D':
                m_Odsetki.Dopisz(c);
                znacznik = "20";
                break;
            case 'F':
                (wym ? m_PrzypisyOdsWym : m_PrzypisyOdsInne).Dopisz(c);
                znacznik = "20.1";
                break;
            case 'G':
                (wym ? m_OdpisyOdsWym : m_OdpisyOdsInne).Dopisz(c);
                znacznik = "20.2";
                break;
            case 'H':
                m_ZwrotyOds.Dopisz(c);
                znacznik = "20.3";
                break;
            case 'C':
                m_OplatyProl.Dopisz(c);
                znacznik = "21";
                break;
            case 'E':
                m_OplatyRestr.Dopisz(c);
                znacznik = "22";
                break;
            // An unknown type raises no error; such a posting is found at most in m_SaldoZal, when
            // it is not current.
            default:
                break;
        }
    } catch (core::Exception& e) {
        // The mark names the last step that was finished. For a current P, "6" means that the
        // total was filed and the split by ObWym failed.
        e.setMessage(e.message() + "\nvoid  TKonto::PodzKsg(const  TKsiegowanie & _pKsg)  " + znacznik);
        throw;
    }
}

// Rebuilds the account as it stood on the day graniczna. wzorzec must be loaded beforehand, as its
// current charges are searched for counterparts. The dataset must be open and is left at its end.
void TKonto::WczytajNaDzien(data::DataSet* ds, TKonto& wzorzec, const core::TDateTime& graniczna) {
    try {
        Wyczysc();
        TKsiegowanie bufor;
        const core::Currency zero;
        ds->First();
        while (!ds->Eof()) {
            bufor.FromDS(*ds);
            const TTypKsg t = bufor.getTyp();
            // The listed types and positive S are taken whatever their due date; the rest, such as
            // charges, must be due by graniczna. A P due one day later is left out.
            bool bierz = (t == 'W' || t == 'D' || t == 'K' || t == 'Z' || t == 'C' || t == 'E' || t == 'O' || t == 'M' ||
                          (t == 'S' && bufor.GetKwota() > zero) || bufor.GetDataWyk() <= graniczna) &&
                         bufor.getStatus() != "S";
            if ((t == 'W' && bufor.GetKwota() >= zero) || t == 'O' || t == 'M') {
                const TKsiegowanie kontr = wzorzec.m_PrzypisyBiez.getKontrKsg(bufor);
                if (kontr.getTyp() != '+' && kontr.GetDataWyk() > graniczna) {
                    // A credit against a charge not yet due on that day loses the part meant for
                    // it. A payment of 100.00 against a later charge of 60.00 counts as 40.00;
                    // against one of 100.00 nothing remains and the posting is dropped.
                    bufor.SetKwota(bufor.GetKwota() - kontr.GetKwota().abs());
                    if (bufor.GetKwota() <= zero) bierz = false;
                }
            } else if ((t == 'Z' || (t == 'W' && bufor.GetKwota() < zero)) && bufor.getKontrKsg() > 0) {
                const int id = bufor.getKontrKsg();
                // A refund follows the posting it refers to and is taken only if that one is
                // already filed here. Credits must therefore come before their refunds in the
                // dataset, and a credit dropped above takes its refund with it.
                bierz = m_WplatyBiez.ZnajdzKontr(id) != m_WplatyBiez.end() ||
                        m_WplatyZal.ZnajdzKontr(id) != m_WplatyZal.end() ||
                        m_SaldaZal.ZnajdzKontr(id) != m_SaldaZal.end() ||
                        m_OdpisyBiez.ZnajdzKontr(id) != m_OdpisyBiez.end() ||
                        m_OdpisyZal.ZnajdzKontr(id) != m_OdpisyZal.end();
            }
            if (bierz) PodzKsg(bufor);
            ds->Next();
        }
        *m_WplatyRazem = m_WplatyBiez + m_WplatyZal;
        UstawDate(graniczna);
    } catch (core::Exception& e) {
        e.setMessage(e.message() + "\rBilansDataSet::WczytajKonto(void)");
        throw;
    }
}

// --- balancing -------------------------------------------------------------------------

void TKonto::Rozlicz(TGrupyKsg& naleznosci, TGrupyKsg& wplaty) {
    // The credits first: without them the dues need no walk.
    const core::Currency sumaWpl = wplaty.Suma();
    if (sumaWpl > core::Currency()) Rozlicz(naleznosci, wplaty, naleznosci.Suma(), sumaWpl);
}

// The same with both sums known.
void TKonto::Rozlicz(TGrupyKsg& naleznosci, TGrupyKsg& wplaty, core::Currency sumaNal, core::Currency sumaWpl) {
    const core::Currency zero;
    // Both sums must match the groups as they are now: a stale zero would skip a settlement that
    // is due. With nothing on either side the groups are left untouched.
    if (sumaWpl > zero && sumaNal > zero) naleznosci.BilansujGrupe(wplaty, true, sumaNal);
}

// Settles previous years first and the current year after them. An overpayment from previous years
// passes on to pay current dues, but their unpaid dues go straight to arrears and are not offered
// to current credits. Dues of 100.00 and credits of 130.00 pass on 30.00; credits of 70.00 leave
// 30.00 of arrears.
void TKonto::Bilansuj(bool zastapSalda, bool ratyZal) {
    // 1
    m_RobZwroty = m_ZwrotyBiez;
    m_RobWplaty.clear();
    m_RobNaleznosci.clear();
    m_RobOdpisy = m_OdpisyBiez;
    m_RobNalZal = m_SaldaUjZal;
    m_RobWplZal = m_SaldaZal;
    m_RobUmorzeniaZal = m_UmorzeniaZal;
    m_RobUmorzeniaBiez = m_UmorzeniaBiez;
    // 2
    if (zastapSalda && m_RobWplZal.Suma() == m_RobNalZal.Suma()) {
        // Opening balances that cancel out, say 100.00 on both sides, give way to the detailed
        // postings of the previous years. With 100.00 against 80.00 the balances stay and the
        // postings are added to them.
        m_RobWplZal = m_WplatyZal;
        m_RobNalZal = m_PrzypisyZal;
    } else {
        m_RobWplZal += m_WplatyZal;
        m_RobNalZal += m_PrzypisyZal;
    }
    // 3
    m_ZwrotyZal += m_WplatyUjZal;
    // Refunds and negative payments get one type for the settlement with the credits; what remains
    // of them is retyped to S and becomes a due. This works on the loaded group itself, not on a
    // copy, so m_ZwrotyZal differs after the call.
    m_ZwrotyZal.ZmienTyp('Z', false);
    Rozlicz(m_RobWplZal, m_ZwrotyZal);
    m_ZwrotyZal.ZmienTyp('S', false);
    m_RobNalZal += m_ZwrotyZal;
    // 4
    Rozlicz(m_RobNalZal, m_RobUmorzeniaZal);
    Rozlicz(m_RobNalZal, m_OdpisyZal);
    // Write-offs left after the dues are covered act as credits from here on. Left-over remissions
    // do not: they wait until the overpayment is put together.
    m_RobWplZal += m_OdpisyZal;
    // 5-7
    m_RobWplZalPrzed = m_RobWplZal;
    // Kept because the settlement below uses the amounts up, while the statement lists credits and
    // dues as they stood before it.
    m_RobNalZalPrzed = m_RobNalZal;
    Rozlicz(m_RobNalZal, m_RobWplZal);
    m_NadplataZal = m_RobWplZal;
    // 8-10
    m_RobWplaty += m_WplatyBiez;
    m_RobWplaty += m_WplatyBBiez;
    // Negative payments are settled as refunds. The part the credits cannot cover is added to the
    // current dues later, and entries brought down to 0 are removed first.
    m_RobZwroty += m_WplatyUjBiez;
    m_RobZwroty.ZmienTyp('Z', false);
    Rozlicz(m_RobWplaty, m_RobZwroty);
    m_RobZwroty.Usun(6, "0");
    // The sums of the last settlement follow the credits and dues as they are made.
    core::Currency sumaWplat = m_RobWplaty.UsunZerowe();
    // 11-13
    // Copied into the group's own nodes (a sum made apart would bring a pool of its own).
    m_Wplaty = m_RobWplaty;
    // The listed credits take the previous years' amounts from before the settlement, whereas the
    // working group takes only what was left of them. Swapping the two would count money already
    // used.
    m_Wplaty += m_RobWplZalPrzed;
    // The sum returned keeps sumaWplat equal to the contents of the group, which the last Rozlicz
    // relies on.
    sumaWplat += m_RobWplaty.Dolacz(m_RobWplZal, false);
    if (ratyZal)
        for (auto& [k, v] : m_RobWplaty)
            if (!v.getBiezace()) {
                // Previous years' credits move to the first instalment and the first day of their
                // year. The map key is not changed, and m_Wplaty, already copied, keeps the
                // original values.
                v.SetRata(1);
                v.SetDataWyk(core::EncodeDate(v.GetRok(), 1, 1));
            }
    // 14-17
    m_RobNaleznosci += m_PrzypisyBiez;
    m_RobNaleznosci += m_RobZwroty;
    Rozlicz(m_RobNaleznosci, m_RobUmorzeniaBiez);
    Rozlicz(m_RobNaleznosci, m_RobOdpisy);
    // Taken after remissions and write-offs have reduced the dues, since the last settlement needs
    // the sum still open.
    const core::Currency sumaNal = m_RobNaleznosci.UsunZerowe();
    m_RobOdpisy.Usun(6, "0");
    // The dues have no entry of 0 left: only the previous years' ones are left out.
    m_Naleznosci = m_RobNaleznosci;
    m_Naleznosci.Dolacz(m_RobNalZalPrzed, true);
    // 18-20
    Rozlicz(m_RobNaleznosci, m_RobWplaty, sumaNal, sumaWplat);
    // The working groups are not read after this: their postings move on.
    m_Nadplata = std::move(m_RobWplaty);
    // A moved-from group has no promised content; clearing it makes it empty for certain.
    m_RobWplaty.clear();
    // Write-offs and remissions that found no due to cover are overpayment too.
    m_Nadplata += m_RobOdpisy;
    m_Nadplata += m_RobUmorzeniaZal;
    m_Nadplata += m_RobUmorzeniaBiez;
    m_Zaleglosc = std::move(m_RobNaleznosci);
    m_RobNaleznosci.clear();
    // Joined after the last settlement, so that current credits do not pay these dues.
    m_Zaleglosc += m_RobNalZal;
}

// Each group walked once for both sums, as the window's labels take them.
core::Currency TKonto::SaldoKoncowe() const { return Sumy().saldoKoncowe; }

core::Currency TKonto::SaldoDnia() const { return Sumy().saldoDnia; }

core::Currency TKonto::WplatyBiezace() const {
    return m_WplatyBBiez.Suma() + m_WplatyBiez.Suma() - m_WplatyUjBiez.Suma();
}

// Bilansuj copies the current groups used here, so it does not alter their part of the sums.
// Credits count as plus and charges as minus: charges of 200.00 and payments of 150.00 give a
// day's balance of -50.00.
TKonto::TSumy TKonto::Sumy() const {
    const auto [przypisy, przypisyDnia] = m_PrzypisyBiez.SumaIDoDaty();
    const auto [odpisy, odpisyDnia] = m_OdpisyBiez.SumaIDoDaty();
    const auto [wplatyB, wplatyBDnia] = m_WplatyBBiez.SumaIDoDaty();
    const auto [wplaty, wplatyDnia] = m_WplatyBiez.SumaIDoDaty();
    const auto [zwroty, zwrotyDnia] = m_ZwrotyBiez.SumaIDoDaty();
    const auto [wplatyUj, wplatyUjDnia] = m_WplatyUjBiez.SumaIDoDaty();
    const auto [umorzenia, umorzeniaDnia] = m_UmorzeniaBiez.SumaIDoDaty();
    TSumy s;
    s.przypisy = przypisy;
    s.odpisy = odpisy;
    s.umorzenia = umorzenia;
    s.zwroty = zwroty;
    // Negative payments are stored as positive amounts and so are subtracted: payments of 100.00
    // and -30.00 give 70.00.
    s.wplatyBiezace = wplatyB + wplaty - wplatyUj;
    s.saldoDnia = core::Currency() - przypisyDnia + odpisyDnia + wplatyBDnia + wplatyDnia - zwrotyDnia - wplatyUjDnia +
                  umorzeniaDnia;
    s.saldoKoncowe =
        m_SaldoZal.Suma() - przypisy + odpisy + wplatyB + wplaty - zwroty - wplatyUj + umorzenia;
    return s;
}

// --- statement -------------------------------------------------------------------------

std::string TKonto::WykazGrupy(bool biezace, const TGrupyKsg& grupa, int pole, int szerokosc, int rata,
                               int& licznik) const {
    const TGrupyKsg w = grupa.Wybierz(biezace, rata, '+', 0, 0, 0);
    // Added to, not set, so a caller can count the lines of several groups in one variable.
    licznik += static_cast<int>(w.size());
    return w.Wypisz({TGridCol{pole, pole == 1 ? 2 : szerokosc}}, "", "");
}

// Lists the previous years' overpayment, one line per sub-account, for the first instalment only.
// One call gives one field, so the calls for fields 1, 10 and 6 walk the same sums and their lines
// match up. m_NadplataZal is filled by Bilansuj.
std::string TKonto::WykazNadplatZal(int pole, int rata, int& licznik) const {
    if (rata > 1) return {};
    std::string s;
    const TSumyWgKK sumy = m_NadplataZal.SumyWgKK(false, 0);
    for (const auto& [kk, suma] : sumy) {
        ++licznik;
        if (pole == 1) {
            const std::string n = kk.Nazwa();
            s += (n.empty() ? std::string(" ") : core::charLeft(n, 1)) + "S\n";
        } else if (pole == 10) {
            // The year comes from the system clock, not from m_Data.
            s += core::FormatDateTime("dd.mm.yyyy", core::EncodeDate(core::YearOf(core::Date()), 1, 1)) + "\n";
        } else if (pole == 6) {
            s += core::FormatCurr("###,###,##0.00", suma) + " zł\n";
        }
    }
    return s;
}

// The texts of one field of the statement's postings, each value's text made once.
class TKonto::TTeksty {
public:
    const std::string& tekst(const TKsiegowanie& k, int pole) {
        std::uint64_t klucz = 0;
        switch (pole) {
            // The type takes the low 8 bits and the id the bits above: id 3 with 'W' (87) gives 3
            // * 256 + 87 = 855. The unsigned casts keep a negative value from spilling into the
            // other part. The text of field 1 must depend on nothing but these two.
            case 1: klucz = (std::uint64_t(std::uint32_t(k.getIdKK().getId1())) << 8) | std::uint8_t(k.getTyp()); break;
            case 6: klucz = std::uint64_t(k.GetKwota().raw()); break;
            case 10: {
                const core::TDateTime d = k.GetDataWyk();
                // The bits of the date serve as the key. Eight bytes are read, so the date type
                // must not be smaller than that.
                std::memcpy(&klucz, &d, sizeof klucz);
                break;
            }
            default: return jeden_ = k.TekstPola(pole);
        }
        const int i = pole == 1 ? 0 : pole == 6 ? 1 : 2;
        // Postings one after another mostly share their texts: the last one is asked first.
        if (ostatni_[i] && ostatniKlucz_[i] == klucz) return *ostatni_[i];
        auto& m = mapy_[i];
        auto it = m.find(klucz);
        if (it == m.end()) {
            // A full map takes no more entries, which bounds the memory; further texts are made
            // anew at each call.
            if (m.size() >= kNajwiecej) return jeden_ = k.TekstPola(pole);
            it = m.emplace(klucz, k.TekstPola(pole)).first;
        }
        ostatniKlucz_[i] = klucz;
        ostatni_[i] = &it->second;
        return it->second;
    }

private:
    static constexpr std::size_t kNajwiecej = 4096;
    // Letters, amounts, dates; a text in a map keeps its place while others are added.
    std::unordered_map<std::uint64_t, std::string> mapy_[3];
    std::uint64_t ostatniKlucz_[3] = {};
    const std::string* ostatni_[3] = {};
    std::string jeden_;
};

// One group's postings as the statement lists them, and its sums, instalment by instalment:
// the lists are what WykazGrupy gives for each instalment (the postings of the year flag and
// instalment whose amount is not 0, in the group's order), the sums what Sumuj gives (absolute
// amounts of every posting of the year flag and instalment).
class TKonto::TWykazRat {
public:
    // One slot more than there are instalments, so the number is the index and slot 0 stays
    // unused. Without zWpisami there are no lists and wiersze must not be called.
    TWykazRat(int maxRata, bool zWpisami)
        : maxRata_(maxRata), wpisy_(zWpisami ? std::size_t(maxRata) + 1 : 0), sumy_(std::size_t(maxRata) + 1) {}
    void dodaj(const TKsiegowanie& k) {
        const int rata = k.GetRata();
        // An instalment of 0 or above the maximum has no slot and drops out of both lists and
        // sums.
        if (rata < 1 || rata > maxRata_) return;
        sumy_[std::size_t(rata)] += k.GetKwota().abs();
        // The list is stricter than the sum: a posting with a negative due date is added to the
        // sum yet not listed. Pointers are kept, so the groups must not change while this object
        // is in use.
        if (!wpisy_.empty() && !(k.GetDataWyk() < 0) && !k.GetKwota().isZero()) wpisy_[std::size_t(rata)].push_back(&k);
    }
    core::Currency suma(int rata) const { return sumy_[std::size_t(rata)]; }
    // The lines of the three fields (letters, due dates, amounts), one per posting of the
    // instalment, each posting read once; gives their number.
    int wiersze(int rata, TTeksty& teksty, std::string& litery, std::string& daty, std::string& kwoty) const {
        // Lines are appended to the three texts, so whatever the caller has put there stays in
        // front.
        const std::vector<const TKsiegowanie*>& w = wpisy_[std::size_t(rata)];
        for (const TKsiegowanie* k : w) {
            // What Wiersz gives for one column, no pattern, no suffix.
            litery += teksty.tekst(*k, 1);
            litery += '\n';
            daty += teksty.tekst(*k, 10);
            daty += '\n';
            kwoty += teksty.tekst(*k, 6);
            kwoty += '\n';
        }
        return static_cast<int>(w.size());
    }

private:
    int maxRata_;
    std::vector<std::vector<const TKsiegowanie*>> wpisy_;
    std::vector<core::Currency> sumy_;
};

// The four groups of one year flag's statement.
struct TKonto::TWykazy {
    // Overpayment and arrears appear in the statement as sums alone, so their postings are not
    // collected.
    explicit TWykazy(int maxRata)
        : wplaty(maxRata, true), naleznosci(maxRata, true), nadplata(maxRata, false), zaleglosc(maxRata, false) {}
    TWykazRat wplaty, naleznosci, nadplata, zaleglosc;
};

// The postings of the four groups: current ones into `biez`, the others into `zal`.
void TKonto::wykazy(TWykazy& biez, TWykazy& zal) const {
    // Pairs each result group with the member that receives it, so one loop serves both year
    // flags.
    const std::pair<const TGrupyKsg*, TWykazRat TWykazy::*> grupy[] = {{&m_Wplaty, &TWykazy::wplaty},
                                                                      {&m_Naleznosci, &TWykazy::naleznosci},
                                                                      {&m_Nadplata, &TWykazy::nadplata},
                                                                      {&m_Zaleglosc, &TWykazy::zaleglosc}};
    for (const auto& [g, w] : grupy)
        for (const auto& [klucz, k] : *g) ((k.getBiezace() ? biez : zal).*w).dodaj(k);
}

// Needs the results of Bilansuj. The lists hold pointers into the result groups and are gone when
// the method returns.
void TKonto::WykazWgRat() {
    // Each group walked once for both lists.
    TWykazy biez(m_MaxRata), zal(m_MaxRata);
    wykazy(biez, zal);
    zbudujWykaz(true, biez);
    zbudujWykaz(false, zal);
}

// Each group is walked once for the whole statement, not once per instalment and text.
void TKonto::BudujWykaz(bool biezace) {
    TWykazy biez(m_MaxRata), zal(m_MaxRata);
    wykazy(biez, zal);
    zbudujWykaz(biezace, biezace ? biez : zal);
}

void TKonto::zbudujWykaz(bool biezace, const TWykazy& wykaz) {
    TStringRows& cel = biezace ? m_WierszeBiez : m_WierszeZal;
    cel.clear();
    // The old rows are cleared before this exit, so an account without instalments gets an empty
    // statement.
    if (m_MaxRata < 1) return;
    const TWykazRat& wplaty = wykaz.wplaty;
    const TWykazRat& naleznosci = wykaz.naleznosci;
    TTeksty teksty;
    for (int rata = 1; rata <= m_MaxRata; ++rata) {
        TStringRow w;
        w.push_back(std::to_string(rata));
        // 1-3: credits, the previous years' overpayment first
        int licznik = 0, teSame = 0;
        std::string litery = biezace ? WykazNadplatZal(1, rata, licznik) : std::string();
        // The same lines are walked for each text, so the other two calls count into teSame;
        // otherwise licznik would be three times too high.
        std::string daty = biezace ? WykazNadplatZal(10, rata, teSame) : std::string();
        std::string kwoty = biezace ? WykazNadplatZal(6, rata, teSame) : std::string();
        licznik += wplaty.wiersze(rata, teksty, litery, daty, kwoty);
        w.LiczbaLinii = static_cast<unsigned>(licznik);
        // A total is shown only under two or more lines and is not counted in LiczbaLinii.
        // Payments of 100.00 and 50.00 give 2 lines, with 150.00 under them.
        if (licznik > 1) {
            daty += "Razem:";
            core::Currency suma = wplaty.suma(rata);
            // The overpayment lines stand above the first instalment's credits but are not in
            // their sum, so they are added here.
            if (biezace && rata == 1) suma += m_NadplataZal.Sumuj(false, 0, '+', 0, 0);
            kwoty += TekstKwoty(suma);
        }
        w.push_back(std::move(litery));
        w.push_back(std::move(daty));
        w.push_back(std::move(kwoty));
        // 4: overpayment
        w.push_back(TekstKwoty(wykaz.nadplata.suma(rata)));
        // 5-7: dues
        litery.clear();
        // The texts were moved away and their content is unspecified. They must be emptied because
        // wiersze appends.
        daty.clear();
        kwoty.clear();
        licznik = naleznosci.wiersze(rata, teksty, litery, daty, kwoty);
        // The row is as high as its longer side: 2 credits and 3 dues give 3.
        if (static_cast<unsigned>(licznik) > w.LiczbaLinii) w.LiczbaLinii = static_cast<unsigned>(licznik);
        if (licznik > 1) {
            daty += "Razem:";
            kwoty += TekstKwoty(naleznosci.suma(rata));
        }
        w.push_back(std::move(litery));
        w.push_back(std::move(daty));
        w.push_back(std::move(kwoty));
        // 8: arrears
        w.push_back(TekstKwoty(wykaz.zaleglosc.suma(rata)));
        cel.push_back(std::move(w));
    }
}

}  // namespace konta
