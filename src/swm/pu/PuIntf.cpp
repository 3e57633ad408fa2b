#include "swm/pu/PuIntf.h"

#include "NOMARIS/PlatformNM.h"
#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/DisplayMakers.h"
#include "swm/Exceptions.h"

namespace swm {

namespace {

const char* const kPuLoaderSQL =
    "select ktw.id_systemu, ktw.id_konta_w, ktw.nr_umowy, ktw.data_podp, ktw.nier_ulica, ktw.nier_dom, "
    "ktw.nier_lokal, pdm.glowny from PU_KONTA_W ktw inner join PU_PODMIOTY pdm on (pdm.id_systemu=ktw.id_systemu "
    "and pdm.id_konta_w=ktw.id_konta_w) where pdm.id_osoby=:ID_OSOBY and pdm.id_adresu=:ID_ADRESU and "
    "pdm.archiwum='N'";

// One int of a row, 0 for a null or a column the table does not have.
int puInt(const data::Field* f) { return f && !f->IsNull() ? f->AsInteger() : 0; }

// "A/B" as two numbers, a text without "/" as B alone.
std::pair<int, int> puDosParts(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return {0, core::StrToInt(core::Trim(text))};
    return {core::StrToInt(core::Trim(text.substr(0, slash))), core::StrToInt(core::Trim(text.substr(slash + 1)))};
}

// The kind letter typed last is not part of the identifier.
std::string puBezLitery(const std::string& text) {
    const std::string t = core::Trim(text);
    return t.empty() ? t : t.substr(0, t.size() - 1);
}

bool puProbe(const std::string& table, const std::string& condition) {
    try {
        mng::QueryDB q;
        q.setSQL("select null from " + table + " where " + condition);
        q.open();
        q.close();
        return true;
    } catch (...) {
        return false;
    }
}

SeekerDosId* gPuSeeker = nullptr;

KontoID puFindLinked(const char* sql, int value) {
    mng::QueryDB q;
    q.setSQL(sql);
    q.paramByName("ID").SetAsInteger(value);
    q.open();
    const int id = q.isEmpty() ? -1 : q.fieldByName("ID_KONTA_W").AsInteger();
    q.close();
    return KontoID(mng::SysID(kSysPU), id);
}

}  // namespace

bool puKontoIstnieje(const KontoID& konto) { return kontoIstnieje("PU_KONTA_W", konto); }

void WymiarIntfPU::open(const KontoID& konto) {
    mng::QueryDB q;
    q.setSQL("select nr_umowy, nier_ulica, nier_dom, nier_lokal from PU_KONTA_W where id_systemu = :ID_SYSTEMU and "
             "id_konta_w = :ID_KONTA_W");
    bindKonto(q, konto);
    q.open();
    if (q.isEmpty()) {
        q.close();
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\pu\\swm_pu_wymiar_intf",
                                "WymiarIntfPU::open", 66, konto);
    }
    nrUmowy_ = q.fieldByName("NR_UMOWY").AsString();
    ulica_ = q.fieldByName("NIER_ULICA").AsString();
    dom_ = q.fieldByName("NIER_DOM").AsString();
    lokal_ = q.fieldByName("NIER_LOKAL").AsString();
    q.close();
    konto_ = konto;
}

void WymiarIntfPU::close() {
    konto_ = KontoID(mng::SysID(kSysPU));
    nrUmowy_.clear();
    ulica_.clear();
    dom_.clear();
    lokal_.clear();
}

Wlasciciele WymiarIntfPU::readWlasc(int selektor) { return puReadWlasc(konto_, selektor); }

void WymiarIntfPU::display() { displayKonto(konto_); }

Adres WymiarIntfPU::readAdres() {
    Adres a;
    a.setUlica(ulica_);
    a.setNumer(dom_);
    a.setLokal(lokal_);
    return a;
}

