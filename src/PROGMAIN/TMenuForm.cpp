#include "TMenuForm.h"

#include "MenuActions.h"
#include "Platform.h"
#include "Rights.h"
#include "TBaseConfig.h"
#include "TPARAMS.h"
#include "core/Process.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmError.h"
#include "manager/logExt/forms/TLogInfoDlg.h"
#include "manager/user/RemoteHelp.h"
#include "print/PrinterSetupDialog.h"
#include "printing/PrinterSetup.h"
#include "printing/text/TSetupTXT.h"
#include "rss/RSSCtrl.h"
#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Image.h"
#include "ui/Menu.h"
#include "ui/Panel.h"
#include "ui/StatusBar.h"

VELMORA_FORM(TMenuForm);

namespace {

constexpr const char* kHelpFile = "HELP\\velmora.hlp";

// The ledger's actions and the right code each needs.
struct AkcjaKsiegowosci {
    const char* nazwa;
    rights::Prawo prawo;
};
constexpr AkcjaKsiegowosci kAkcjeKsiegowosci[] = {
    {"acKsgKsieguj", rights::OBKSG},       {"acKsgUpomnienia", rights::OBUPT},  {"acKsgTytuly", rights::OBUPT},
    {"acKsgNoweKonto", rights::OBKSG},     {"acKsgEdycjaKonta", rights::OBKSG}, {"acKsgWlasciciele", rights::OBKSG},
    {"acKsgKontaKsg", rights::OBKSG},      {"acKsgHipoteki", rights::OBKSG},    {"acKsgKarta", rights::OBKSG},
    {"acKsgKontaSystemow", rights::OBKSG}, {"acKsgKalkulator", rights::OBKSG},  {"acKsgStopy", rights::OBADM},
    {"acKsgZobowiazania", rights::OBADM},  {"acKsgOkres", rights::OBADM},       {"acKsgPrzelewy", rights::PRZDO},
    {"acKsgDekretacja", rights::TLTL},     {"acKsgKontrahenci", rights::TLKHE}, {"acKsgPlanKont", rights::TLTL},
};

const AkcjaKsiegowosci* akcjaKsiegowosci(const std::string& nazwa)
{
    for (const AkcjaKsiegowosci& a : kAkcjeKsiegowosci)
        if (nazwa == a.nazwa)
            return &a;
    return nullptr;
}

}  // namespace

TMenuForm::TMenuForm(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(alAkcje, "alAkcje")
        .member(acRejestruj, "acRejestruj")
        .member(asDaneZKasy, "asDaneZKasy")
        .member(acSlownikOplaty, "acSlownikOplaty")
        .member(acWykaz, "acWykaz")
        .member(acRejRozliczenia, "acRejRozliczenia")
        .member(acWykazKontrahentow, "acWykazKontrahentow")
        .member(acStatystyki, "acStatystyki")
        .member(acKopiaBazy, "acKopiaBazy")
        .member(SDIAppMenu, "SDIAppMenu")
        .member(miDaneZKasy, "miDaneZKasy")
        .member(Ksiegowosc1, "Ksiegowosc1")
        .member(KsgKonta1, "KsgKonta1")
        .member(KsgBudzet1, "KsgBudzet1")
        .member(StatusBar, "StatusBar")
        .member(Panel1, "Panel1")
        .member(Panel2, "Panel2")
        .member(ControlBar1, "ControlBar1")
        .member(ControlBar2, "ControlBar2")
        .member(tbMain, "tbMain")
        .member(ToolBar1, "ToolBar1")
        .member(tbWczytajZKasy, "tbWczytajZKasy")
        .member(ToolButton12, "ToolButton12")
        .member(Image1, "Image1")
        .handler("FormCreate", this, &TMenuForm::FormCreate)
        .handler("FormActivate", this, &TMenuForm::FormActivate)
        .handler("acRejestrujExecute", this, &TMenuForm::acRejestrujExecute)
        .handler("asDaneZKasyExecute", this, &TMenuForm::asDaneZKasyExecute)
        .handler("acSlownikOplatyExecute", this, &TMenuForm::acSlownikOplatyExecute)
        .handler("acWykazExecute", this, &TMenuForm::acWykazExecute)
        .handler("acRejRozliczeniaExecute", this, &TMenuForm::acRejRozliczeniaExecute)
        .handler("acWykazKontrahentowExecute", this, &TMenuForm::acWykazKontrahentowExecute)
        .handler("acStatystykiExecute", this, &TMenuForm::acStatystykiExecute)
        .handler("acKopiaBazyExecute", this, &TMenuForm::acKopiaBazyExecute)
        .handler("acKsgExecute", this, &TMenuForm::acKsgExecute)
        .handler("tbWczytajZKasyClick", this, &TMenuForm::tbWczytajZKasyClick)
        .handler("Ustawieniaprogramu1Click", this, &TMenuForm::Ustawieniaprogramu1Click)
        .handler("Ustawieniadrukarki1Click", this, &TMenuForm::Ustawieniadrukarki1Click)
        .handler("UstawieniaDrukarkiTekstowej1Click", this, &TMenuForm::UstawieniaDrukarkiTekstowej1Click)
        .handler("Zmianapracujcegooperatora1Click", this, &TMenuForm::Zmianapracujcegooperatora1Click)
        .handler("Zmianahasapracujcegooperatora1Click", this, &TMenuForm::Zmianahasapracujcegooperatora1Click)
        .handler("KoniecClick", this, &TMenuForm::KoniecClick)
        .handler("ToolButton17Click", this, &TMenuForm::ToolButton17Click)
        .handler("Przegldanieopat1Click", this, &TMenuForm::Przegldanieopat1Click)
        .handler("Tworzeniewzorcwwydrukw1Click", this, &TMenuForm::Tworzeniewzorcwwydrukw1Click)
        .handler("miZestawienieWplywowClick", this, &TMenuForm::miZestawienieWplywowClick)
        .handler("miGeneratorSQRClick", this, &TMenuForm::miGeneratorSQRClick)
        .handler("Spistreci1Click", this, &TMenuForm::Spistreci1Click)
        .handler("miPomoczdalnaClick", this, &TMenuForm::miPomoczdalnaClick)
        .handler("ActivityLogClick", this, &TMenuForm::ActivityLogClick)
        .handler("OProgramieClick", this, &TMenuForm::OProgramieClick);
    ui::LoadForm(*this, velmora_forms::TMenuForm, b);
    Parametry().setErrorReporter([](const std::string& text) { mng::showWarning(text, "Uwaga"); });
}

