#include "Obligon/TYTULY/TytEditor.h"

#include <set>

#include "Obligon/TYTULY/TytMakra.h"
#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Text.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/VirtAccountNum.h"
#include "NOMARIS/Osoba.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/Podmiot.h"
#include "swm/Wymiar.h"
#include "utils/kyutils/TMyIni.h"

namespace {

std::string tytDzien(core::TDateTime d) { return core::FormatDateTime("dd-mm-yyyy", d); }

nms::Podmiot tytOsoba(const mng::PodmiotID& id) { return nms::load(id, false); }

}  // namespace

TytEditor::M_Reader::M_Reader() = default;
TytEditor::M_Reader::~M_Reader() = default;

swm::DocReader& TytEditor::M_Reader::get(mng::SysID system)
{
    auto it = readers_.find(system.getID());
    if (it == readers_.end()) it = readers_.emplace(system.getID(), std::make_unique<swm::DocReader>(system)).first;
    return *it->second;
}

TytEditor& TytEditor::instance()
{
    static TytEditor e;
    return e;
}

kyutils::TMyIni& TytEditor::getIni()
{
    static kyutils::TMyIni ini;
    return ini;
}

TytEditor::TytEditor()
{
    ptr::MacroTable makra;
    for (const tyt::Makro& m : tyt::makraTytulu())
        makra[m.nazwa] = ptr::TMethodItem{m.funkcja, m.opis};
    edit::EditorKonfig k;
    k.setMacros(makra);
    k.setSection("TYT EDITOR");
    k.setWzorzecDomyslny(kWzorzecTytulu);
    k.setNazwaDokumentu("Tytuł wykonawczy");
    setKonfig(k);
}

TytEditor::~TytEditor() = default;

mng::EntityID TytEditor::konto() const
{
    return mng::EntityID(tytul_.getId().getIdSystemu(), tytul_.getId().getIdKontaW());
}

void TytEditor::setTytul(const Tytul& tytul)
{
    tytul_ = tytul;
    swm::Wymiar w;
    w.open(konto());
    const swm::Adres a = w.readAdres();
    w.close();
    adres_ = a;
}

// The office settings are read at every call: another file may be in force by now.
std::string TytEditor::getNipWierz() { return kyutils::TMyIni().readString("URZĄD", "NIP", ""); }
std::string TytEditor::getAktNot1() { return kyutils::TMyIni().readString("URZĄD", "Akt notarialny1", ""); }
std::string TytEditor::getAktNot2() { return kyutils::TMyIni().readString("URZĄD", "Akt notarialny2", ""); }
std::string TytEditor::getBank() { return kyutils::TMyIni().readString("URZĄD", "Bank", ""); }
std::string TytEditor::getKonto() { return kyutils::TMyIni().readString("URZĄD", "Konto", ""); }

std::string TytEditor::getOrgan()
{
    const std::string us = tytOsoba(tytul_.getPodmiot()).getUs().text();
    return us.empty() ? kyutils::TMyIni().readString("URZĄD", "Organ egzekucyjny", "") : us;
}

std::string TytEditor::getNumer()
{
    std::string numer = core::IntToStr(tytul_.getId().getNumer());
    const bool minus = !numer.empty() && numer[0] == '-';
    if (minus) numer.erase(0, 1);
    if (numer.size() < 5) numer.insert(0, 5 - numer.size(), '0');
    return kyutils::TMyIni().readString("URZĄD", "Stopka numeru tytułu", "") + (minus ? "-" : "") + numer;
}

std::string TytEditor::getData() const { return tytDzien(tytul_.getDataWyst()); }

core::TDateTime TytEditor::getDataOds() const
{
    return tytul_.getLiczbaPozycji() == 1 ? tytul_.getItems().front().getDataOds() : 0;
}

std::string TytEditor::getX1(int n) const
{
    static const char* const rodzaje[] = {"rosMalzenstwo", "rosFizyczna", "rosNone", "rosPrawna"};
    return n >= 1 && n <= 4 && tytul_.getRodzajZob() == rodzaje[n - 1] ? "X" : " ";
}

std::string TytEditor::getX2(int n) const
{
    return n == 1 || (n == 2 && tytul_.getId().getIdSystemu().getID() == 32) ? "X" : " ";
}

std::string TytEditor::getX3(int) const { return " "; }

std::string TytEditor::getNazZob(int i) const
{
    TytulItem item;
    if (i == -1 && tytul_.getLiczbaPozycji() == 1)
        item = tytul_.getItem(0);
    else if (i >= 0)
        item = tytul_.getItem(i);
    return item.getNazwaZobow();
}

std::string TytEditor::getNazwa()
{
    const nms::Podmiot p = tytOsoba(tytul_.getPodmiot());
    if (p.getRodzaj() == 'F') {
        const nms::OsobaFiz& f = p.getOsobaFiz();
        return f.getNazwisko().text() + " " + f.getImie().text() + " " + f.getImieDrugie().text();
    }
    return p.getNazwa();
}