Wlasciciele puReadWlasc(const KontoID& konto, int selektor) {
    mng::Query query("PU_PODMIOTY", "*");
    query.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    query.addWhere(new mng::ComparePredicate("ID_KONTA_W", ":ID_KONTA_W"));
    query.addWhere(new mng::ComparePredicate("ARCHIWUM", "'N'"));
    if (selektor == 0) query.addWhere(new mng::ComparePredicate("GLOWNY", "'T'"));
    query.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    query.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());

    struct Wiersz {
        int osoba = 0, adres = 0, adresK = 0, osobaPln = 0, adresPln = 0;
        bool glowny = false, udzial = false, pln = false;
        int licznik = -1, mianownik = 1;
    };
    std::vector<Wiersz> wiersze;
    mng::QueryDB q;
    q.openQuery(query);
    const data::Field* adresK = q.findField("ID_ADRESU_K");
    const data::Field* osobaPln = q.findField("ID_OSOBY_PLN");
    const data::Field* adresPln = q.findField("ID_ADRESU_PLN");
    const data::Field* udzL = q.findField("UDZIAL_L");
    const data::Field* udzM = q.findField("UDZIAL_M");
    for (; !q.isEof(); q.next()) {
        Wiersz w;
        w.osoba = q.fieldByName("ID_OSOBY").AsInteger();
        w.adres = q.fieldByName("ID_ADRESU").AsInteger();
        w.glowny = q.fieldByName("GLOWNY").AsString() == "T";
        w.adresK = adresK && !adresK->IsNull() ? adresK->AsInteger() : 0;
        w.pln = osobaPln && adresPln;
        w.osobaPln = puInt(osobaPln);
        w.adresPln = puInt(adresPln);
        if (udzL && udzM && !udzL->IsNull() && !udzM->IsNull()) {
            w.udzial = true;
            w.licznik = udzL->AsInteger();
            w.mianownik = udzM->AsInteger();
        }
        wiersze.push_back(w);
    }
    q.close();

    Wlasciciele wynik;
    for (const Wiersz& w : wiersze) {
        Udzial udzial;
        if (w.udzial) udzial.set(w.licznik, w.mianownik);
        Wlasciciel wl(nms::load(mng::PodmiotID(w.osoba, w.adres), false), udzial,
                      w.glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
        const mng::PodmiotID pln(w.osobaPln, w.adresPln);
        if (wl.getPodmiot().isDefined()) {
            if (adresK && w.adresK != 0) {
                const nms::Podmiot kor = nms::load(mng::PodmiotID(w.osoba, w.adresK), true);
                if (kor.isDefined()) wl.setAdresKor(kor.getAdres());
            }
            if (w.pln && pln.isDefined()) wl.setPelnomocnik(nms::load(pln, false));
            wynik.push_back(wl);
        }
        if (selektor == 2 && w.pln && pln.isDefined()) {
            const nms::Podmiot p = nms::load(pln, false);
            if (p.isDefined()) wynik.emplace_back(p, Udzial(), Wlasciciel::Pelnomocnik);
        }
    }
    return wynik;
}

Wlasciciele WlascReaderIntfPU::read(const KontoID& konto, int selektor) {
    if (!puKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania użytkowników wieczystych",
                                "source\\_sys\\pu\\swm_pu_wlasc_reader_intf", "WlascReaderIntfPU::read", 37, konto);
    return puReadWlasc(konto, selektor);
}

DocDescp DocReaderIntfPU::read(const KontoID& konto, const DocId&) {
    DocDescp d;
    mng::QueryDB q;
    q.setSQL("select rodzaj_dok, nr_umowy, data_podp from PU_KONTA_W where id_systemu=:ID_SYSTEMU and "
             "id_konta_w=:ID_KONTA_W");
    bindKonto(q, konto);
    q.open();
    if (!q.isEmpty()) {
        d.setDocId(DocId(konto.getElementID()));
        d.setNumer(core::Trim(q.fieldByName("NR_UMOWY").AsString()));
        d.setData(core::DateOf(q.fieldByName("DATA_PODP").AsDateTime()));
        const std::string rodzaj = q.fieldByName("RODZAJ_DOK").AsString();
        const char c = rodzaj.empty() ? ' ' : rodzaj[0];
        d.setRodzaj(c == 'A'   ? "Akt notarialny"
                    : c == 'D' ? "Decyzja administracyjna"
                    : c == 'P' ? "Postanowienie sądu"
                               : "");
    }
    q.close();
    return d;
}

std::string puOpisKonta(const std::string& ulica, const std::string& dom, const std::string& lokal) {
    std::string opis = core::Trim(ulica);
    const std::string d = core::Trim(dom);
    const std::string l = core::Trim(lokal);
    if (!d.empty()) opis += (opis.empty() ? "" : " ") + d;
    if (!l.empty()) {
        if (!opis.empty()) opis += " ";
        if (core::AnsiUpperCase(l).find("M.") == std::string::npos) opis += "m.";
        opis += l;
    }
    return opis;
}

