#include "velmora/ledger/KsiegujUslugiProgramu.h"

#include "Obligon/DATA4KSG/SumatorKosztow.h"
#include "Obligon/EDIT/PostORozUslugi.h"
#include "kalk/GUI/KalkOdsetekGUI.h"
#include "components/NumEdit.h"
#include "ui/CheckBox.h"
#include "ui/DateTimePicker.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ODPUMNAL/OdpUmNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/T_FRozKsgWpl1.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/T_RozNal2FRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/WIZARD/T_WizardWplForm.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzFRM.h"
#include "Obligon/TYTULY/MAKERS/TytMakers.h"
#include "Obligon/TYTULY/Tytul.h"
#include "core/DateTime.h"
#include "rdk/KSGRDK/KsgRDK.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOds.h"
#include "obgui/KSIEG/KSGODS/T_FKsgOdsR.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsg.h"
#include "obgui/KSIEG/ROZKSG/T_FRozKsgZob.h"
#include "obgui/KSIEG/TFKsieguj.h"
#include "obgui/KWITY/GUI/KwitKsiegowania.h"
#include "konta/TKsiegowanie.h"
#include "obgui/UPOM/T_FEdUpom.h"
#include "obgui/KWITY/GUI/PokwUslugi.h"
#include "obgui/UPOM/UpomUslugi.h"
#include "konta/TLstKsg.h"
#include "manager/Manager.h"
#include "payments/PrzelewyMng.h"
#include "swm/Ksiegowanie.h"
#include "swm/Wymiar.h"
#include "utils/kyutils/TMyIni.h"

