/*
 * Turns what is typed in the frame into a Podmiot, as search criteria or as an entity completed
 * with defaults, and fills the controls back from one. ControlsToQuery picks a builder by kind
 * letter; searching asks it for an entity without defaults, makePodmiot for one with them. The
 * kind is held twice, in the radio group and in currentKind_, and while a click is handled the two
 * differ, which tells adjustToKind what it is switching from. init must run before addConditions
 * or makePodmiot, since it creates builder_.
 */
#include "NOMARIS/screens/TNMQueryEd.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/QueriesMan.h"
#include "core/Text.h"
#include "manager/db/Query.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"

VELMORA_FORM(TNMQueryEd);

namespace nms {

std::string capitalised(const std::string& text) {
    std::string t = core::Trim(text);
    if (t.empty()) return t;
    std::size_t pos = 0;
    // Works on a whole UTF-8 character, not a byte: in "łódź" the first letter takes two bytes, so
    // pos becomes 2 and the result is "Ł" plus the rest. Later letters keep their case.
    const char32_t first = core::utf8Next(t, pos);
    std::string out;
    core::utf8Append(out, core::upperChar(first));
    return out + t.substr(pos);
}

namespace {


// Sets only filled values: an empty criterion stays null and adds no condition.
template <class O, class C, class V>
void put(O& o, void (C::*setter)(const V&), const std::string& value) {
    // C is deduced apart from O, so a setter declared in a base class, such as Osoba::setNip, can
    // be applied to an OsobaFiz.
    if (!value.empty()) (o.*setter)(value);
}

}  // namespace

// --- builders ------------------------------------------------------------------------------

Adres ControlsToQuery::BuilderBase::makeAdres(bool useDefaults) const {
    Adres a;
    const ParamsNM params = connection_->getParams();
    // The defaults go in first. As put skips empty values, whatever they set stays wherever the
    // matching control is blank.
    if (useDefaults) params.fillDefAddress(a);
    // Town, postal code and post office each fall back on their own default when blank; the street
    // fields below have no such fallback here. With useDefaults false a blank simply stays blank.
    auto part = [&](ui::Edit* e, std::string (ParamsNM::*def)(bool) const) {
        std::string v = core::Trim(e->Caption());
        if (v.empty() && useDefaults) v = (params.*def)(true);
        return capitalised(v);
    };
    const std::string miasto = part(frame_->edMiejsc, &ParamsNM::getDefMiejscowosc);
    const std::string kod = part(frame_->edKodP, &ParamsNM::getDefKodPocztowy);
    const std::string poczta = part(frame_->edPoczta, &ParamsNM::getDefPoczta);
    put(a, &Adres::setMiasto, miasto);
    put(a, &Adres::setKod, kod);
    put(a, &Adres::setPoczta, poczta);
    put(a, &Adres::setTypUlicy, capitalised(frame_->edTypUl->Caption()));
    put(a, &Adres::setUlica, capitalised(frame_->edUlica->Caption()));
    put(a, &Adres::setDom, capitalised(frame_->edDom->Caption()));
    put(a, &Adres::setLokal, capitalised(frame_->edLokal->Caption()));
    return a;
}

void ControlsToQuery::BuilderBase::addConditions(mng::Query& query, int sortKind) {
    // Built without defaults, so a default town never narrows a search in which the operator left
    // the town empty.
    QueriesMan::addPodmiotConditions(query, makePodmiot(false, OsobaID()), true, sortKind);
}

class ControlsToQuery::BuilderFiz : public BuilderBase {
public:
    using BuilderBase::BuilderBase;
    Podmiot makePodmiot(bool useDefaults, const OsobaID& id) override {
        auto* o = new OsobaFiz();
        o->setId(id);
        std::string nazwisko = capitalised(frame_->edNazw->Caption());
        std::string imie = capitalised(frame_->edImie->Caption());
        // Applies when a person is built while the radio group shows another kind, where the
        // first-name box is hidden. "Kowalski Jan" gives Jan and Kowalski; "Nowak Anna Maria"
        // gives Maria and "Nowak Anna". A single word stays the surname.
        if (imie.empty() && frame_->getKind() != 'F') {
            // A full name typed under another kind: the last word is the first name.
            const std::size_t sp = nazwisko.find_last_of(' ');
            if (sp != std::string::npos) {
                imie = capitalised(nazwisko.substr(sp + 1));
                nazwisko = core::Trim(nazwisko.substr(0, sp));
            }
        }
        put(*o, &OsobaFiz::setNazwisko, nazwisko);
        put(*o, &OsobaFiz::setImie, imie);
        put(*o, &Osoba::setNip, core::Trim(frame_->edNip->Caption()));
        put(*o, &Osoba::setRegon, core::Trim(frame_->edRegon->Caption()));
        put(*o, &Osoba::setPkd, core::Trim(frame_->edPKD->Caption()));
        put(*o, &OsobaFiz::setPesel, core::Trim(frame_->edPesel->Caption()));
        return Podmiot(o, makeAdres(useDefaults));
    }
};

class ControlsToQuery::BuilderPrw : public BuilderBase {
public:
    using BuilderBase::BuilderBase;
    Podmiot makePodmiot(bool useDefaults, const OsobaID& id) override {
        auto* o = new OsobaPrw();
        o->setId(id);
        put(*o, &OsobaPrw::setNazwaPln, capitalised(frame_->edNazw->Caption()));
        // For this kind edImie holds the short name; adjustToKind relabels the box accordingly.
        put(*o, &OsobaPrw::setNazwaSkr, capitalised(frame_->edImie->Caption()));
        put(*o, &Osoba::setNip, core::Trim(frame_->edNip->Caption()));
        put(*o, &Osoba::setRegon, core::Trim(frame_->edRegon->Caption()));
        put(*o, &Osoba::setPkd, core::Trim(frame_->edPKD->Caption()));
        return Podmiot(o, makeAdres(useDefaults));
    }
};

// Reads only the name and the address. Anything left in the NIP, REGON or PKD boxes is ignored for
// this kind.
class ControlsToQuery::BuilderMlz : public BuilderBase {
public:
    using BuilderBase::BuilderBase;
    Podmiot makePodmiot(bool useDefaults, const OsobaID& id) override {
        auto* o = new OsobaMlz();
        o->setId(id);
        put(*o, &OsobaMlz::setNazwa, capitalised(frame_->edNazw->Caption()));
        return Podmiot(o, makeAdres(useDefaults));
    }
};

class ControlsToQuery::BuilderGlw : public BuilderBase {
public:
    using BuilderBase::BuilderBase;
    Podmiot makePodmiot(bool useDefaults, const OsobaID& id) override {
        auto* o = new OsobaGlw();
        o->setId(id);
        o->setNazwa(capitalised(frame_->edNazw->Caption()));
        put(*o, &Osoba::setNip, core::Trim(frame_->edNip->Caption()));
        put(*o, &Osoba::setRegon, core::Trim(frame_->edRegon->Caption()));
        put(*o, &Osoba::setPkd, core::Trim(frame_->edPKD->Caption()));
        // The kind is taken from the radio group, not from the letter given to create. On the
        // search path the two agree, and it is 'N'.
        o->setRodzaj(frame_->getKind());
        return Podmiot(o, makeAdres(useDefaults));
    }
};

// A new builder is made for each request and reads the controls at that moment, so nothing is
// cached between searches. Letters other than F, P and M get the general builder.
std::unique_ptr<ControlsToQuery::BuilderBase> ControlsToQuery::create(char kind) {
    switch (kind) {
        case 'F': return std::make_unique<BuilderFiz>(connection_, frame_);
        case 'P': return std::make_unique<BuilderPrw>(connection_, frame_);
        case 'M': return std::make_unique<BuilderMlz>(connection_, frame_);
        default: return std::make_unique<BuilderGlw>(connection_, frame_);
    }
}

// A search follows the kind shown in the frame, whereas makePodmiot follows the kind its caller
// asks for.
void ControlsToQuery::addConditions(mng::Query& query, int sortKind) {
    create(frame_->getKind())->addConditions(query, sortKind);
}

Podmiot ControlsToQuery::makePodmiot(char kind, const OsobaID& id) { return create(kind)->makePodmiot(true, id); }

// --- frame ---------------------------------------------------------------------------------

TNMQueryEd::TNMQueryEd(ui::Component* owner) : ui::Frame(owner) {
    ui::FormBinder b;
    b.member(rgRodzajOsb, "rgRodzajOsb")
        .member(cbSort, "cbSort")
        .member(laNazw, "laNazw")
        .member(laImie, "laImie")
        .member(laPesel, "laPesel")
        .member(laRegon, "laRegon")
        .member(edNazw, "edNazw")
        .member(edImie, "edImie")
        .member(edPesel, "edPesel")
        .member(edRegon, "edRegon")
        .member(edNip, "edNip")
        .member(edPKD, "edPKD")
        .member(edMiejsc, "edMiejsc")
        .member(edKodP, "edKodP")
        .member(edPoczta, "edPoczta")
        .member(edTypUl, "edTypUl")
        .member(edUlica, "edUlica")
        .member(edDom, "edDom")
        .member(edLokal, "edLokal")
        .member(bbSeek, "bbSeek")
        .handler("rgRodzajOsbClick", this, &TNMQueryEd::rgRodzajOsbClick)
        .handler("on_key_press", this, &TNMQueryEd::on_key_press)
        .handler("bbSeekClick", this, &TNMQueryEd::bbSeekClick);
    ui::LoadForm(*this, velmora_forms::TNMQueryEd, b);
    // Wraps cbSort, which is null until the form is loaded, so it has to come after LoadForm.
    sortCombo_ = std::make_unique<SlwRodzajeSort::Combo>(cbSort, false);
}

TNMQueryEd::~TNMQueryEd() { release(); }

// A repeated call does nothing until release has run. The flag is raised last, so if a step
// throws, everything is released, the exception goes on and init can be called again.
void TNMQueryEd::init(ConnectionNM* connection) {
    if (initialised_) return;
    try {
        connection_ = connection;
        builder_ = std::make_unique<ControlsToQuery>(this, connection);
        adjustToKind('N');
        initialised_ = true;
    } catch (...) {
        release();
        throw;
    }
}

// Also drops the events object, deleting it if owned, so setEvents is needed again before a later
// init is of use for seeking. The pointer and flag are reset, which makes a second call, such as
// the destructor's, harmless.
void TNMQueryEd::release() {
    if (ownsEvents_) delete events_;
    events_ = nullptr;
    ownsEvents_ = false;
    builder_.reset();
    initialised_ = false;
}

void TNMQueryEd::setEvents(Events* events, bool owns) {
    // Passing the current object again must not delete it; in that case only the ownership flag
    // changes.
    if (ownsEvents_ && events_ != events) delete events_;
    events_ = events;
    ownsEvents_ = owns;
}

char TNMQueryEd::getKind() const {
    // Must match the order used in selectKindItem: 0 F, 1 P, 2 M. Any other index reads as 'N'.
    switch (rgRodzajOsb->ItemIndex()) {
        case 0: return 'F';
        case 1: return 'P';
        case 2: return 'M';
        default: return 'N';
    }
}

// An enabled group means the operator may choose, reported as 'N'; a locked group allows just the
// kind it shows.
char TNMQueryEd::getAllowedKind() const { return rgRodzajOsb->Enabled() ? 'N' : getKind(); }

// Moves the radio group without rgRodzajOsbClick reacting. It leaves clickDetached_ false on
// return, so callers that still need it raise it again.
void TNMQueryEd::selectKindItem(char kind) {
    clickDetached_ = true;
    rgRodzajOsb->SetItemIndex(kind == 'F' ? 0 : kind == 'P' ? 1 : kind == 'M' ? 2 : 3);
    clickDetached_ = false;
}

int TNMQueryEd::sortKind() const { return sortCombo_->getSelected(); }

void TNMQueryEd::adjustToKind(char kind) {
    const char previous = currentKind_;
    const bool fp = kind == 'F' || kind == 'P';
    switch (kind) {
        case 'F':
            laNazw->SetCaption("Nazwisko");
            laImie->SetCaption("Imię");
            edNazw->Clear();
            break;
        case 'P':
            laNazw->SetCaption("Pełna nazwa");
            laImie->SetCaption("Nazwa skrócona");
            edNazw->Clear();
            break;
        case 'M':
            laNazw->SetCaption("Nazwa");
            edNazw->Clear();
            edRegon->Clear();
            break;
        default:
            laNazw->SetCaption("Nazwa");
            // Going from a person to the general kind hides the first name, so it is joined to the
            // surname: "Kowalski" and "Jan" become "Kowalski Jan". Unlike the other cases, this
            // one keeps the typed name.
            if (previous == 'F' && !edImie->Caption().empty())
                edNazw->SetCaption(core::Trim(edNazw->Caption()) + " " + edImie->Caption());
            break;
    }
    laImie->SetVisible(fp);
    edImie->SetVisible(fp);
    laPesel->SetVisible(kind == 'F');
    edPesel->SetVisible(kind == 'F');
    laRegon->SetVisible(kind != 'M');
    edRegon->SetVisible(kind != 'M');
    // Has to follow the join above, which reads edImie. Clearing also keeps a first name, short
    // name or PESEL of the previous kind from lingering in a hidden box.
    edImie->Clear();
    edPesel->Clear();
}

// 'N' unlocks the group and leaves the current kind and typed text as they are. Another letter
// switches to that kind, if it is not already current, and locks the group.
void TNMQueryEd::setKind(char kind, int sort) {
    clickDetached_ = true;
    if (kind == 'N') {
        rgRodzajOsb->SetEnabled(true);
    } else {
        if (kind != currentKind_) {
            currentKind_ = kind;
            selectKindItem(kind);
            clickDetached_ = true;
            // adjustToKind reads the previous kind from currentKind_: keep it as the new one
            // so that switching from F here never joins the names.
            adjustToKind(kind);
        }
        rgRodzajOsb->SetEnabled(false);
    }
    // If no entry matches the requested sort, the combo is left with nothing selected.
    if (!sortCombo_->select(Defines::RodzajSort(sort))) cbSort->SetItemIndex(-1);
    clickDetached_ = false;
}

void TNMQueryEd::setCriteria(const Podmiot& p, char kind, int sort) {
    clickDetached_ = true;
    bool enable = true;
    if (kind == 'N') {
        currentKind_ = p.getRodzaj();
    } else {
        const char own = p.getRodzaj();
        // The entity's own kind wins over the requested one unless it is 'N': an 'F' entity with
        // 'P' requested shows as F, an 'N' entity as P. The group is locked either way.
        currentKind_ = own != 'N' ? own : kind;
        enable = false;
    }
    if (currentKind_ != 'F' && currentKind_ != 'P' && currentKind_ != 'M') currentKind_ = 'N';
    selectKindItem(currentKind_);
    clickDetached_ = true;
    // Runs before the captions are set because it clears several boxes. currentKind_ already holds
    // the new kind, so no names are joined.
    adjustToKind(currentKind_);
    rgRodzajOsb->SetEnabled(enable);
    const Osoba& o = p.getOsoba();
    // The entity's class, not currentKind_, decides which boxes are filled; other classes supply
    // just the general name.
    if (auto* f = dynamic_cast<const OsobaFiz*>(&o)) {
        edNazw->SetCaption(f->getNazwisko().text());
        edImie->SetCaption(f->getImie().text());
        edPesel->SetCaption(f->getPesel().text());
    } else if (auto* pr = dynamic_cast<const OsobaPrw*>(&o)) {
        edNazw->SetCaption(pr->getNazwaPln().text());
        edImie->SetCaption(pr->getNazwaSkr().text());
    } else {
        edNazw->SetCaption(p.getNazwa());
    }
    edRegon->SetCaption(p.getRegon().text());
    edNip->SetCaption(p.getNip().text());
    edPKD->SetCaption(p.getPkd().text());
    edMiejsc->SetCaption(p.getMiasto().text());
    edKodP->SetCaption(p.getKod().text());
    edPoczta->SetCaption(p.getPoczta().text());
    edTypUl->SetCaption(p.getTypUlicy().text());
    edUlica->SetCaption(p.getUlica().text());
    edDom->SetCaption(p.getDom().text());
    edLokal->SetCaption(p.getLokal().text());
    if (!sortCombo_->select(Defines::RodzajSort(sort))) cbSort->SetItemIndex(-1);
    clickDetached_ = false;
}

void TNMQueryEd::addConditions(mng::Query& query) {
    builder_->addConditions(query, sortKind());
    // Set after the conditions, from the same sort selection that was passed to the builder.
    query.setOrderBy(Defines::rodzajSortColumns(sortKind()));
}

Podmiot TNMQueryEd::makePodmiot(char kind, const OsobaID& id) { return builder_->makePodmiot(kind, id); }

void TNMQueryEd::SetFocus() { edNazw->SetFocus(); }

void TNMQueryEd::rgRodzajOsbClick(ui::Component*) {
    if (clickDetached_) return;
    const char k = getKind();
    if (k == currentKind_) return;
    // Called before currentKind_ is updated, because it needs the old kind to decide whether to
    // join the names.
    adjustToKind(k);
    currentKind_ = k;
    edNazw->SetFocus();
}

void TNMQueryEd::on_key_press(ui::Component* sender, char32_t& key) {
    if (key != U'\r' || sender == this) return;
    // Enter acts as the seek button. The key is zeroed so that it is not processed further as a
    // character.
    key = 0;
    bbSeek->SetFocus();
    bbSeek->Click();
}

void TNMQueryEd::bbSeekClick(ui::Component*) {
    if (events_) events_->onSeek(this);
}

}  // namespace nms