TMenuForm::~TMenuForm()
{
    ui::Application& app = ui::Application::instance();
    app.OnHint = nullptr;
    app.OnException = nullptr;
}

void TMenuForm::FormCreate(ui::Component*)
{
    ui::Application& app = ui::Application::instance();
    app.OnHint = [this](ui::Component* s) { ShowHint(s); };
    // Errors no window caught: logged and shown; the program goes on.
    app.OnException = [](ui::Component*, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (...) {
            const mng::VKException::Info info;
            mng::Manager::getInstance().logErrorInfo(info);
            mng::showErrorDialog(info);
        }
    };
}

void TMenuForm::ShowHint(ui::Component*) { StatusBar->SetSimpleText(ui::Application::instance().Hint()); }

void TMenuForm::FormActivate(ui::Component*)
{
    checkPlatform();
    if (closing_)
        return;
    applyRights();
    baseConfig().initialize();
    Parametry().read();
    rss::RSSCtrl::getInstance().buildNewsFrame(Panel1, nullptr);
}

void TMenuForm::checkPlatform()
{
    if (closing_ || Platform::getInstance().isInitialised())
        return;
    closing_ = true;
    mng::showError("Aplikacja zostanie zamknięta", Caption());
    Close();  // the main window's end ends the program
}

void TMenuForm::applyRights()
{
    const struct {
        ui::Action* action;
        std::string_view right;
    } guarded[] = {
        {acRejestruj, rights::VMREJ},      {asDaneZKasy, rights::VMREJ},
        {acSlownikOplaty, rights::VMSLW},  {acWykaz, rights::VMZST},
        {acRejRozliczenia, rights::VMZST}, {acWykazKontrahentow, rights::VMZST},
        {acStatystyki, rights::VMZST},     {acKopiaBazy, rights::VMKOP},
    };
    for (const auto& g : guarded)
        g.action->SetVisible(rights::has(g.right));
    const bool queue = rights::has(rights::VMREJ);
    Parametry().read();
    miDaneZKasy->SetVisible(queue && Parametry().ZapisDoKolejki);
    tbWczytajZKasy->SetVisible(queue && Parametry().ZapisDoKolejki);
    ToolButton12->SetVisible(queue);

    // The ledger: an action whose function the program registered, to a holder of its right.
    bool ksiegowosc = false;
    for (const AkcjaKsiegowosci& a : kAkcjeKsiegowosci) {
        const bool widoczna = menu::find(a.nazwa) && rights::has(a.prawo);
        Find<ui::Action>(a.nazwa)->SetVisible(widoczna);
        ksiegowosc = ksiegowosc || widoczna;
    }
    for (ui::MenuItem* podmenu : {KsgKonta1, KsgBudzet1}) {
        bool cos = false;
        for (ui::MenuItem* item : podmenu->Items())
            cos = cos || (item->Visible() && (!item->GetAction() || item->GetAction()->Visible()));
        podmenu->SetVisible(cos);
    }
    Ksiegowosc1->SetVisible(ksiegowosc);
}

