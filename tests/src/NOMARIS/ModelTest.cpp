// The register's values without a database: codes, bank accounts, number checks and the
// error catalogues, addresses, entities and their handle, XML.
#include <gtest/gtest.h>

#include "NOMARIS/Adres.h"
#include "NOMARIS/Messenger.h"
#include "NOMARIS/NmDefs.h"
#include "NOMARIS/ParamsNM.h"
#include "NOMARIS/ParamsXML.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/RachunekBankowy.h"
#include "NOMARIS/Validator.h"
#include "NOMARIS/VKExceptionNM.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "xml/AttributeBase.h"
#include "xml/XMLSequence.h"

using namespace nms;

// The second argument of the to... functions is the value handed back when the letter is not
// recognised, so each check picks a fallback that differs from a real match or shows that the
// fallback won.
TEST(NmDefs, LettersParseOnTheirFirstUpperCaseCharacterOnly) {
    using namespace nms::Defines;
    EXPECT_EQ(toRodzajOsoby("Fizyczna", roBrak), roFizyczna);
    // Matching is case sensitive: a small "f" gives the fallback, while "Fizyczna" above matches
    // on its capital F and the rest of the word is ignored.
    EXPECT_EQ(toRodzajOsoby("f", roBrak), roBrak);
    EXPECT_EQ(toRodzajOsoby("", roPrawna), roPrawna);
    EXPECT_EQ(toRodzajOsoby("N", roFizyczna), roFizyczna);  // N is not matched
    EXPECT_EQ(toTypAdresu("X", taInny), taInny);
    EXPECT_EQ(toTypAdresu("Z", taInny), taZamieszkania);
    EXPECT_EQ(toZrodloDanych("E", zdW), zdE);
    // The code N has no text for sex or document type, and the unknown letter Q gives the same
    // empty string, so a caller cannot tell the two apart by the text.
    EXPECT_EQ(rodzajPlciText('N'), "");
    EXPECT_EQ(typDokumText('N'), "");
    EXPECT_EQ(typDokumText('Q'), "");
    EXPECT_EQ(rodzajOsobyText('M'), "Małżeństwo");
    EXPECT_EQ(quotedText('K'), "'K'");
    EXPECT_EQ(rodzajSortColumns(2), "NM_TA_ADR.MIASTO, NM_TA_ADR.ULICA, NM_TA_ADR.DOM, NM_TA_ADR.LOKAL");
    EXPECT_EQ(rodzajSortText(7), "");
    // The suffix is glued to the table's alias, udp + _x, which lets one query use the same table
    // twice under different aliases.
    EXPECT_EQ(tableText(5, true, "_x"), "NM_UDOSTP udp_x");
    // The suffix goes between the table's prefix and the column, and the column is upper-cased:
    // NMM + 2 + _ID_OSOBY, with the leading colon when the last argument is true.
    EXPECT_EQ(paramName(0, "id_osoby", "2", true), ":NMM2_ID_OSOBY");
    // An empty column gives an empty result and not a bare alias with a dot.
    EXPECT_EQ(qualifiedColumn(1, ""), "");
}

// Separators are dropped before the digits are split: of 26 digits the first two are the check
// digits, the other 24 the number, and the first eight of those the bank number.
TEST(RachunekBankowy, TypedFormsNormaliseToOneAccount) {
    for (const char* text : {"12 3456 7890 1234 5678 9012 3456", "12-3456-7890-1234-5678-9012-3456",
                             "12345678901234567890123456"}) {
        RachunekBankowy r(text);
        EXPECT_EQ(r.getCheck(), "12") << text;
        EXPECT_EQ(r.getNumber(), "345678901234567890123456") << text;
        EXPECT_EQ(r.getBankNumber(), "34567890");
        EXPECT_EQ(r.toText(" ", true), "12 3456 7890 1234 5678 9012 3456");
    }
    // Twenty-four digits are a complete account without check digits, so the printed text starts
    // straight with a group of four, not with a group of two.
    RachunekBankowy r24("109010140000071219812874");
    EXPECT_EQ(r24.getCheck(), "");
    EXPECT_EQ(r24.toText(" ", true), "1090 1014 0000 0712 1981 2874");

    RachunekBankowy r("61109010140000071219812874");
    // A refused text must leave the object as it was; the check digits read below still come from
    // the account given to the constructor.
    EXPECT_FALSE(r.set("6110901014000007121981287"));  // 25 digits
    EXPECT_FALSE(r.set("   "));
    EXPECT_EQ(r.getCheck(), "61");                      // previous account kept
    // The empty string differs from blanks: it is accepted and clears the account, while "   "
    // above is refused.
    EXPECT_TRUE(r.set(""));
    EXPECT_FALSE(r.isDefined());
}

