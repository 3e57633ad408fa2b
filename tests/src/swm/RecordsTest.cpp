// The records' case tables and the registry's and facades' errors, texts exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "NOMARIS/Adres.h"
#include "manager/db/Query.h"
#include "swm/Exceptions.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "swm/InterfacesMan.h"
#include "swm/Ksiegowanie.h"
#include "swm/Wlasciciel.h"
#include "swm/WlascReader.h"
#include "swm/Wymiar.h"
#include "core/Text.h"

namespace {

// Walks both ends of the allowed range. A zero numerator is still defined (0/3), and so is the
// full share 2/2, while 3/2, a negative numerator and a zero denominator are not. Callers must
// therefore ask isDefined() and not test the numerator for zero.
TEST(SwmRecords, SharesDefinedOnlyWithinTheWhole) {
    struct Case {
        int l, m;
        bool defined;
        const char* text;
    };
    for (const Case& c : {Case{1, 2, true, "1/2"}, Case{2, 2, true, "2/2"}, Case{0, 3, true, "0/3"},
                          Case{3, 2, false, ""}, Case{-1, 2, false, ""}, Case{1, 0, false, ""}}) {
        swm::Udzial u(c.l, c.m);
        EXPECT_EQ(u.isDefined(), c.defined) << c.l << "/" << c.m;
        EXPECT_EQ(u.toString(), c.text);
        // An undefined share does not keep the pair it was given: 3/2 reads back as 0 over 1. The
        // denominator stays non-zero, so arithmetic on an undefined share does not divide by zero.
        if (!c.defined) {
            EXPECT_EQ(u.getLicznik(), 0);
            EXPECT_EQ(u.getMianownik(), 1);
        }
    }
}

// Zero and negative document ids share one text, so the text of an undefined id does not tell
// which number it was made from.
TEST(SwmRecords, DocIdsAndAccountIds) {
    EXPECT_EQ(swm::DocId(0).toString(), "NIEOKREŚLONY");
    EXPECT_EQ(swm::DocId(-5).toString(), "NIEOKREŚLONY");
    EXPECT_EQ(swm::DocId(7).toString(), "7");
    // An element id of 0 makes the whole account id undefined, yet the system survives and is
    // still named in the text.
    swm::KontoID k(mng::SysID(18), 0);
    EXPECT_FALSE(k.isDefined());
    EXPECT_EQ(k.toString(), "[ id systemu: 18, id elementu: nieokreślony ]");
}

TEST(SwmRecords, VatTexts) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "Abc" gives the same text as "A", so extra characters after that known letter are ignored.
    // An unknown code such as "Qx7" comes back whole, and an empty code reads the same as "N".
    for (const Case& c : {Case{"A", "22%"}, Case{"Abc", "22%"}, Case{"", "np"}, Case{"Q", "Q"}, Case{"Qx7", "Qx7"},
                          Case{"B", "7%"}, Case{"C", "0%"}, Case{"D", "23%"}, Case{"E", "8%"}, Case{"N", "np"},
                          Case{"Z", "zw."}})
        EXPECT_EQ(swm::kodVatText(c.in), c.out) << c.in;
}

TEST(SwmRecords, AddressLines) {
    swm::Adres a;
    a.setKod("00-950");
    a.setMiasto("Warszawa");
    // The flag decides only whether the postal code goes in front of the town; no post office is
    // set here, and the town alone is enough for both forms.
    EXPECT_EQ(a.miejscowoscPoczty(true), "00-950 Warszawa");
    EXPECT_EQ(a.miejscowoscPoczty(false), "Warszawa");

    nms::Adres r;
    r.setUlica("Polna");
    r.setDom("3");
    r.setLokal("5");
    r.setMiasto("Gniezno");
    r.setPoczta("Gniezno");
    r.setKod("62-200");
    // The town equals the post office, so it is written once, after the postal code.
    EXPECT_EQ(swm::Wlasciciel::formatAdres(r), "Polna 3 m.5, 62-200 Gniezno");
    // Only the town changes. It now differs from the post office, so it moves to the front and the
    // postal part keeps Gniezno.
    r.setMiasto("Jankowo");
    EXPECT_EQ(swm::Wlasciciel::formatAdres(r), "Jankowo, Polna 3 m.5, 62-200 Gniezno");

    swm::Wlasciciel w;
    // Setting a blank address counts as having none, so hasAdresKor() depends on the content and
    // not on whether the setter was called.
    w.setAdresKor(nms::Adres());
    EXPECT_FALSE(w.hasAdresKor());
    w.setAdresKor(r);
    EXPECT_TRUE(w.hasAdresKor());
}

