/*
 * Keeps a title's debtors in the in-memory set cdsDane, one row each, and shows the current row
 * through dsDane. readTytul rebuilds the set and selects the main debtor, and writeTytul takes the
 * current row, the address choice and the kind of debtor back to the title. The AfterScroll hook
 * keeps the address buttons in step with the row, and is switched off while the rows are being
 * loaded.
 */
#include "Obligon/TYTULY/GUI/TDANEIDEN.h"

#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/Tytul.h"
#include "data/Field.h"
#include "ui/CheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBRadioGroup.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TDANEIDEN);

namespace {

// These names serve as columns, as the base of the _KOR columns and as the index for
// daneIdenCzesci. dodajWiersz pairs the two lists by position, so a part added, removed or moved
// in one needs the same change in the other.
const char* const daneIdenAdres[] = {"KRAJ",     "WOJEW",  "POWIAT", "MIEJSCOWOSC", "GMINA",
                                     "KODPOCZT", "POCZTA", "ULICA",  "NRDOM",       "NRLOK"};

// The results fit the three characters of RODZAJZOB; an unknown kind gives an empty text.
std::string daneIdenKod(char rodzaj)
{
    switch (rodzaj) {
    case 'F': return "osf";
    case 'M': return "mal";
    case 'P': return "osp";
    case 'N': return "inn";
    default: return {};
    }
}

// The address parts in the order of daneIdenAdres.
std::vector<std::string> daneIdenCzesci(const nms::Podmiot& p)
{
    // The town comes before the commune here because MIEJSCOWOSC stands before GMINA in
    // daneIdenAdres.
    return {p.getKraj().text(),  p.getWojewodztwo().text(), p.getPowiat().text(), p.getMiasto().text(),
            p.getGmina().text(), p.getKod().text(),         p.getPoczta().text(), p.getUlica().text(),
            p.getDom().text(),   p.getLokal().text()};
}

}  // namespace

TDANEIDEN::TDANEIDEN(ui::Component* owner) : ui::Frame(owner)
{
    using data::FieldType;
    // The field definitions have to be complete before CreateDataSet, which builds the set from
    // them.
    auto& d = cdsDane.FieldDefs();
    d.push_back({"NAZWA", FieldType::ftString, 160});
    d.push_back({"NIP", FieldType::ftString, 20});
    d.push_back({"PESELREG", FieldType::ftString, 20});
    d.push_back({"TEL", FieldType::ftString, 20});
    d.push_back({"PRZEDSIE", FieldType::ftString, 20});
    for (const char* f : daneIdenAdres) d.push_back({f, FieldType::ftString, 20});
    d.push_back({"RODZAJZOB", FieldType::ftString, 3});
    d.push_back({"IDOS", FieldType::ftInteger});
    d.push_back({"STATUS", FieldType::ftString, 1});
    d.push_back({"IDADRESU", FieldType::ftInteger});
    for (const char* f : daneIdenAdres) {
        // Each address part gets a second column for the correspondence address: KRAJ gives
        // KRAJ_KOR with 60 characters, ULICA gives ULICA_KOR with 20.
        const std::string n = std::string(f) + "_KOR";
        d.push_back({n, FieldType::ftString, n == "KRAJ_KOR" || n == "MIEJSCOWOSC_KOR" ? 60 : 20});
    }
    d.push_back({"ID_ADRESU_K", FieldType::ftInteger});
    // Calculated, so it is not stored with the row; cdsDaneCalcFields derives it from STATUS.
    cdsDane.AddField("NAZWASTATUS", FieldType::ftString, 20, data::FieldKind::fkCalculated);
    cdsDane.OnCalcFields = [this](data::DataSet& ds) { cdsDaneCalcFields(ds); };
    cdsDane.SetLogChanges(false);
    cdsDane.CreateDataSet();
    dsDane.SetDataSet(&cdsDane);

    ui::FormBinder b;
    b.member(cbWspolnicy, "cbWspolnicy")
        .member(m_StatusED, "m_StatusED")
        .member(edNip, "edNip")
        .member(edPesel, "edPesel")
        .member(edTel, "edTel")
        .member(edPrzedsie, "edPrzedsie")
        .member(dbrRodzajPod, "dbrRodzajPod")
        .member(m_AdrMelRB, "m_AdrMelRB")
        .member(m_AdresKorRB, "m_AdresKorRB")
        .source("dsDane", &dsDane);
    ui::LoadForm(*this, velmora_forms::TDANEIDEN, b);
    // Attached only after the form is loaded, because pokazAdresy uses the radio buttons, which
    // are null until then.
    cdsDane.AfterScroll = [this](data::DataSet&) { pokazAdresy(); };
}

TDANEIDEN::~TDANEIDEN()
{
    // The handler touches the form's controls, so it is removed before the set and the frame are
    // torn down.
    cdsDane.AfterScroll = nullptr;
    dsDane.SetDataSet(nullptr);
}

void TDANEIDEN::readTytul(const Tytul& tytul)
{
    const std::vector<TytulPodmiot> lista = tytul.getPodmioty();
    // Appending moves the cursor, and pokazAdresy would otherwise run on rows only partly filled.
    // Closing and recreating the set drops the previous title's debtors.
    cdsDane.AfterScroll = nullptr;
    cdsDane.Close();
    cdsDane.CreateDataSet();
    int glowny = -1;
    for (const TytulPodmiot& p : lista) {
        dodajWiersz(p);
        // Stays -1 without a debtor of status G; if there are several, the last one counts.
        if (p.getStatus() == "G") glowny = p.getPodmiotID().getIdOsoby();
    }
    cdsDane.First();
    cbWspolnicy->RefreshList();
    // Passing through 0 makes the next assignment a new value even if the same debtor was selected
    // before. The main debtor is preferred, then the first row; with no debtors the key stays 0.
    cbWspolnicy->SetKeyValue(core::Variant(0));
    if (glowny > 0)
        cbWspolnicy->SetKeyValue(core::Variant(glowny));
    else if (!cdsDane.IsEmpty())
        cbWspolnicy->SetKeyValue(cdsDane.FieldByName("IDOS").Value());
    cdsDane.AfterScroll = [this](data::DataSet&) { pokazAdresy(); };
    m_AdrMelRB->SetChecked(true);
    // Called directly because the hook was off while the rows were loaded and the debtor selected.
    pokazAdresy();
}