std::string TytEditor::getNazwaSkr()
{
    const nms::Podmiot p = tytOsoba(tytul_.getPodmiot());
    if (p.getRodzaj() == 'F') return p.getOsobaFiz().getImieOjca().text() + " " + p.getOsobaFiz().getImieMatki().text();
    if (p.getRodzaj() == 'P') return p.getOsobaPrw().getNazwaSkr().text();
    return {};
}

std::string TytEditor::getPeselRegon()
{
    const nms::Podmiot p = tytOsoba(tytul_.getPodmiot());
    if (p.getRodzaj() == 'F') return p.getOsobaFiz().getPesel().text();
    return p.getNumer();
}

std::string TytEditor::getDataUr()
{
    const nms::Podmiot p = tytOsoba(tytul_.getPodmiot());
    if (p.getRodzaj() != 'F') return {};
    const core::TDateTime d = p.getOsobaFiz().getDataUr().value();
    return static_cast<long long>(d) > 0 ? tytDzien(d) : std::string();
}

std::string TytEditor::getNip() { return tytOsoba(tytul_.getPodmiot()).getNip().text(); }
std::string TytEditor::getTelefon() { return tytOsoba(tytul_.getPodmiot()).getTelefon().text(); }
std::string TytEditor::getKraj() { return tytOsoba(tytul_.getPodmiot()).getKraj().text(); }
std::string TytEditor::getWoj() { return tytOsoba(tytul_.getPodmiot()).getWojewodztwo().text(); }
std::string TytEditor::getPowiat() { return tytOsoba(tytul_.getPodmiot()).getPowiat().text(); }
std::string TytEditor::getGmina() { return tytOsoba(tytul_.getPodmiot()).getGmina().text(); }
std::string TytEditor::getMiasto() { return tytOsoba(tytul_.getPodmiot()).getMiasto().text(); }
std::string TytEditor::getUlica() { return tytOsoba(tytul_.getPodmiot()).getUlica().text(); }
std::string TytEditor::getDom() { return tytOsoba(tytul_.getPodmiot()).getDom().text(); }
std::string TytEditor::getLokal() { return tytOsoba(tytul_.getPodmiot()).getLokal().text(); }
std::string TytEditor::getKod() { return tytOsoba(tytul_.getPodmiot()).getKod().text(); }
std::string TytEditor::getPoczta() { return tytOsoba(tytul_.getPodmiot()).getPoczta().text(); }

std::string TytEditor::getNazwaWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getNazwa(); }
std::string TytEditor::getNipWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getNip().text(); }
std::string TytEditor::getKrajWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getKraj().text(); }
std::string TytEditor::getWojWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getWojewodztwo().text(); }
std::string TytEditor::getPowiatWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getPowiat().text(); }
std::string TytEditor::getGminaWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getGmina().text(); }
std::string TytEditor::getMiastoWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getMiasto().text(); }
std::string TytEditor::getUlicaWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getUlica().text(); }
std::string TytEditor::getDomWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getDom().text(); }
std::string TytEditor::getLokalWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getLokal().text(); }
std::string TytEditor::getKodWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getKod().text(); }
std::string TytEditor::getPocztaWsp(int i) { return tytOsoba(tytul_.getWspolnik(i)).getPoczta().text(); }

std::string TytEditor::getNRB()
{
    const mng::VirtAccountNum nrb = mng::VirtAccountNum::loadFor(konto());
    return nrb.isDefined() ? core::Trim(nrb.formatNRB(" ")) : std::string();
}

std::string TytEditor::getCechaSpec()
{
    // A fresh query each time: a kept one would stay on the connection it was made on.
    mng::QueryDB q("SELECT UWAGI FROM VK_KONTA_W WHERE ID_SYSTEMU=:ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W", nullptr);
    q.paramByName("ID_SYSTEMU").SetAsInteger(tytul_.getId().getIdSystemu().getID());
    q.paramByName("ID_KONTA_W").SetAsInteger(tytul_.getId().getIdKontaW());
    q.open();
    const std::string uwagi = q.isEof() ? std::string() : q.fieldByName("UWAGI").AsString();
    q.close();
    return uwagi;
}

std::string TytEditor::getNumerSpr()
{
    if (tytul_.getItems().empty()) return {};
    return readers_.get(tytul_.getId().getIdSystemu())
        .read(konto(), swm::DocId(tytul_.getItems().front().getIdDok()))
        .getNumerSprawy();
}

std::string TytEditor::getSygnaturaDok(const std::string& etykieta)
{
    std::map<int, std::string> linie;
    for (const TytulItem& i : tytul_.getItems()) {
        if (linie.count(i.getIdDok())) continue;
        const swm::DocDescp d =
            readers_.get(tytul_.getId().getIdSystemu()).read(konto(), swm::DocId(i.getIdDok()));
        std::string s = core::Trim(etykieta).empty() ? d.getRodzaj() : etykieta;
        s += " z dnia ";
        s += static_cast<long long>(d.getData()) != 0 ? tytDzien(d.getData()) : std::string(10, ' ');
        s += " numer " + d.getNumer();
        linie[i.getIdDok()] = s;
    }
    std::string wynik;
    for (const auto& [id, s] : linie) wynik += (wynik.empty() ? "" : "\n\r") + s;
    return wynik;
}