TEST(SwmRecords, StatusAndPosting) {
    EXPECT_EQ(swm::StatusKonta::text(swm::StatusKonta::Aktualne), "Aktualne");
    // The SQL text carries its own quotes, so it can be placed in a condition as it is, as the
    // combo test below shows.
    EXPECT_EQ(swm::StatusKonta::sqlText(swm::StatusKonta::Archiwalne), "'T'");
    swm::Ksiegowanie k;
    EXPECT_EQ(k.getTyp(), ' ');
    EXPECT_TRUE(k.isBiezace());
    // A fresh posting has instalment id -1, not 0, while its year starts at 0, so the two unset
    // values need different checks.
    EXPECT_EQ(k.getIdRaty(), -1);
    EXPECT_EQ(k.getRok(), 0);
    EXPECT_FALSE(k.hasOpis());
}

TEST(SwmRecords, StatusCombo) {
    ui::Form f(nullptr);
    auto* box = new ui::ComboBox(&f);
    swm::StatusKonta::Combo c(box, true);
    EXPECT_EQ(box->Items(), (std::vector<std::string>{"Aktualne", "Archiwalne"}));
    mng::Query q("TX_KONTA", "");
    // With nothing chosen the status is undefined and addPredicate returns false. The return value
    // tells the caller whether a condition applies.
    EXPECT_FALSE(c.addPredicate(q, "K.ARCHIWUM"));
    EXPECT_EQ(c.getRodzaj(), swm::StatusKonta::Nieokreslony);
    // Index 1 is the second entry, "Archiwalne". The choice is picked up from the box when asked
    // for, so changing the index is enough.
    box->SetItemIndex(1);
    EXPECT_EQ(c.getRodzaj(), swm::StatusKonta::Archiwalne);
    EXPECT_TRUE(c.addPredicate(q, "K.ARCHIWUM"));
    EXPECT_NE(q.getSQL().find("K.ARCHIWUM = 'T'"), std::string::npos) << q.getSQL();
}

TEST(SwmRegistry, UnknownSystemsRaiseWithTheirCode) {
    for (int id : {0, 77}) {
        try {
            swm::InterfacesMan::instance().getFactory(mng::SysID(id));
            // FAIL returns from the test body and throws nothing, so the catch below cannot hide a
            // missing exception.
            FAIL() << id;
        } catch (const swm::VKEUndefinedFct& e) {
            EXPECT_EQ(e.getTitle(), "Niezdefiniowany interfejs systemu wymiarowego");
            // The expected text is built with codeOf for the same id, so the test does not depend
            // on what code an unregistered number gets.
            EXPECT_EQ(e.getDescription(),
                      "Brak zdefiniowanych interfejsów dla systemu '" + mng::SysID::codeOf(id) + "'");
            EXPECT_EQ(e.getSysID().getID(), id);
        }
    }
}

TEST(SwmRegistry, CrossSystemAndLedgerFactories) {
    auto& man = swm::InterfacesMan::instance();
    EXPECT_EQ(man.getFactory(mng::SysID(1))->getSysID().getID(), 1);
    // System 1 has a factory but no account interface and no account loader. Both calls return
    // null without throwing, so callers have to check the pointer.
    EXPECT_EQ(man.createWymiarIntf(mng::SysID(1)), nullptr);
    EXPECT_EQ(man.getFactory(mng::SysID(1))->createKontaLoader(), nullptr);
    for (int id : {8, 33, 39}) {
        auto w = man.createWymiarIntf(mng::SysID(id));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getSysID().getID(), id);
        EXPECT_FALSE(w->isOpen());
        // A new interface is closed, but its account id already carries the system it was made
        // for.
        EXPECT_EQ(w->getKontoID().getSysID().getID(), id);
    }
    // The fixed order of the eleven; 32 is the fourth, not the third.
    std::vector<int> order;
    for (const auto& f : man) order.push_back(f->getSysID().getID());
    EXPECT_EQ(order, (std::vector<int>{18, 24, 4096, 32, 22, 19, 20, 1, 8, 33, 39}));
    // Compares pointers, so getFactory has to hand out the registry's own object and not an equal
    // copy.
    EXPECT_EQ(man.getFactory(mng::SysID(32)), std::next(man.begin(), 3)->get());
    EXPECT_THROW(man.getFactory(mng::SysID(0)), swm::VKEUndefinedFct);
}