void TDANEIDEN::dodajWiersz(const TytulPodmiot& p)
{
    const nms::Podmiot podmiot = nms::load(p.getPodmiotID(), false);
    cdsDane.Append();
    cdsDane.FieldByName("NAZWA").SetAsString(podmiot.getNazwa());
    cdsDane.FieldByName("NIP").SetAsString(podmiot.getNip().text());
    cdsDane.FieldByName("TEL").SetAsString(podmiot.getTelefon().text());
    const std::vector<std::string> adres = daneIdenCzesci(podmiot);
    for (std::size_t i = 0; i < adres.size(); ++i) cdsDane.FieldByName(daneIdenAdres[i]).SetAsString(adres[i]);
    // The second address is read by loading the same person with the other address id. Without one
    // the _KOR columns are left unset.
    if (p.getIdAdresuKor() > 0) {
        const nms::Podmiot kor =
            nms::load(mng::PodmiotID(p.getPodmiotID().getIdOsoby(), p.getIdAdresuKor()), false);
        const std::vector<std::string> k = daneIdenCzesci(kor);
        for (std::size_t i = 0; i < k.size(); ++i)
            cdsDane.FieldByName(std::string(daneIdenAdres[i]) + "_KOR").SetAsString(k[i]);
    }
    cdsDane.FieldByName("STATUS").SetAsString(p.getStatus());
    cdsDane.FieldByName("IDOS").SetAsInteger(podmiot.getPodmiotID().getIdOsoby());
    cdsDane.FieldByName("IDADRESU").SetAsInteger(podmiot.getPodmiotID().getIdAdresu());
    cdsDane.FieldByName("ID_ADRESU_K").SetAsInteger(p.getIdAdresuKor());
    const char rodzaj = podmiot.getRodzaj();
    std::string pesel;
    // PESELREG serves two kinds of number: PESEL for kind F and REGON for kind P. Other kinds
    // leave it empty.
    if (rodzaj == 'F')
        pesel = podmiot.getOsobaFiz().getPesel().text();
    else if (rodzaj == 'P')
        pesel = podmiot.getRegon().text();
    cdsDane.FieldByName("PESELREG").SetAsString(pesel);
    cdsDane.FieldByName("RODZAJZOB").SetAsString(daneIdenKod(rodzaj));
    cdsDane.Post();
}

void TDANEIDEN::pokazAdresy()
{
    // The order of the tests matters: the field is read only from an open set that has a row.
    const bool jestKor = cdsDane.Active() && !cdsDane.IsEmpty() && cdsDane.FieldByName("ID_ADRESU_K").AsInteger() > 0;
    m_AdresKorRB->SetEnabled(jestKor);
    // Moving to a debtor without a correspondence address must not leave the disabled button
    // selected from the previous one.
    if (!jestKor) m_AdrMelRB->SetChecked(true);
}

std::string TDANEIDEN::rodzajZob() const
{
    // The index follows the order of the items in the radio group, so reordering them there
    // changes the text written to the title. An index outside 0 to 3 gives an empty text.
    switch (dbrRodzajPod->ItemIndex()) {
    case 0: return "rosMalzenstwo";
    case 1: return "rosFizyczna";
    case 2: return "rosNone";
    case 3: return "rosPrawna";
    default: return {};
    }
}

void TDANEIDEN::writeTytul(Tytul& tytul)
{
    // Settles an edit still pending in the current row before its fields are read.
    cdsDane.CheckBrowseMode();
    // With no debtor both ids stay -1, and the title still receives them.
    int osoba = -1;
    int adres = -1;
    if (cdsDane.Active() && !cdsDane.IsEmpty()) {
        osoba = cdsDane.FieldByName("IDOS").AsInteger();
        // A debtor without a correspondence address keeps its registered one.
        const int kor = cdsDane.FieldByName("ID_ADRESU_K").AsInteger();
        // With IDADRESU 5 and ID_ADRESU_K 8, the title gets 8 if the correspondence button is
        // checked and 5 if not. With ID_ADRESU_K 0 it gets 5 either way.
        adres = m_AdresKorRB->Checked() && kor > 0 ? kor : cdsDane.FieldByName("IDADRESU").AsInteger();
    }
    TytulPodmiot glowny;
    glowny.setPodmiotID(mng::PodmiotID(osoba, adres));
    tytul.setPodmiot(glowny);
    tytul.setRodzajZob(rodzajZob());
}

void TDANEIDEN::cdsDaneCalcFields(data::DataSet& ds)
{
    const std::string s = ds.FieldByName("STATUS").AsString();
    std::string nazwa;
    // Only the first letter counts: G and P have their own names, any other letter means a
    // co-owner. An empty status is kept apart first, since it has no letter to read, and gives an
    // empty name.
    if (!s.empty()) nazwa = s[0] == 'G' ? "Główny właściciel" : s[0] == 'P' ? "Pełnomocnik" : "Współwłaściciel";
    ds.FieldByName("NAZWASTATUS").SetAsString(nazwa);
}