void TMenuForm::open(const std::string& name, std::string_view right)
{
    // A hidden action can still be reached by its shortcut: the right is checked here.
    if (!right.empty() && !rights::has(right)) {
        mng::showWarning("Operator nie posiada uprawnień do tej funkcji.", "Uwaga");
        return;
    }
    if (const menu::Handler* h = menu::find(name))
        (*h)();
    else
        mng::showInfo("Funkcja nie jest dostępna w tej wersji programu.", "Informacja");
}

void TMenuForm::open(const std::string& name, const rights::Prawo& prawo)
{
    if (!rights::has(prawo)) {
        mng::showWarning("Operator nie posiada uprawnień do tej funkcji.", "Uwaga");
        return;
    }
    open(name);
}

void TMenuForm::acKsgExecute(ui::Component* sender)
{
    if (!sender)
        return;
    if (const AkcjaKsiegowosci* a = akcjaKsiegowosci(sender->Name()))
        open(a->nazwa, a->prawo);
}

void TMenuForm::acRejestrujExecute(ui::Component*) { open("acRejestruj", rights::VMREJ); }
void TMenuForm::asDaneZKasyExecute(ui::Component*) { open("asDaneZKasy", rights::VMREJ); }
void TMenuForm::acSlownikOplatyExecute(ui::Component*) { open("acSlownikOplaty", rights::VMSLW); }
void TMenuForm::acWykazExecute(ui::Component*) { open("acWykaz", rights::VMZST); }
void TMenuForm::acRejRozliczeniaExecute(ui::Component*) { open("acRejRozliczenia", rights::VMZST); }
void TMenuForm::acWykazKontrahentowExecute(ui::Component*) { open("acWykazKontrahentow", rights::VMZST); }
void TMenuForm::acStatystykiExecute(ui::Component*) { open("acStatystyki", rights::VMZST); }
void TMenuForm::acKopiaBazyExecute(ui::Component*) { open("acKopiaBazy", rights::VMKOP); }
void TMenuForm::tbWczytajZKasyClick(ui::Component*) { open("asDaneZKasy", rights::VMREJ); }

void TMenuForm::Ustawieniaprogramu1Click(ui::Component*)
{
    open("Ustawieniaprogramu1");
    applyRights();
}

void TMenuForm::Ustawieniadrukarki1Click(ui::Component*)
{
    prn::PrinterSetupDialog dialog;
    dialog.Execute();
}

// The dot-matrix printer of the receipts and of the DOK documents: its port or print file.
void TMenuForm::UstawieniaDrukarkiTekstowej1Click(ui::Component*)
{
    prn::TSetupTXT dialog(this);
    dialog.SetCaption("Ustawienia drukarki tekstowej");
    dialog.execute(&prn::globalPrinterSetup(), false);
}

void TMenuForm::Zmianapracujcegooperatora1Click(ui::Component*) { mng::Manager::getInstance().login(); }
void TMenuForm::Zmianahasapracujcegooperatora1Click(ui::Component*) { mng::Manager::getInstance().changePassword(); }
void TMenuForm::KoniecClick(ui::Component*) { Close(); }
void TMenuForm::ToolButton17Click(ui::Component*) { ui::Application::instance().Terminate(); }
void TMenuForm::Przegldanieopat1Click(ui::Component*) { open("Przegldanieopat1"); }
void TMenuForm::Tworzeniewzorcwwydrukw1Click(ui::Component*) { open("Tworzeniewzorcwwydrukw1"); }
void TMenuForm::miZestawienieWplywowClick(ui::Component*) { open("miZestawienieWplywow"); }
void TMenuForm::miGeneratorSQRClick(ui::Component*) { open("miGeneratorSQR"); }

void TMenuForm::Spistreci1Click(ui::Component*)
{
    const std::string document = core::findHelpDocument(kHelpFile);
    if (document.empty() || !core::ShellOpen(document))
        mng::showInfo("Plik pomocy programu nie został zainstalowany.", "Informacja");
}

void TMenuForm::miPomoczdalnaClick(ui::Component*) { mng::showRemoteHelp(); }
void TMenuForm::ActivityLogClick(ui::Component*) { mng::log::showLogViewer(); }
void TMenuForm::OProgramieClick(ui::Component*) { mng::Manager::getInstance().showAbout(); }
