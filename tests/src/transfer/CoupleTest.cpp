// The married couple with both spouses' records: taking a spouse, refusals, copies, clearing.
#include <gtest/gtest.h>

#include "NOMARIS/Osoba.h"
#include "NOMARIS/VKExceptionNM.h"
#include "transfer/SpouseMap.h"

using namespace nms;

namespace {
// Builds a natural person without an address, since the couple takes the address as a separate
// argument. The PESEL is the same for everyone, so tests tell people apart by id and name.
OsobaFiz person(int id, const std::string& nazwisko, const std::string& imie) {
    OsobaFiz f;
    f.setId(OsobaID(id));
    f.setNazwisko(nazwisko);
    f.setImie(imie);
    f.setPesel("80010112345");
    return f;
}
Adres town(int id, const std::string& miasto) {
    Adres a;
    a.setId(AdresID(id));
    a.setMiasto(miasto);
    return a;
}
}  // namespace

// Each refusal must give the shared message, the details of its own case and the function name,
// and must leave the spouse set earlier untouched.
TEST(Couple, SpouseMustBeANaturalPerson) {
    OsobaPrw prw;
    prw.setId(OsobaID(7));
    OsobaMlz other;
    other.setId(OsobaID(8));
    OsobaGlw glw;
    glw.setId(OsobaID(9));
    struct Case {
        const Osoba* osoba;
        std::string details;
    } cases[] = {
        {nullptr, "Przekazany obiekt ma wartość NULL"},
        {&prw, "Przekazany obiekt nie dotyczy osoby fizycznej (id: 7, rodzaj: Osoba prawna)"},
        {&other, "Przekazany obiekt nie dotyczy osoby fizycznej (id: 8, rodzaj: Małżeństwo)"},
        {&glw, "Przekazany obiekt nie dotyczy osoby fizycznej (id: 9, rodzaj: )"},
    };
    // A valid husband is stored first, so that every refused call has a record and an address it
    // could wrongly overwrite.
    OsobaMlz m;
    const OsobaFiz before = person(3, "Nowak", "Jan");
    m.setMaz(&before, town(30, "Kraków"));
    for (const Case& c : cases) {
        try {
            m.setMaz(c.osoba, town(99, "Gdańsk"));
            ADD_FAILURE() << c.details;
        } catch (const VKExceptionNM& e) {
            EXPECT_EQ(e.getMessage(), "Błąd podczas określania danych osobowych małżonka");
            EXPECT_EQ(e.getExtra(), c.details);
            EXPECT_EQ(e.getFunction(), "OsobaMlz::Malzonek::setOsoba");
        }
        // the record and its address stay as they were
        EXPECT_EQ(m.getMazId().getValue(), 3);
        // The refused call passed Gdańsk, so finding Kraków shows that the person is checked
        // before the address is stored.
        EXPECT_EQ(m.getMaz().getAdres().getMiasto().text(), "Kraków");
    }
}

TEST(Couple, SpousesAreCopiedClearedAndKeptOutOfTheXml) {
    OsobaMlz m;
    m.setNazwa("Nowakowie");
    const OsobaFiz wife = person(12, "Nowak", "Anna");
    m.setZona(&wife, town(120, "Łódź"));
    // The husband is given by id alone and the wife as a full record, so copying, XML and clearing
    // are checked for both ways of filling a spouse.
    m.setMazId(OsobaID(11));
    EXPECT_EQ(m.getZonaId().getValue(), 12);

    // The caller owns the clone, hence the unique_ptr. The cast to a reference throws if the clone
    // is not a couple.
    std::unique_ptr<Osoba> copy(m.clone());
    auto& c = dynamic_cast<OsobaMlz&>(*copy);
    EXPECT_EQ(c.getZona().getNazwisko().text(), "Nowak");
    EXPECT_EQ(c.getZona().getAdres().getMiasto().text(), "Łódź");
    EXPECT_EQ(c.getMazId().getValue(), 11);

    // The XML refers to spouses only through id attributes: neither the wife's first name nor a
    // nested person element may appear.
    const std::string xml = m.toXML()->ToXML();
    EXPECT_NE(xml.find("mazId=\"11\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("zonaId=\"12\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Anna"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<OsobaFiz"), std::string::npos) << xml;

    c.clear();
    EXPECT_FALSE(c.getMazId().isDefined());
    EXPECT_FALSE(c.getZonaId().isDefined());
    EXPECT_TRUE(c.getZona().getAdres().getMiasto().isNull());
    EXPECT_TRUE(c.getZona().getNazwisko().isNull());
    // After clearing, the name value is null, while getNazwa() turns that null into an empty
    // string.
    EXPECT_TRUE(c.getNazwaValue().isNull());
    EXPECT_EQ(c.getNazwa(), "");
    EXPECT_EQ(m.getZona().getNazwisko().text(), "Nowak");  // the original keeps its spouse
}

TEST(Couple, SpouseIdsBecomeTargetIdsBeforeSaving) {
    OsobaMlz m;
    const OsobaFiz maz = person(21, "Wiśniewski", "Piotr"), zona = person(22, "Wiśniewska", "Ewa");
    m.setMaz(&maz, town(210, "Opole"));
    m.setZona(&zona, town(220, "Opole"));
    std::vector<std::string> carried;
    // The first callback looks up a target id, and an undefined result hands the spouse to the
    // second, which carries the record over. Here 21 is found as 1021, so the husband is never
    // carried; 22 is not found, so the wife is carried and gets 2022.
    mapSpouses(
        m, [](const OsobaID& id) { return id.getValue() == 21 ? OsobaID(1021) : OsobaID(); },
        [&](const OsobaMlz::Malzonek& s) {
            // Records what the callback receives, showing that the spouse arrives with the address
            // given to setZona().
            carried.push_back(s.getImie().text() + "/" + s.getAdres().getMiasto().text());
            return OsobaID(2022);
        });
    EXPECT_EQ(m.getMazId().getValue(), 1021);
    EXPECT_EQ(m.getZonaId().getValue(), 2022);
    EXPECT_EQ(carried, std::vector<std::string>{"Ewa/Opole"});

    // a spouse that can be neither found nor carried stops the couple: no source id goes on
    OsobaMlz lost;
    lost.setMaz(&maz, town(210, "Opole"));
    try {
        // Both callbacks return an undefined id, so the husband has no target and mapSpouses()
        // must throw, with details that name him.
        mapSpouses(
            lost, [](const OsobaID&) { return OsobaID(); }, [](const OsobaMlz::Malzonek&) { return OsobaID(); });
        ADD_FAILURE();
    } catch (const VKExceptionNM& e) {
        EXPECT_NE(e.getExtra().find("męża"), std::string::npos) << e.getExtra();
    }
    // After the failure the couple still holds the source id 21, not an undefined one.
    EXPECT_EQ(lost.getMazId().getValue(), 21);
}