TEST(SwmRegistry, SystemsDictionaryStartsWithTheCrossSystemView) {
    const auto d = swm::dictionarySysID();
    ASSERT_GE(d.count(), 1);
    EXPECT_EQ(d.keyAt(0).getID(), 1);
    EXPECT_EQ(d.textAt(0), "");
    EXPECT_EQ(d.count(), 11);
    EXPECT_EQ(d.defaultKey().getID(), 0);
    // Starting at 2 compares entries 1 and 2 first, which leaves the cross-system entry out of the
    // ordering check. Case is ignored and equal texts are allowed.
    for (int i = 2; i < d.count(); ++i) EXPECT_LE(core::AnsiLowerCase(d.textAt(i - 1)), core::AnsiLowerCase(d.textAt(i)));
    const auto again = swm::dictionarySysID();
    // Repeated calls must agree key by key, so entries with equal texts may not change places
    // between calls.
    for (int i = 0; i < d.count(); ++i) EXPECT_EQ(again.keyAt(i), d.keyAt(i));
}

// The checks come in layers: first whether there is an interface, then whether an account is open.
// A facade without a system fails at the first, one for system 8 at the second.
TEST(SwmFacades, ErrorsWithoutInterfaceOrAccount) {
    swm::Wymiar bez;
    try {
        bez.display();
        FAIL();
    } catch (const swm::VKEUndefinedIntf& e) {
        EXPECT_EQ(e.getOperation(), "Wyświetl informacje o koncie wymiarowym");
        EXPECT_EQ(e.getDescription(), "Wykonanie operacji 'Wyświetl informacje o koncie wymiarowym' nie może być "
                                      "zrealizowane, ponieważ nie został określony interfejs do konta wymiarowego");
    }
    // Closing is allowed without an interface, unlike display(), so clean-up code need not check
    // first.
    EXPECT_NO_THROW(bez.close());

    swm::Wymiar w8(mng::SysID(8));
    try {
        w8.display();
        FAIL();
    } catch (const swm::VKEKontoNotOpen& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby wykonania operacji na koncie wymiarowym");
        EXPECT_EQ(e.getDescription(), "Konto wymiarowe nie zostało jeszcze otwarte");
    }
    EXPECT_THROW(w8.readAdres(), swm::VKEKontoNotOpen);

    // The cross-system view has no account interface: every use says so.
    swm::Wymiar w1(mng::SysID(1));
    EXPECT_THROW(w1.display(), swm::VKEUndefinedIntf);
    EXPECT_THROW(w1.open(swm::KontoID(mng::SysID(1), 5)), swm::VKEUndefinedIntf);
    EXPECT_THROW(w1.update(mng::SysID(1), swm::Ksiegowanie()), swm::VKEUndefinedIntf);
    swm::WlascReader r1(mng::SysID(1));
    EXPECT_THROW(r1.read(swm::KontoID(mng::SysID(1), 5), 2), swm::VKEUndefinedIntf);
    swm::DocReader d1(mng::SysID(1));
    EXPECT_THROW(d1.read(swm::KontoID(mng::SysID(1), 5), swm::DocId(3)), swm::VKEUndefinedIntf);
    // An unregistered system is refused in the constructor already, while system 1 above
    // constructs normally and raises only when used.
    EXPECT_THROW(swm::Wymiar(mng::SysID(77)), swm::VKEUndefinedFct);

    swm::KontoID k(mng::SysID(22), 15);
    // The exceptions are built directly with placeholder source details, so their texts can be
    // checked without a database.
    swm::VKEKontoNotExists e("x", "s", "f", 1, k);
    EXPECT_EQ(e.getDescription(), "Konto wymiarowe o identyfikatorze '[ id systemu: 22, id elementu: 15 ]' nie istnieje");
    EXPECT_EQ(swm::VKEDocNotExists(swm::DocId(0), "s", "f", 1).getDescription(),
              "Dokument o identyfikatorze 'NIEOKREŚLONY' nie istnieje");
}

}  // namespace
