// The register's frames on an entity opened for editing on a real database: the address
// frame's postcode and post-office completion, copying an address, the type letter; the
// legal-person and married-couple checks; the summary frames; the frame factories.
#include <gtest/gtest.h>

#include <QApplication>

#include "ScreensDb.h"
#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/screens/TNMFrameAdres.h"
#include "NOMARIS/screens/TNMFrameFiz.h"
#include "NOMARIS/screens/TNMFrameMlz.h"
#include "NOMARIS/screens/TNMFramePodmiot.h"
#include "NOMARIS/screens/TNMFramePrw.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"

using namespace nms;

namespace {

// A frame on a shown form, bound to an entity opened for editing.
template <class F>
class Framed {
public:
    // The entity is opened for editing before the frame is bound to it, and the mode is set after
    // the binding, so that the controls are set up against live data. The form is shown last, with
    // settle letting its first events pass.
    Framed(ConnectionNM* c, const mng::PodmiotID& id) : db(c) {
        frame = new F(&form);
        form.SetClientSize(frame->Width(), frame->Height());
        frame->PlaceInto(&form, ui::Align::Client);
        frame->setConnection(c);
        db.edit(id);
        frame->setPodmiotDB(&db);
        frame->setMode(true, false);
        form.Show();
        settle();
    }
    // The database object is declared after the form and is destroyed before it. The frame is
    // detached here so that it does not hold a pointer to an object already gone while the form is
    // torn down.
    ~Framed() { frame->setPodmiotDB(nullptr); }
    // The field is read from the entity itself, which lets a test tell what was stored from what a
    // control shows.
    data::Field& field(int ds, const char* name) { return db.fieldByName(ds, name); }
    ui::Form form;
    PodmiotDB db;
    F* frame = nullptr;
};

// Address 10 has a known postcode and a null type, while entity 4 has another town, office and
// type. A copy from one to the other therefore shows in each of them.
class FramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.db.addFiz(1, "Kowalski", "Jan", "", "", 10, "Łódź");
        s.db.exec("update NM_ADRES set KOD = '90-001', POCZTA = 'Łódź', TYP_ADRESU = null where ID_ADRESU = 10");
        s.db.addPrw(4, "Zakład Łączności", "", "", 40, "Kraków");  // post office 00-950 Warszawa
    }
    ScreensDb s;
};

}  // namespace

TEST_F(FramesTest, PostcodeIsWrittenWithADashOnlyForFiveCharacters) {
    Framed<TNMFrameAdres> f(s.connection(), mng::PodmiotID(1, 10));
    // Length decides, not the kind of characters: "ab123" has five and becomes "ab-123", while
    // "12-345" and "12 345" have six and are left as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"12345", "12-345"}, {"12-345", "12-345"}, {"1234", "1234"},
        {"123456", "123456"}, {"12 345", "12 345"}, {"ab123", "ab-123"},
    };
    for (const auto& [typed, shown] : cases) {
        f.frame->dedKodP->SetFocus();
        settle();
        f.frame->dedKodP->SetCaption(typed);
        // Moving to another field triggers the formatting; setting the caption alone would leave
        // the text as it is.
        f.frame->dedDom->SetFocus();
        settle();
        EXPECT_EQ(f.frame->dedKodP->Caption(), shown) << typed;
    }
    // The value of the last case has to reach the data field with its dash, not only the control.
    EXPECT_EQ(f.field(2, "KOD").AsString(), "ab-123");
}

TEST_F(FramesTest, PostOfficeFollowsAChangedPostcodeOnly) {
    Framed<TNMFrameAdres> f(s.connection(), mng::PodmiotID(1, 10));
    auto enterOffice = [&](const std::string& postcode) {
        f.frame->dedKodP->SetFocus();
        settle();
        // An empty argument stands for passing through the postcode without touching it, not for
        // clearing it.
        if (!postcode.empty()) f.frame->dedKodP->SetCaption(postcode);
        f.frame->dedPoczta->SetFocus();
        settle();
    };
    // The typed office differs from the dictionary's Łódź for 90-001, so a lookup on an unchanged
    // postcode would overwrite it and be seen.
    f.frame->dedPoczta->SetCaption("Zgierz");
    enterOffice("");  // unchanged postcode: the typed office stays
    EXPECT_EQ(f.frame->dedPoczta->Caption(), "Zgierz");
    enterOffice("00950");  // reformatted on leaving, then found
    EXPECT_EQ(f.frame->dedPoczta->Caption(), "Warszawa");
    // The office that was filled in is selected as a whole, all 8 characters of "Warszawa", so
    // typing replaces it at once.
    EXPECT_EQ(f.frame->dedPoczta->SelLength(), 8);
    enterOffice("11-111");  // not in the dictionary
    // A postcode that is not found keeps the office from the previous lookup instead of clearing
    // it.
    EXPECT_EQ(f.frame->dedPoczta->Caption(), "Warszawa");
}