std::string puAdresText(const std::string& ulica, const std::string& dom, const std::string& lokal,
                        const std::string& prefiks) {
    std::string out = ulica;
    for (const std::string& s : {dom, prefiks, lokal}) {
        const std::string t = core::Trim(s);
        if (!t.empty()) out += " " + t;
    }
    return core::Trim(out);
}

KontaLoaderPU::KontaLoaderPU() : KontaLoaderSQL(kPuLoaderSQL, false) {}

Konto KontaLoaderPU::konto(mng::QueryDB& q) const {
    return Konto(KontoID(mng::SysID(q.fieldByName("ID_SYSTEMU").AsInteger()), q.fieldByName("ID_KONTA_W").AsInteger()),
                 puOpisKonta(q.fieldByName("NIER_ULICA").AsString(), q.fieldByName("NIER_DOM").AsString(),
                             q.fieldByName("NIER_LOKAL").AsString()),
                 q.fieldByName("GLOWNY").AsString() == "T" ? "Główny użytkownik" : "Użytkownik wieczysty");
}

const SeekerDosId& puSeekerDosId() {
    if (!gPuSeeker) {
        auto* s = new SeekerDosId();
        s->hasUmowaLink = puProbe("PU_DOS_UMO_LINK", "grupa is null and id_umowy is null");
        s->hasLokalLink = puProbe("PU_LOKALE_KNT", "lok_ident is null");
        gPuSeeker = s;
    }
    return *gPuSeeker;
}

void SeekerDosId::zwolnij() {
    delete gPuSeeker;
    gPuSeeker = nullptr;
}

int SeekerDosId::encodeUmowa(const std::string& text) {
    const auto [a, b] = puDosParts(text);
    return 10000000 + a * 100000 + b;
}

int SeekerDosId::encodeLokal(const std::string& text) {
    const auto [a, b] = puDosParts(text);
    return 10000000 + a * 1000 + b;
}

std::string SeekerDosId::umowaText(int idUmowy) {
    const int r = idUmowy - 10000000;
    if (r > 100000) return core::IntToStr(r / 100000) + "/" + core::IntToStr(r % 100000);
    return core::IntToStr(r);
}

std::string SeekerDosId::lokalText(int lokIdent) {
    const int r = lokIdent - 10000000;
    return core::IntToStr(r / 1000) + "/" + core::IntToStr(r % 1000);
}

KontoID SeekerDosId::findKontoByUmowa(const std::string& text) const {
    if (!hasUmowaLink) return KontoID(mng::SysID(kSysPU));
    return puFindLinked("select ID_KONTA_W from PU_DOS_UMO_LINK where ID_UMOWY = :ID", encodeUmowa(puBezLitery(text)));
}

KontoID SeekerDosId::findKontoByLokal(const std::string& text) const {
    if (!hasLokalLink) return KontoID(mng::SysID(kSysPU));
    return puFindLinked("select ID_KONTA_W from PU_LOKALE_KNT where LOK_IDENT = :ID", encodeLokal(puBezLitery(text)));
}

std::string SeekerDosId::dosText(const KontoID& konto) const {
    if (hasUmowaLink) {
        mng::QueryDB q;
        q.setSQL("select ID_UMOWY from PU_DOS_UMO_LINK where ID_SYSTEMU = :ID_SYSTEMU and ID_KONTA_W = :ID_KONTA_W");
        bindKonto(q, konto);
        q.open();
        const bool jest = !q.isEmpty() && !q.fieldByName("ID_UMOWY").IsNull();
        const int v = jest ? q.fieldByName("ID_UMOWY").AsInteger() : 0;
        q.close();
        if (jest) return umowaText(v);
    }
    if (hasLokalLink) {
        mng::QueryDB q;
        q.setSQL("select LOK_IDENT from PU_LOKALE_KNT where ID_SYSTEMU = :ID_SYSTEMU and ID_KONTA_W = :ID_KONTA_W");
        bindKonto(q, konto);
        q.open();
        const bool jest = !q.isEmpty() && !q.fieldByName("LOK_IDENT").IsNull();
        const int v = jest ? q.fieldByName("LOK_IDENT").AsInteger() : 0;
        q.close();
        if (jest) return lokalText(v);
    }
    return "";
}

}  // namespace swm