TEST(RachunekBankowy, CheckCodesAndMessages) {
    // Code 0 means accepted, 1 a character that is not a digit, 2 a wrong number of digits. Blanks
    // alone count as a wrong size.
    struct Case { const char* text; int code; } cases[] = {
        {"61 1090 1014 0000 0712 1981 2874", 0}, {"1090 1014 0000 0712 1981 2874", 0},
        {"61 1090 1014 0000 0712 1981 287", 2},  {"   ", 2},
        {"61 1090 1014 0000 0712 1981 287A", 1}, {"62 1090 1014 0000 0712 1981 2874", 0},  // not verified here
    };
    for (const auto& c : cases) EXPECT_EQ(RachunekBankowy::check(c.text), c.code) << c.text;
    EXPECT_EQ(RachunekBankowy::errorText(2), "Numer rachunku bankowego ma nieprawidłowy rozmiar");
    EXPECT_EQ(RachunekBankowy::errorText(0), "");
    // The transfer tool's check digits: ISO 13616 for PL.
    EXPECT_EQ(RachunekBankowy::checkDigits("109010140000071219812874"), "61");
    // With both flags on, the check digits are verified. By ISO 13616 the number is followed by
    // 2521 (P = 25, L = 21) and 00; the remainder modulo 97 is 37, and 98 - 37 = 61. So 62,
    // accepted by the plain check above, now gives code 3.
    EXPECT_EQ(RachunekBankowy::check("61109010140000071219812874", true, true), 0);
    EXPECT_EQ(RachunekBankowy::check("62109010140000071219812874", true, true), 3);
    // The form without check digits passes the plain check, but with both flags on it is refused
    // as a wrong size.
    EXPECT_EQ(RachunekBankowy::check("109010140000071219812874", true, true), 2);
}

TEST(RachunekBankowy, LoadAndSaveAgainstFields) {
    data::ClientDataSet ds;
    ds.AddField("RB_NUMER", data::FieldType::ftString, 24);
    ds.AddField("RB_LK", data::FieldType::ftString, 2);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("RB_NUMER").SetAsString("109010140000071219812874");
    // A single character is not a usable pair of check digits: the load leaves them empty and does
    // not pad "7" to "07". The account number itself is still read.
    ds.FieldByName("RB_LK").SetAsString("7");
    RachunekBankowy r(ds, "RB_NUMER", "RB_LK");
    EXPECT_EQ(r.getCheck(), "");
    ds.FieldByName("RB_LK").SetAsString("07");
    r.load(ds, "RB_NUMER", "RB_LK");
    EXPECT_EQ(r.getCheck(), "07");
    RachunekBankowy n("109010140000071219812874");
    // Saving an account without check digits must overwrite the "07" left in the field with NULL,
    // or the old digits would stay beside the new number.
    n.save(ds, "RB_NUMER", "RB_LK");
    EXPECT_TRUE(ds.FieldByName("RB_LK").IsNull());
}