TEST_F(FramesTest, CopiedAddressKeepsTheRecordsIdsAndTheTypeShowsInnyForNull) {
    Framed<TNMFrameAdres> f(s.connection(), mng::PodmiotID(1, 10));
    EXPECT_EQ(f.frame->cbTypAdresu->Caption(), "Inny");
    LoaderNM loader(s.connection()->getConnection());
    // The values are copied but not the keys. Taking over ids 40 and 4 would make the save point
    // at the other entity's address.
    f.frame->copyAddress(loader.load(mng::PodmiotID(4, 40), false));
    EXPECT_EQ(f.frame->dcbMiejsc->Caption(), "Kraków");
    EXPECT_EQ(f.frame->cbTypAdresu->Caption(), "Meldunkowy");
    EXPECT_EQ(f.field(2, "ID_ADRESU").AsInteger(), 10);
    EXPECT_EQ(f.field(2, "ID_OSOBY").AsInteger(), 1);
    // No selection is stored as null, the same value that was shown as "Inny" when the frame was
    // opened.
    f.frame->cbTypAdresu->SetItemIndex(-1);
    f.frame->storeControls();
    EXPECT_TRUE(f.field(2, "TYP_ADRESU").IsNull());
}

TEST_F(FramesTest, AddressWithoutATownIsRefused) {
    Framed<TNMFrameAdres> f(s.connection(), mng::PodmiotID(1, 10));
    // Blanks count as no town, so the text has to be trimmed before it is checked.
    f.frame->dcbMiejsc->SetCaption("  ");
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(f.frame->validate());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Kontrola poprawności danych adresowych");
    EXPECT_EQ(hook.Shown()[0].text, "Nazwa miejscowości nie została określona");
}

