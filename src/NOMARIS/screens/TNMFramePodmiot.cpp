/*
 * Shows one entity's data in plain edit boxes, with no datasets and nothing written back. Each
 * constructor binds its boxes and loads its form, after which showPodmiot() can be called again
 * and again, overwriting the boxes each time. The natural and legal person frames read from the
 * part of Podmiot made for their kind, while the other two use getters that Podmiot has itself. In
 * all four, whatever may fail for the entity as a whole is fetched before the first box changes.
 */
#include "NOMARIS/screens/TNMFramePodmiot.h"

#include "NOMARIS/Podmiot.h"
#include "core/DateTimeFormat.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TNMFramePodmiotFiz);
VELMORA_FORM(TNMFramePodmiotPrw);
VELMORA_FORM(TNMFramePodmiotMlz);
VELMORA_FORM(TNMFramePodmiotGlw);

namespace nms {

namespace {
// For database strings; values that are already std::string are set on the box directly.
void show(ui::Edit* e, const mng::dbString& v) { e->SetCaption(v.text()); }
}  // namespace

TNMFramePodmiotFiz::TNMFramePodmiotFiz(ui::Component* owner) : TNMFramePodmiotBase(owner) {
    ui::FormBinder b;
    b.member(edNazwisko, "edNazwisko")
        .member(edImie, "edImie")
        .member(edDrugieIm, "edDrugieIm")
        .member(edImieOjca, "edImieOjca")
        .member(edImieMatki, "edImieMatki")
        .member(edNIP, "edNIP")
        .member(edPESEL, "edPESEL")
        .member(edREGON, "edREGON")
        .member(edTypDok, "edTypDok")
        .member(edNumerDok, "edNumerDok")
        .member(edDataUr, "edDataUr")
        .member(edMiejsceUr, "edMiejsceUr");
    // Fills the bound pointers, so it must come after the member() calls and before any
    // showPodmiot().
    ui::LoadForm(*this, velmora_forms::TNMFramePodmiotFiz, b);
}

void TNMFramePodmiotFiz::showPodmiot(const Podmiot& p) {
    const OsobaFiz& o = p.getOsobaFiz();  // another kind raises before anything is shown
    show(edNazwisko, o.getNazwisko());
    show(edImie, o.getImie());
    show(edDrugieIm, o.getImieDrugie());
    show(edImieOjca, o.getImieOjca());
    show(edImieMatki, o.getImieMatki());
    show(edNIP, o.getNip());
    show(edPESEL, o.getPesel());
    show(edREGON, o.getRegon());
    // The document type is held as a code and is turned into its text for display.
    edTypDok->SetCaption(Defines::typDokumText(o.getTypDok()));
    show(edNumerDok, o.getNrDowodu());
    // A null date leaves the box empty; value() is read only after that test.
    edDataUr->SetCaption(o.getDataUr().isNull() ? std::string() : core::DateToStr(o.getDataUr().value()));
    show(edMiejsceUr, o.getMiejsceUr());
}

TNMFramePodmiotPrw::TNMFramePodmiotPrw(ui::Component* owner) : TNMFramePodmiotBase(owner) {
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(edSkrot, "edSkrot")
        .member(edNIP, "edNIP")
        .member(edREGON, "edREGON")
        .member(edNumerKRS, "edNumerKRS")
        .member(edPKD, "edPKD")
        .member(edTelefon, "edTelefon")
        .member(edEMail, "edEMail");
    ui::LoadForm(*this, velmora_forms::TNMFramePodmiotPrw, b);
}

// The legal person's part is taken before any box is touched, the same order as for the natural
// person.
void TNMFramePodmiotPrw::showPodmiot(const Podmiot& p) {
    const OsobaPrw& o = p.getOsobaPrw();
    show(edNazwa, o.getNazwaPln());
    show(edSkrot, o.getNazwaSkr());
    show(edNIP, o.getNip());
    show(edREGON, o.getRegon());
    show(edNumerKRS, o.getKrs());
    show(edPKD, o.getPkd());
    show(edTelefon, o.getTelefon());
    show(edEMail, o.getEmail());
}

TNMFramePodmiotMlz::TNMFramePodmiotMlz(ui::Component* owner) : TNMFramePodmiotBase(owner) {
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa").member(edTelefon, "edTelefon").member(edEMail, "edEMail");
    ui::LoadForm(*this, velmora_forms::TNMFramePodmiotMlz, b);
}

void TNMFramePodmiotMlz::showPodmiot(const Podmiot& p) {
    const std::string nazwa = p.getNazwa();
    // Everything is read into locals first: should a getter raise, the boxes still show the
    // previous entity whole and not a mix of two.
    const mng::dbString telefon = p.getTelefon(), email = p.getEmail();
    edNazwa->SetCaption(nazwa);
    show(edTelefon, telefon);
    show(edEMail, email);
}

TNMFramePodmiotGlw::TNMFramePodmiotGlw(ui::Component* owner) : TNMFramePodmiotBase(owner) {
    ui::FormBinder b;
    b.member(edNazwa, "edNazwa")
        .member(edNIP, "edNIP")
        .member(edREGON, "edREGON")
        .member(edTelefon, "edTelefon")
        .member(edEMail, "edEMail");
    ui::LoadForm(*this, velmora_forms::TNMFramePodmiotGlw, b);
}

// Serves kind 'N', which has no edit frame, so it keeps to data asked of Podmiot itself and never
// of one kind's part. The values are again collected before the first box is written.
void TNMFramePodmiotGlw::showPodmiot(const Podmiot& p) {
    const std::string nazwa = p.getNazwa();
    const mng::dbString nip = p.getNip(), regon = p.getRegon(), telefon = p.getTelefon(), email = p.getEmail();
    edNazwa->SetCaption(nazwa);
    show(edNIP, nip);
    show(edREGON, regon);
    show(edTelefon, telefon);
    show(edEMail, email);
}

}  // namespace nms