TEST(Validator, NipTable) {
    // Result -2 is a wrong size, -3 a wrong character or layout, -4 a wrong control digit. For
    // 1234563218 the weights 6 5 7 2 3 4 5 6 7 give 118, and 118 mod 11 = 8, the last digit. For
    // 100000016x the sum is 54 and the remainder 10, which no digit can match, so both 0 and 9 are
    // refused.
    struct Case { const char* text; bool validate; int result; } cases[] = {
        {"1234563218", true, 0},     {"123-456-32-18", true, 0}, {"123-45-63-218", true, 0},
        {"7740001454", true, 0},     {"526-025-09-95", true, 0}, {"1234563219", true, -4},
        {"123-4563218", true, -2},   {"12345632181", true, -2},  {"12345A3218", true, -3},
        {"1000000160", true, -4},    {"1000000169", true, -4},   {"1234563219", false, 0},
        {"12-34563219", false, -2},  {"123 456 32 18", true, -2}, {"1234-56-32-18", true, -3},
        {"  1234563218 ", true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(checkNipText(c.text, true, c.validate), c.result) << c.text;
    // The second argument says whether an empty number is allowed: blanks give -1 when it is false
    // and 0 when it is true.
    EXPECT_EQ(checkNipText("   ", false, true), -1);
    EXPECT_EQ(checkNipText("   ", true, true), 0);
}

TEST(Validator, PeselTable) {
    // 75122400139 has the weighted sum 71 (weights 1 3 7 9 repeated), so its control digit is 10 -
    // 1 = 9. The date is judged before that digit: 78023100119 has both the 31st of February and a
    // wrong last digit, and gives -5, not -4. Size and characters are checked even without
    // validation.
    struct Case { const char* text; bool validate; int result; } cases[] = {
        {"75122400139", true, 0},  {"03251500129", true, 0}, {"44051401359", true, 0},
        {"99810100112", true, -5}, {"78023100111", true, -5}, {"44051401358", true, -4},
        {"78023100119", true, -5}, {"4405140135A", false, -3}, {"4405140135", false, -2},
        {"44051401358", false, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(checkPeselText(c.text, true, c.validate), c.result) << c.text;
}

TEST(Validator, RegonAndKrs) {
    EXPECT_EQ(checkRegonText("12345678", true, true), -2);
    EXPECT_EQ(checkRegonText("12345678A", true, true), -3);
    // For REGON the validation flag also governs the size: the same eight digits that gave -2
    // above pass when it is off. NIP and PESEL keep their size check in that case.
    EXPECT_EQ(checkRegonText("12345678", true, false), 0);
    EXPECT_EQ(checkRegonText("610188201", true, true), 0);
    EXPECT_EQ(checkRegonText("61018820100000", true, true), 0);
    EXPECT_EQ(checkRegonText("123456789012345", true, true), 0);
    // KRS needs its ten digits with the leading zeros, so 28860 is a wrong size. An empty number
    // passes, and the results are already catalogue codes.
    EXPECT_EQ(checkKrsText("0000028860"), 0);
    EXPECT_EQ(checkKrsText(""), 0);
    EXPECT_EQ(checkKrsText("28860"), -26);
    EXPECT_EQ(checkKrsText("00000A8860"), -27);
}

// The plain results of the check functions become codes of the data error catalogue. For NIP -1 to
// -4 become -7 to -10, but for PESEL the last two change places: a wrong date (-5) is -17 and a
// wrong control digit (-4) is -18.
TEST(Validator, MapsToCatalogueCodesByParameters) {
    ParamsNM p;
    Validator lax(p);
    EXPECT_EQ(lax.checkNip(""), 0);
    EXPECT_EQ(lax.checkNip("1234563219"), 0);
    // Default parameters let an empty or badly summed number through, yet a letter in a PESEL is
    // still reported.
    EXPECT_EQ(lax.checkPesel("4405140135A"), -16);
    EXPECT_EQ(lax.checkRegon("1"), 0);
    p.setNipRequired(true);
    p.setNipValidate(true);
    p.setPeselRequired(true);
    p.setPeselValidate(true);
    p.setRegonRequired(true);
    p.setRegonValidate(true);
    Validator strict(p);
    EXPECT_EQ(strict.checkNip(""), -7);
    EXPECT_EQ(strict.checkNip("1234563219"), -10);
    EXPECT_EQ(strict.checkNip("12345"), -8);
    EXPECT_EQ(strict.checkNip("12345A3218"), -9);
    EXPECT_EQ(strict.checkPesel(""), -14);
    EXPECT_EQ(strict.checkPesel("4405140135"), -15);
    EXPECT_EQ(strict.checkPesel("78023100111"), -17);
    EXPECT_EQ(strict.checkPesel("44051401358"), -18);
    EXPECT_EQ(strict.checkRegon(""), -23);
    EXPECT_EQ(strict.checkRegon("1234"), -24);
    EXPECT_EQ(strict.checkRegon("1234A6789"), -25);
    EXPECT_EQ(Errors::dataErrorText(-10),
              "Wartość numeru NIP jest nieprawidłowa (błąd podczas sprawdzania sumy kontrolnej)");
}

TEST(Validator, CataloguesAndPeselDates) {
    EXPECT_EQ(Errors::dataErrorText(-19), "");
    EXPECT_EQ(Errors::dataErrorText(0), "");
    EXPECT_NE(Errors::dataErrorText(-43).find("numeru domu"), std::string::npos);
    // The code is found by the constraint's name inside the server's message; a message whose
    // constraint is not in the catalogue, as below, gives 0.
    EXPECT_EQ(Errors::updateErrorCode("Operation violates CHECK constraint nm_cst_fiz_imie on view or table NM_FIZ"), -27);
    EXPECT_EQ(Errors::updateErrorCode("violation of PRIMARY or UNIQUE KEY constraint PK_NM_MAIN"), 0);
    // The update catalogue numbers its errors separately: -25 is a missing town here but a wrong
    // character in a REGON among the data errors, so a code means nothing without its catalogue.
    EXPECT_EQ(Errors::updateErrorText(-25), "Nieokreślona nazwa miejscowości");
    EXPECT_EQ(Errors::updateErrorText(-11), "Powtórzony numer NIP");

    // The parts stay readable even when they form no real date, here 31 February 1978; isValid has
    // to be asked separately.
    DataPesel d("78023100111", 0);
    EXPECT_EQ(d.year(), 1978);
    EXPECT_EQ(d.month(), 2);
    EXPECT_EQ(d.day(), 31);
    EXPECT_FALSE(d.isValid());
    // The month carries the century: 25 is 20 + 5, so 03 25 15 is 15 May 2003.
    DataPesel d2("03251500129", 0);
    EXPECT_TRUE(d2.isValid());
    EXPECT_TRUE(d2.equals(DataPesel(core::EncodeDate(2003, 5, 15))));
    EXPECT_FALSE(DataPesel("99810100112", 0).isValid());
    data::ClientDataSet ds;
    ds.AddField("DATA_UR", data::FieldType::ftDateTime);
    ds.CreateDataSet();
    ds.Append();
    d2.writeTo(ds.FieldByName("DATA_UR"));
    EXPECT_EQ(ds.FieldByName("DATA_UR").AsDateTime(), core::EncodeDate(2003, 5, 15));
    // Writing an invalid date clears the field and does not leave the date written just before.
    d.writeTo(ds.FieldByName("DATA_UR"));
    EXPECT_TRUE(ds.FieldByName("DATA_UR").IsNull());
}

TEST(ParamsNM, DefaultsCopiesAndDefaultAddress) {
    ParamsNM p;
    EXPECT_TRUE(p.forceWildcards());
    EXPECT_FALSE(p.security());
    EXPECT_FALSE(p.useUpperCase());
    p.setDefMiejscowosc("Łódź");
    // The default address is not switched on yet, so asking with true gives nothing, while false
    // reads the stored town regardless.
    EXPECT_EQ(p.getDefMiejscowosc(true), "");
    EXPECT_EQ(p.getDefMiejscowosc(false), "Łódź");
    // Upper case is applied to a town stored before the switch was set, Polish letters included.
    p.setUseUpperCase(true);
    EXPECT_EQ(p.getDefMiejscowosc(false), "ŁÓDŹ");
    Adres a;
    p.fillDefAddress(a);
    EXPECT_TRUE(a.getMiasto().isNull());
    p.setUseDefAddress(true);
    p.fillDefAddress(a);
    EXPECT_EQ(a.getMiasto().value(), "ŁÓDŹ");
    ParamsNM q;
    // Assignment must copy the values: the security flag set on p afterwards may not show in q.
    q = p;
    p.setSecurity(true);
    EXPECT_FALSE(q.security());
    EXPECT_TRUE(q.useDefAddress());

    ParamsNM r = ParamsXML::read(ParamsXML::write(p));
    EXPECT_TRUE(r.security());
    EXPECT_EQ(r.impl().miejscowosc, "ŁÓDŹ");
    // Attributes missing from the XML keep their defaults, so forceWildcards is still true after
    // reading a text that holds one setting.
    ParamsNM partial = ParamsXML::read("<?xml version=\"1.0\"?><ParamsNM nipValidate=\"true\"/>");
    EXPECT_TRUE(partial.nipValidate());
    EXPECT_TRUE(partial.forceWildcards());
}

namespace {
// The street type is set even when street is false, so the texts can show that a type without a
// street name is not printed.
Adres leśna(const char* miasto, bool street) {
    Adres a;
    a.setKod("00-950");
    a.setPoczta("Warszawa");
    a.setTypUlicy("ul.");
    if (miasto) a.setMiasto(miasto);
    if (street) {
        a.setUlica("Leśna");
        a.setLokal("3");
    }
    a.setDom("12");
    return a;
}
}  // namespace

TEST(Adres, OneLineAndStreetLineTexts) {
    struct Case { const char* town; bool street; const char* withPost; const char* without; } cases[] = {
        {"Warszawa", true, "00-950 Warszawa, ul. Leśna 12 m.3", "Warszawa, ul. Leśna 12 m.3"},
        {"WARSZAWA", true, "00-950 Warszawa, ul. Leśna 12 m.3", "WARSZAWA, ul. Leśna 12 m.3"},
        {"Piaseczno", true, "00-950 Warszawa, Piaseczno, ul. Leśna 12 m.3", "Piaseczno, ul. Leśna 12 m.3"},
        {"Piaseczno", false, "00-950 Warszawa, Piaseczno 12", "Piaseczno 12"},
    };
    // A town equal to the post office, ignoring case, is printed once in the post office's
    // spelling. A different town follows the post office, and without a street the house number
    // stands right after the town.
    for (const auto& c : cases) {
        const Adres a = leśna(c.town, c.street);
        EXPECT_EQ(a.getAdresText(true), c.withPost) << c.town;
        EXPECT_EQ(a.getAdresText(false), c.without) << c.town;
    }
    Adres empty;
    EXPECT_EQ(empty.getAdresText(true), "");
    EXPECT_EQ(empty.getAdresText(false), "");
    Adres post;
    post.setKod("00-950");
    post.setPoczta("Warszawa");
    // The separator after the post office stays even when nothing follows it.
    EXPECT_EQ(post.getAdresText(true), "00-950 Warszawa, ");
    Adres codeOnly;
    codeOnly.setKod("00-950");
    codeOnly.setMiasto("Gdańsk");
    codeOnly.setUlica("Długa");
    EXPECT_EQ(codeOnly.getAdresText(true), "00-950, Gdańsk, Długa");
    Adres flat;
    flat.setUlica("Długa");
    flat.setLokal("5");
    flat.setTypUlicy("al.");
    // A flat is printed without a house number too, and false leaves the street type out.
    EXPECT_EQ(flat.getUlicaText(false), "Długa m.5");
    Adres typeOnly;
    typeOnly.setMiasto("Kąty");
    typeOnly.setTypUlicy("ul.");
    EXPECT_EQ(typeOnly.getUlicaText(true), "Kąty");
    // Zero is a proper address id but not a proper person id; refused values become -1.
    EXPECT_EQ(AdresID(0).getValue(), 0);
    EXPECT_EQ(AdresID(-5).getValue(), -1);
    EXPECT_EQ(OsobaID(0).getValue(), -1);
}

TEST(Adres, SaveAndLoadAgainstADataSetAndXml) {
    data::ClientDataSet ds;
    for (const char* n : {"ID_ADRESU", "KRAJ", "WOJEWODZTWO", "POWIAT", "GMINA", "DZIELNICA", "MIASTO", "ULICA", "DOM",
                          "LOKAL", "KOD", "POCZTA", "TYP_ULICY", "TYP_ADRESU"})
        ds.AddField(n, std::string(n) == "ID_ADRESU" ? data::FieldType::ftInteger : data::FieldType::ftString, 40);
    ds.CreateDataSet();
    Adres a = leśna("Warszawa", true);
    a.setTypAdresu(Defines::taBrak);
    // The data set has no row yet, so save must throw; FAIL keeps the test from passing when it
    // does not.
    try {
        a.save(ds);
        FAIL();
    } catch (const VKExceptionNM& e) {
        EXPECT_EQ(e.getMessage(), "Błąd podczas próby zapisania danych adresowych");
        EXPECT_EQ(e.getDescription(), "Zbiór z danymi adresowymi jest pusty");
    }
    // Loading from the same empty data set does not throw, but leaves an address with an undefined
    // id.
    Adres loaded(ds);
    EXPECT_FALSE(loaded.getId().isDefined());
    ds.Append();
    a.save(ds);
    // An address without a type is stored as I, so it comes back as taInny and not as the taBrak
    // it was saved with. The unset country becomes NULL.
    EXPECT_EQ(ds.FieldByName("TYP_ADRESU").AsString(), "I");
    EXPECT_TRUE(ds.FieldByName("KRAJ").IsNull());
    ds.Post();
    loaded.load(ds);
    EXPECT_EQ(loaded.getTypAdresu(), Defines::taInny);
    EXPECT_EQ(loaded.getAdresText(true), a.getAdresText(true));
    auto xml = Adres().toXML();
    ASSERT_TRUE(xml);
    const std::string text = xml->ToXML();
    EXPECT_NE(text.find("ident=\"-1\""), std::string::npos) << text;
    ASSERT_TRUE(xml->getAttribute("kraj"));  // held with its empty value (the writer leaves it out)
    EXPECT_EQ(xml->getAttribute("kraj")->valueText(), "");
    // There is one attribute for each of the fourteen columns above, counted whether or not it has
    // a value.
    EXPECT_EQ(xml->getAttributes().getCount(), 14);
    EXPECT_LT(text.find("typAdresu"), text.find("miejscowosc"));
}

TEST(Podmiot, SharedHandleTypedAccessAndXml) {
    Messenger m('F');
    m.setNazwa("Kowalski");
    m.setImie("Jan");
    m.setNip("");
    m.setMiasto("Łódź");
    Podmiot p(m);
    EXPECT_EQ(p.getNazwa(), "Kowalski Jan");
    EXPECT_FALSE(p.getNip().isNull());  // a criterion is set even when empty
    EXPECT_TRUE(p.getKraj().isNull());
    // Copying a Podmiot copies the handle, not the data: the street set through the copy is seen
    // through p.
    Podmiot copy = p;
    copy.getAdres().setUlica("Piotrkowska");
    EXPECT_EQ(p.getUlica().value(), "Piotrkowska");
    EXPECT_EQ(p.useCount(), 2);
    // Setting new data detaches this handle alone; p keeps its person and becomes the sole user,
    // hence the count of 1.
    copy.set(new OsobaPrw(), Adres());
    EXPECT_EQ(p.getRodzaj(), 'F');
    EXPECT_EQ(copy.getRodzaj(), 'P');
    EXPECT_EQ(p.useCount(), 1);

    Podmiot empty;
    try {
        empty.getOsobaFiz();
        FAIL();
    } catch (const VKEPodmiot& e) {
        EXPECT_EQ(e.getMessage(), "Próba przekształcenia podmiotu na rodzaj osoby niezgodny z bieżącymi danymi");
        // rfind from position 0 compared with 0 tests that the description starts with this text.
        EXPECT_EQ(e.getDescription().rfind("Dane podmiotu są nieokreślone", 0), 0u);
    }
    OsobaFiz onlySurname;
    onlySurname.setNazwisko("Nowak");
    // The surname and first name are joined with a space even when the first name is missing, so
    // the space stays at the end.
    EXPECT_EQ(onlySurname.getNazwa(), "Nowak ");
    EXPECT_THROW(Podmiot(Messenger('Q')), VKExceptionNM);

    auto xml = p.toXML();
    ASSERT_TRUE(xml);
    const std::string t = xml->ToXML();
    EXPECT_NE(t.find("<OsobaFiz"), std::string::npos) << t;
    EXPECT_NE(t.find("nazwisko=\"Kowalski\""), std::string::npos) << t;
    EXPECT_NE(t.find("miejscowosc=\"Łódź\""), std::string::npos) << t;
    // An unset birth date is written as day zero of the date type, 1899-12-30, and is not left
    // out.
    EXPECT_NE(t.find("dataUr=\"1899-12-30\""), std::string::npos) << t;
    auto glw = OsobaGlw().toXML();
    EXPECT_EQ(glw->ToXML().find("nazwa"), std::string::npos);
}
