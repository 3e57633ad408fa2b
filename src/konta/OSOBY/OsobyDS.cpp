/*
 * Loads the owners and proxies of one account into an in-memory table, one row per person. The
 * constructor declares the columns and the index once, and open() refills the table through
 * swm::WlascReader, skipping roles the caller did not ask for. Readers then move through the same
 * data set and take values with fieldByName(), which reads the current row. The columns ending in
 * _P describe a representative attached to the person in the row. Failures of open() and close()
 * leave as mng::VKEDefault, carrying the name and declaration of the method.
 */
#include "konta/OSOBY/OsobyDS.h"

#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/TIdK.h"
#include "manager/config/VKException.h"
#include "swm/WlascReader.h"

namespace konta {

namespace {

// One column of the table; rozmiar is the width of a text column and 0 for integers and dates.
struct OsobyDSPole {
    const char* nazwa;
    data::FieldType typ;
    int rozmiar;
};

constexpr data::FieldType osobyTxt = data::FieldType::ftString;
constexpr data::FieldType osobyInt = data::FieldType::ftInteger;
constexpr data::FieldType osobyData = data::FieldType::ftDate;

// open() looks these columns up by name, so a renamed column must be changed there as well.
const OsobyDSPole osobyDSPola[] = {
    {"WYBOR", osobyTxt, 1},        {"NAZWA", osobyTxt, 160},         {"OSOBA", osobyTxt, 350},
    {"OSOBA_KOR", osobyTxt, 350},  {"ADRES", osobyTxt, 160},         {"ADRES_KOR", osobyTxt, 160},
    {"UDZIAL", osobyTxt, 30},      {"UDZIAL_L", osobyInt, 0},        {"UDZIAL_M", osobyInt, 0},
    {"NIP", osobyTxt, 30},         {"ID_OSOBY", osobyInt, 0},        {"ID_ADRESU", osobyInt, 0},
    {"ID_ADRESU_KOR", osobyInt, 0}, {"STATUS", osobyTxt, 1},         {"IS_PEL", osobyTxt, 1},
    {"NAZWA_P", osobyTxt, 160},    {"OSOBA_P", osobyTxt, 600},       {"ADRES_P", osobyTxt, 160},
    {"ADRES_KOR_P", osobyTxt, 160}, {"NIP_P", osobyTxt, 30},         {"ID_OSOBY_P", osobyInt, 0},
    {"ID_ADRESU_P", osobyInt, 0},  {"ID_ADRESU_KOR_P", osobyInt, 0}, {"DATA_OD", osobyData, 0},
    {"DATA_DO", osobyData, 0},     {"MIEJSCOWOSC", osobyTxt, 30},    {"ULICA", osobyTxt, 40},
    {"DOM", osobyTxt, 30},         {"LOKAL", osobyTxt, 6},           {"KOD", osobyTxt, 6},
    {"MIEJSCOWOSC_P", osobyTxt, 30}, {"ULICA_P", osobyTxt, 40},      {"DOM_P", osobyTxt, 30},
    {"LOKAL_P", osobyTxt, 6},      {"KOD_P", osobyTxt, 6},           {"NAZ_STATUS", osobyTxt, 40},
};

const char* const osobyDSZrodlo = "konta\\OSOBY\\OsobyDS";

// The caught message with a carriage return and the operation's declaration, as both the
// title and the details.
template <class F>
void osobyDSChron(const char* funkcja, const char* deklaracja, int linia, F&& cialo) {
    // Exceptions derived from core::Exception are wrapped; other types pass through unchanged.
    try {
        cialo();
    } catch (const core::Exception& e) {
        const std::string tekst = e.message() + "\r" + deklaracja;
        throw mng::VKEDefault(tekst, tekst, osobyDSZrodlo, funkcja, linia);
    }
}

void ustawTekst(data::DataSet& ds, const char* pole, const std::string& wartosc) {
    ds.FieldByName(pole).SetAsString(wartosc);
}

}  // namespace

OsobyDS::OsobyDS() : ds_(std::make_unique<data::ClientDataSet>("OsobyDS")) {
    // The definitions must be in place before open() first calls CreateDataSet, which builds the
    // table from them.
    for (const OsobyDSPole& p : osobyDSPola) ds_->FieldDefs().emplace_back(p.nazwa, p.typ, p.rozmiar);
    // The STATUS letters sort as G, I, P, so main owners come first whatever order the reader
    // returns.
    ds_->SetIndexFieldNames("STATUS");
}

// Defined here, where ClientDataSet is a complete type; the header merely forward-declares it and
// unique_ptr needs the full type to delete it.
OsobyDS::~OsobyDS() = default;

void OsobyDS::open(const TIdKW& konto, const std::string& role) {
    osobyDSChron("OsobyDS::open", "void OsobyDS::open(const TIdKW& _IdK)", 105, [&] {
        swm::WlascReader czytnik{mng::SysID(konto.getId1())};
        // Read before the table is touched, so a failed read leaves the previous rows in place.
        const swm::Wlasciciele osoby = czytnik.read(konto.toEntityId(), 2);
        data::ClientDataSet& ds = *ds_;
        // An active table keeps its structure and just loses its rows; a closed one, as on first
        // use or after close(), has to be created.
        if (ds.Active())
            ds.EmptyDataSet();
        else
            ds.CreateDataSet();
        for (const swm::Wlasciciel& w : osoby) {
            // Main owner is the default: a role other than co-owner or proxy gets the letter G.
            const char* litera = "G";
            const char* nazwaRoli = "właściciel główny";
            if (w.getRola() == swm::Wlasciciel::Wspolwlasciciel) {
                litera = "I";
                nazwaRoli = "współwłaściciel";
            } else if (w.getRola() == swm::Wlasciciel::Pelnomocnik) {
                litera = "P";
                nazwaRoli = "pełnomocnik";
            }
            // With role "GP" a co-owner (I) is skipped here, before a row is appended; an empty
            // role leaves the table without rows.
            if (role.find(litera) == std::string::npos) continue;

            const nms::Podmiot& p = w.getPodmiot();
            const std::string nazwa = core::Trim(w.getNazwa());
            const std::string adres = core::Trim(w.getAdres());
            const std::string adresKorWl = core::Trim(w.getAdresKor());
            // Without a correspondence address of its own the person is shown with the ordinary
            // one; ID_ADRESU_KOR below then holds -1, which tells the two cases apart.
            const std::string adresKor = adresKorWl.empty() ? adres : adresKorWl;
            const std::string udzial = core::Trim(w.getUdzialText());
            // This asks whether the person is a proxy by role, while w.czyPelnomocnik() below asks
            // whether a representative is attached to the person. The two tests steer different
            // columns.
            const bool pelnomocnikRoli = w.getRola() == swm::Wlasciciel::Pelnomocnik;

            ds.Append();
            ustawTekst(ds, "NAZWA", nazwa);
            ustawTekst(ds, "ADRES", adres);
            ustawTekst(ds, "MIEJSCOWOSC", p.getMiasto().text());
            ustawTekst(ds, "DOM", p.getDom().text());
            ustawTekst(ds, "LOKAL", p.getLokal().text());
            ustawTekst(ds, "ULICA", p.getUlica().text());
            ustawTekst(ds, "KOD", p.getKod().text());
            ustawTekst(ds, "ADRES_KOR", adresKor);
            ds.FieldByName("ID_OSOBY").SetAsInteger(p.getOsobaId().getValue());
            ds.FieldByName("ID_ADRESU").SetAsInteger(p.getAdresId().getValue());
            ds.FieldByName("ID_ADRESU_KOR").SetAsInteger(adresKorWl.empty() ? -1 : w.getIdAdresuKor());
            // A proxy row shows a word in place of a share, and its UDZIAL_L and UDZIAL_M are not
            // set.
            if (pelnomocnikRoli) {
                ustawTekst(ds, "UDZIAL", "Pełnomocnik");
            } else {
                ustawTekst(ds, "UDZIAL", udzial);
                // An undetermined share gets numerator 0, while the denominator is stored as the
                // reader gives it.
                ds.FieldByName("UDZIAL_L").SetAsInteger(w.czyUdzialOkreslony() ? w.getUdzialL() : 0);
                ds.FieldByName("UDZIAL_M").SetAsInteger(w.getUdzialM());
            }
            ustawTekst(ds, "NIP", core::Trim(w.getNip()));
            // Name "A", address "B" and share "1/2" give "A, B 1/2"; OSOBA_KOR has the same form
            // with the correspondence address.
            ustawTekst(ds, "OSOBA", nazwa + ", " + adres + " " + udzial);
            const std::string osobaKor = nazwa + ", " + adresKor + " " + udzial;
            ustawTekst(ds, "OSOBA_KOR", osobaKor);
            ustawTekst(ds, "WYBOR", "T");
            ustawTekst(ds, "STATUS", litera);
            ustawTekst(ds, "NAZ_STATUS", nazwaRoli);
            ustawTekst(ds, "IS_PEL", w.czyPelnomocnik() ? "T" : "N");
            // The default for a person without a representative; the branch below overwrites it,
            // so OSOBA_P is filled in both cases.
            ustawTekst(ds, "OSOBA_P", osobaKor);
            if (w.czyPelnomocnik()) {
                const nms::Podmiot& r = w.getPelnomocnik();
                const std::string nazwaP = core::Trim(r.getNazwa());
                const std::string adresP = core::Trim(swm::adresJednaLinia(r.getAdres()));
                ustawTekst(ds, "NAZWA_P", nazwaP);
                ustawTekst(ds, "ADRES_P", adresP);
                // The representative's one address serves for correspondence too, hence the -1 in
                // ID_ADRESU_KOR_P.
                ustawTekst(ds, "ADRES_KOR_P", adresP);
                ustawTekst(ds, "MIEJSCOWOSC_P", r.getMiasto().text());
                ustawTekst(ds, "ULICA_P", r.getUlica().text());
                ustawTekst(ds, "DOM_P", r.getDom().text());
                ustawTekst(ds, "LOKAL_P", r.getLokal().text());
                ustawTekst(ds, "KOD_P", r.getKod().text());
                ds.FieldByName("ID_OSOBY_P").SetAsInteger(r.getOsobaId().getValue());
                ds.FieldByName("ID_ADRESU_P").SetAsInteger(r.getAdresId().getValue());
                ds.FieldByName("ID_ADRESU_KOR_P").SetAsInteger(-1);
                ustawTekst(ds, "NIP_P", r.getNip().text());
                // Representative "R" at "S" acting for "A" with share "1/2" gives "R, S
                // reprezentujący: A 1/2".
                ustawTekst(ds, "OSOBA_P",
                           nazwaP + ", " + adresP + " reprezentujący: " + w.getNazwa() + " " + udzial);
            }
            ds.Post();
        }
        // Appending moved the cursor, so it is put back on the first row in STATUS order.
        ds.First();
    });
}

void OsobyDS::close() {
    // The object can be opened again afterwards, as the column definitions stay with the data set.
    osobyDSChron("OsobyDS::close", "void OsobyDS::close(void)", 124, [&] { ds_->Close(); });
}

// Not wrapped by osobyDSChron, so a failed lookup reaches the caller as the data set raised it.
data::Field& OsobyDS::fieldByName(const std::string& nazwa) { return ds_->FieldByName(nazwa); }

}  // namespace konta