TEST_F(FramesTest, LegalPersonChecksStopAtTheFirstFault) {
    Framed<TNMFramePrwExtend> f(s.connection(), mng::PodmiotID(4, 40));
    struct Case {
        const char* nazwa;
        const char* kraj;
        const char* nip;
        const char* krs;
        const char* konto;
        const char* message;  // empty: accepted
    };
    // Each refused row breaks one rule. NIP length is checked only without a foreign country, so
    // "123" passes with "DE". A KRS number needs ten characters first and digits next:
    // "12345678a9" passes the length and fails on the letter. The account of 25 digits is one
    // short of the 26 accepted in a full number.
    const Case cases[] = {
        {"", "", "", "", "", "Nazwa osoby prawnej nie została określona"},
        {"Firma", "", "123", "", "", "Długość numeru NIP jest nieprawidłowa (numer musi składać się z 10 cyfr)"},
        {"Firma", "DE", "123", "", "", ""},
        {"Firma", "", "", "123456789", "", "Długość numeru KRS jest nieprawidłowy (powinno być dokładnie 10 cyfr)"},
        {"Firma", "", "", "12345678a9", "", "Numer KRS musi składać się z dokładnie 10 cyfr"},
        {"Firma", "", "", "0000123456", "", ""},
        {"Firma", "", "", "", "1234567890123456789012345", "Numer rachunku bankowego ma nieprawidłowy rozmiar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TNMFramePrwExtend& fr = *f.frame;
        // All five controls are set in each round, empty ones too, so that a fault from the
        // previous case cannot stop this one earlier.
        fr.dedNazwa->SetCaption(c.nazwa);
        fr.dedKodKraju->SetCaption(c.kraj);
        fr.dedNip->SetCaption(c.nip);
        fr.dedNumerKRS->SetCaption(c.krs);
        fr.edRachunekBank->SetCaption(c.konto);
        ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
        // An accepted case gets no answer, so a box shown by mistake fails the test through the
        // hook.
        if (*c.message) hook.AnswerResult(ui::mrOk);
        EXPECT_EQ(fr.validate(), !*c.message) << (hook.Shown().empty() ? "" : hook.Shown()[0].text);
        if (*c.message) {
            ASSERT_EQ(hook.Shown().size(), 1u);
            EXPECT_EQ(hook.Shown()[0].caption, "Kontrola poprawności danych osobowych");
            EXPECT_EQ(hook.Shown()[0].text, c.message);
        }
    }
}

TEST_F(FramesTest, MarriedCoupleNeedsANameAndBothSpouses) {
    s.db.exec("insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (7, 'M', 'N', 'Nowakowie')");
    // One spouse is 0 and the other null, and both have to be treated as not chosen.
    s.db.exec("insert into NM_MALZ (ID_OSOBY, NAZWA, ID_OSOBY_X, ID_OSOBY_Y) values (7, 'Nowakowie', 0, null)");
    s.db.addAdres(70, 7, "Łódź");
    Framed<TNMFrameMlzSimple> f(s.connection(), mng::PodmiotID(7, 70));
    EXPECT_EQ(f.frame->edNazwaX->Caption(), "");
    EXPECT_TRUE(f.frame->sbSelectX->Enabled());
    auto refused = [&](const std::string& text) {
        // A new hook for each check keeps the count at one box, which also shows that the check
        // stops at the first fault.
        ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
        hook.AnswerResult(ui::mrOk);
        EXPECT_FALSE(f.frame->validate());
        ASSERT_EQ(hook.Shown().size(), 1u);
        EXPECT_EQ(hook.Shown()[0].text, text);
    };
    refused("Identyfikator męża nie został określony");
    f.field(1, "ID_OSOBY_X").SetAsInteger(1);
    // The id was set directly in the field, past the select button. Setting the mode again makes
    // the frame read the spouse's name.
    f.frame->setMode(true, false);
    EXPECT_EQ(f.frame->edNazwaX->Caption(), "Kowalski Jan");
    refused("Identyfikator żony nie został określony");
    // The wife is still missing here, yet the message is about the name, so the name is checked
    // before the spouses.
    f.frame->dedNazwa->SetCaption(" ");
    refused("Brak nazwy małżeństwa");
    // Outside edit mode both select buttons are disabled, whichever spouse is already chosen.
    f.frame->setMode(false, false);
    EXPECT_FALSE(f.frame->sbSelectX->Enabled());
    EXPECT_FALSE(f.frame->sbSelectY->Enabled());
}

TEST_F(FramesTest, SummaryFramesShowTheirKindAndRefuseAnother) {
    // With the document type and birth date null, their controls must be empty, while the document
    // number is still shown without its type.
    s.db.exec("update NM_FIZ set TYP_DOK = null, NR_DOWODU = 'ABC123', DATA_UR = null where ID_OSOBY = 1");
    s.db.exec("update NM_MAIN set TELEFON = '42 123', EMAIL = 'biuro@zl.pl' where ID_OSOBY = 4");
    LoaderNM loader(s.connection()->getConnection());
    const Podmiot fiz = loader.load(mng::PodmiotID(1, 10), false);
    const Podmiot prw = loader.load(mng::PodmiotID(4, 40), false);
    ui::Form form;
    auto* f = new TNMFramePodmiotFiz(&form);
    f->showPodmiot(fiz);
    EXPECT_EQ(f->edNazwisko->Caption(), "Kowalski");
    EXPECT_EQ(f->edTypDok->Caption(), "");
    EXPECT_EQ(f->edNumerDok->Caption(), "ABC123");
    EXPECT_EQ(f->edDataUr->Caption(), "");
    EXPECT_FALSE(f->edNazwisko->TabStop());
    // The kind is checked before a control is filled: after the exception the frame still shows
    // Kowalski and not a mix of two persons.
    EXPECT_THROW(f->showPodmiot(prw), VKEPodmiot);
    EXPECT_EQ(f->edNazwisko->Caption(), "Kowalski");
    auto* g = new TNMFramePodmiotGlw(&form);
    // The common-data frame accepts the legal person that the natural-person frame refused just
    // above.
    g->showPodmiot(prw);
    EXPECT_EQ(g->edNazwa->Caption(), "Zakład Łączności");
    EXPECT_EQ(g->edTelefon->Caption(), "42 123");
    EXPECT_EQ(g->edEMail->Caption(), "biuro@zl.pl");
}

TEST(FrameFactories, EachKindItsFramesAndNoStandardFrameForTheCommonData) {
    ui::Form owner;
    struct Case {
        char kind;
        const char* name;
    };
    for (const Case& c : {Case{'F', "Osoba fizyczna"}, Case{'P', "Osoba prawna"}, Case{'M', "Małżeństwo"}}) {
        // The factory is handed over to the caller, hence the unique pointer. The same goes for
        // the frames below, which have no owner form to delete them.
        std::unique_ptr<FactoryNM> f(FactoryNM::create(c.kind));
        EXPECT_EQ(f->getName(), c.name);
        std::unique_ptr<TNMFrameBase> simple(createFrame(c.kind, nullptr, true));
        std::unique_ptr<TNMFrameBase> full(createFrame(c.kind, nullptr, false));
        // The height tells the two frames of a kind apart: the full one has to be taller than the
        // simple one.
        EXPECT_LT(simple->Height(), full->Height()) << c.kind;
    }
    // The temporary frame lives until the end of this expression, so the cast pointer may be
    // compared with null but not kept.
    EXPECT_NE(dynamic_cast<TNMFramePrwExtend*>(std::unique_ptr<TNMFrameBase>(createFrame('P', nullptr, false)).get()),
              nullptr);
    // Kind 'N' has a factory with a name, but asking it for a standard frame throws, and the
    // message names that factory.
    EXPECT_EQ(std::unique_ptr<FactoryNM>(FactoryNM::create('N'))->getName(), "Dane osobowe");
    try {
        createFrame('N', nullptr, true);
        // Reached only when nothing was thrown. Without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const mng::VKException& e) {
        EXPECT_EQ(e.getMessage(), "FactoryGlw: standardowa ramka do wyświetlania wspólnych danych osobowych nie istnieje");
    }
    try {
        // An unknown kind is refused when the factory is chosen, so the message comes from the
        // general factory and not from one kind's own.
        createFrame('X', nullptr, true);
        ADD_FAILURE();
    } catch (const mng::VKException& e) {
        EXPECT_EQ(e.getMessage(), "FactoryNM: błąd podczas próby utworzenia obiektu - nieokreślony rodzaj osoby");
    }
}