namespace obgui {

KsiegujUslugiProgramu::KsiegujUslugiProgramu() = default;
KsiegujUslugiProgramu::~KsiegujUslugiProgramu() = default;

int KsiegujUslugiProgramu::rozksieguj(const konta::TKsiegowanie& ksg, char metoda, konta::TKonto& konto,
                                      kalk::KalkOdsetekKsg& odsetki)
{
    ksiegowy::RozKsgW selektor(konto, odsetki);
    return selektor.rozksieguj(ksg, metoda);
}

kwity::KwitKsiegowania& KsiegujUslugiProgramu::kwity()
{
    // The receipt window is made at the first receipt and serves every later one.
    if (!kwity_)
        kwity_ = std::make_unique<kwity::KwitKsiegowania>();
    return *kwity_;
}

int KsiegujUslugiProgramu::ksiegujOdsetki(const KsgOdsDane& d, data::DataSet& ds)
{
    T_FKsgOds okno;
    okno.setStatus(d.status);
    okno.setDataKsg(d.dataKsg);
    okno.setDataWyk(d.dataWyk);
    okno.setDataOd(d.odsetkiOd);
    okno.setNalKwota(d.naleznosc);
    okno.setForma(d.forma);
    okno.setKontrKsg(d.kontrKsg);
    okno.setIdKW(d.konto);
    okno.setSprawdzenie(d.sprawdz);
    okno.edNalKoszty->SetCurValue(d.nalKoszty);
    okno.edNalOds->SetCurValue(d.nalOdsetki);
    okno.edKwotaOds->SetCurValue(d.kwotaOdsetek);
    okno.edKwotaK->SetCurValue(d.kosztyDoKsiegowania);
    // From the arrears view the window opens with the due, its interest and the costs.
    if (d.zZaleglosci)
        okno.setKwotaWplaty(d.kwotaWplaty);
    return okno.execute(ds);
}

int KsiegujUslugiProgramu::drukujKwit(const KwitDane& d, data::DataSet& ds) { return kwity().drukujKwit(d, ds); }

void KsiegujUslugiProgramu::drukujOstatnieKwity() { kwity().drukujOstatni(); }

konta::KsgRDK& KsiegujUslugiProgramu::rdk()
{
    // Made at the first posting: its statement needs the program's connection.
    if (!rdk_)
        rdk_ = std::make_unique<konta::KsgRDK>();
    return *rdk_;
}

void KsiegujUslugiProgramu::rdkDodaj(int rok, int idSystemu, int idKsg)
{
    konta::TKsiegowanie k;
    k.SetRok(rok);
    k.setIdKW(konta::TIdKW(idSystemu, 0));
    k.setIdKsg(idKsg);
    konta::TLstKsg lista;
    lista.push_back(k);
    rdk().add(lista);
}

void KsiegujUslugiProgramu::rdkWyslij() { rdk().send(); }

void KsiegujUslugiProgramu::rdkWyczysc()
{
    if (rdk_)
        rdk_->clear();
}

void KsiegujUslugiProgramu::aktualizujWymiar(int idSystemu, const WymiarKsg& w)
{
    swm::Ksiegowanie k;
    k.setKontoID(w.konto.toEntityId());
    k.setIdKontaK(w.idKontaK);
    k.setIdZobow(w.idZobow);
    k.setRok(w.rok);
    k.setTyp(w.typ);
    k.setBiezace(w.biezace);
    k.setIdRaty(w.idRaty);
    k.setKontrKsg(w.kontrKsg);
    k.setOpis(w.notes);
    swm::Wymiar wymiar;
    wymiar.update(mng::SysID(idSystemu), k);
}

void KsiegujUslugiProgramu::sprawdzUpomnienia(const konta::TIdKW& konto)
{
    ksiegowy::nowaKontrola()->execute(konto);
}

void KsiegujUslugiProgramu::edytujUpomnienie(TDM_INTF& dm)
{
    T_FEdUpom edycja(dm);
    edycja.ShowModal();
}

void KsiegujUslugiProgramu::kalkulator(core::Currency kwota, core::TDateTime od, core::TDateTime do_)
{
    kalk::KalkOdsetekGUI gui;
    kyutils::TMyIni ini;
    gui.setZaokraglenie(ini.readInteger("ZAOKRĄGLENIA", "Odsetki", 1));
    gui.pokazPelny(kwota, od, do_, true, false);
}

int KsiegujUslugiProgramu::wizardWplat(const konta::TKsiegowanie& ksg, const std::string& formaNazwa)
{
    ksiegowy::T_WizardWplForm okno;
    okno.setForma(formaNazwa);
    okno.setKsg(ksg);
    return okno.ShowModal();
}

int KsiegujUslugiProgramu::rozksiegujNaRaty(const konta::TKsiegowanie& ksg)
{
    // The method-1 window without a selector; its "Spłata listy" opens a wizard of its own.
    ksiegowy::T_RozNalFRM okno;
    okno.setKsg(ksg);
    return okno.ShowModal();
}

int KsiegujUslugiProgramu::odpisUmorzenie(const konta::TKsiegowanie& ksg)
{
    ksiegowy::OdpUmNalCtrl ctrl;
    ctrl.setKsg(ksg);
    return ctrl.execute();
}

int KsiegujUslugiProgramu::odroczenie(const konta::TKsiegowanie& ksg)
{
    ksiegowy::UOdrNalCtrl ctrl;
    ctrl.setKsg(ksg);
    return ctrl.run();
}

void KsiegujUslugiProgramu::przelewy(const konta::TKsiegowanie& ksg)
{
    // The slips are transfer orders of the transfers system.
    if (!::przelewy::PrzelewyMng::dostepny())
        return;
    ksiegowy::T_MakePrzFRM okno;
    okno.setKsg(ksg);
    okno.ShowModal();
}

void KsiegujUslugiProgramu::nowyTytul(const konta::TIdKW& konto, int rok)
{
    const std::string sposob = kyutils::TMyIni().readString("TYT EDITOR", "Sposób tworzenia tytułu", "TytMaker");
    Tytul tytul;
    tytul.setId(TytulID(mng::SysID(konto.getId1()), konto.getId2(), rok, core::Date()));
    TytulMakerFactory::instance().get(sposob)->make(tytul);
}

namespace {

// A re-booking window as the posting window runs it.
template <class Okno>
class OknoPrzeksiegowaniaProgramu : public OknoPrzeksiegowania {
public:
    explicit OknoPrzeksiegowaniaProgramu(TDM_INTF& dm) : okno(dm) {}
    int pokaz() override { return okno.ShowModal(); }
    void wTransakcji(mng::TransactionDB& transakcja) override { okno.wTransakcji(transakcja); }
    void poZapisie() override { okno.poZapisie(); }
    void odrzuc() override { okno.odrzuc(); }
    Okno okno;
};

}  // namespace

std::unique_ptr<OknoPrzeksiegowania> KsiegujUslugiProgramu::przeksiegowanie(const PrzeksiegowanieDane& d,
                                                                             TDM_INTF& dm)
{
    auto o = std::make_unique<OknoPrzeksiegowaniaProgramu<T_FRozKsg>>(dm);
    T_FRozKsg& okno = o->okno;
    okno.dtpDataKsg->SetDate(d.dataKsg);
    okno.setPoKoncie(1);
    okno.edNadpl->SetCurValue(d.nadplata);
    okno.cbLZP->SetChecked(d.laczne);
    // The payment moves to the other side: from the current postings to the balance or back.
    okno.setDotyczy(d.saldo);
    return o;
}

std::unique_ptr<OknoPrzeksiegowania> KsiegujUslugiProgramu::rozksiegujZobowiazania(const RozKsgZobDane& d,
                                                                                    TDM_INTF& dm)
{
    auto o = std::make_unique<OknoPrzeksiegowaniaProgramu<T_FRozKsgZob>>(dm);
    T_FRozKsgZob& okno = o->okno;
    okno.setPoKoncie(1);
    okno.setKontaK(0, 0, 0);
    okno.dtpDataKsg->SetDate(d.data);
    okno.setDotyczy(d.biezace);
    okno.setKontaK(d.kontoK14, d.kontoK15, d.kontoK16);
    okno.setKonto(d.konto);
    return o;
}

void instalujKsiegowanie()
{
    TFKsieguj::zainstaluj();
    ksiegowy::instalujWizard();
    ksiegowy::instalujRozNal();
    ksiegowy::instalujRozNal2();
    ksiegowy::instalujRozKsgWpl1();
    instalujKsgOdsR();
    konta::instalujKontroleUpomnien();
    edit::instalujPostanowienie();
    kwity::instalujPokwitowania();
    // The settlement windows split payments with the costs the posting window computed.
    ksiegowy::kosztyUpomnien() = [] { return Data4Ksg::SumatorKosztow::instance().getKoszty(); };
    ustawKsiegujUslugi(std::make_shared<KsiegujUslugiProgramu>());
}

void dokonczPrzekazaniaDoRejestru()
{
    try {
        konta::KsgRDK::dokonczZalegle();
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
    }
}

}  // namespace obgui
