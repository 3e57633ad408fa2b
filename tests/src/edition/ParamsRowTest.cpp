// The register parameters read from the VK_PARAMS row when the register connection is made.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/ParamsXML.h"
#include "NomarisDb.h"
#include "xml/AttributeBase.h"
#include "xml/XMLElement.h"
#include "xml/XMLException.h"

using nms::ParamsNM;

namespace {

// Two digits per byte, high half first: 0xC5 gives 12 and 5, so "C5". The loop variable is
// unsigned because a negative char would index before the digit table.
std::string hex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : bytes) {
        r += d[c >> 4];
        r += d[c & 15];
    }
    return r;
}

// The text as UTF-16LE bytes, converted by iconv.
std::string utf16leByIconv(const std::string& utf8) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/params_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // The stream takes over fd, so fclose closes both. It must happen before iconv starts, or
    // buffered text might not be in the file yet.
    FILE* f = fdopen(fd, "wb");
    std::fwrite(utf8.data(), 1, utf8.size(), f);
    std::fclose(f);
    // Naming the byte order makes iconv leave out the byte order mark, so the row starts directly
    // with "<" as 3C 00.
    FILE* p = popen(("iconv -f UTF-8 -t UTF-16LE " + std::string(path)).c_str(), "r");
    std::string out;
    char buf[4096];
    // Appending by length matters: UTF-16 text is full of zero bytes, which would end a C string.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    std::remove(path);
    return out;
}

class ParamsRowTest : public ::testing::Test {
protected:
    // The operator must exist before the login. A fatal failure here skips the test body, so no
    // test goes on without a logged-in operator.
    void SetUp() override {
        db.addOperator(5, "JAN", "$NMIF");
        ASSERT_TRUE(db.login("JAN"));
    }
    // The text is spliced into a quoted SQL literal, so the XML passed in must not contain an
    // apostrophe.
    void putText(const std::string& xml) {
        db.exec("insert into VK_PARAMS (ID_SYSTEMU, SET_ID, XML) values (9999, 101, '" + xml + "')");
    }
    void putBytes(const std::string& bytes) {
        db.exec("insert into VK_PARAMS (ID_SYSTEMU, SET_ID, XML) values (9999, 101, x'" + hex(bytes) + "')");
    }
    // The row has to be inserted before this call, since the parameters are read while the
    // connection is made. They are returned by value and outlive the temporary connection.
    ParamsNM connect() { return nms::ConnectionNM(db.man(), true).getParams(); }
    NomarisDb db;
};

// Only the defaults' flags: forceWildcards on, the rest off, no address parts.
void expectDefaults(const ParamsNM& p, bool security) {
    EXPECT_FALSE(p.useUpperCase());
    EXPECT_FALSE(p.useDefAddress());
    EXPECT_FALSE(p.nipValidate());
    EXPECT_FALSE(p.showDetails());
    EXPECT_TRUE(p.forceWildcards());
    // The one flag that depends on the cause: on after an unreadable row, off when there is no
    // row.
    EXPECT_EQ(p.security(), security);
    EXPECT_EQ(p.impl().miejscowosc, "");
}

}  // namespace

// XML itself demands a lower-case "<?xml", yet rows with "<?XML" must be read without an error.
TEST_F(ParamsRowTest, TextRowWithUpperCaseDeclarationIsRead) {
    putText("<?XML version=\"1.0\" encoding=\"UTF-8\"?>"
            "<ParamsNM useUpperCase=\"true\" useDefAddress=\"true\" showDetails=\"true\" forceWildcards=\"false\" "
            "miejscowosc=\"Łódź\" kodPocztowy=\"90-001\"/>");
    nms::ConnectionNM conn(db.man(), true);
    EXPECT_EQ(conn.getParamsError(), "");
    ParamsNM p = conn.getParams();
    EXPECT_TRUE(p.useUpperCase());
    EXPECT_TRUE(p.showDetails());
    EXPECT_FALSE(p.forceWildcards());
    EXPECT_EQ(p.impl().miejscowosc, "Łódź");
    // impl() keeps the stored case, while this getter returns the upper-case form, Polish letters
    // included.
    EXPECT_EQ(p.getDefMiejscowosc(true), "ŁÓDŹ");
    EXPECT_EQ(p.impl().kodPocztowy, "90-001");
}

TEST_F(ParamsRowTest, Utf16LittleEndianRowIsDecoded) {
    putBytes(utf16leByIconv("<ParamsNM nipValidate=\"true\" security=\"false\" gmina=\"Żółkiewka\"/>"));
    ParamsNM p = connect();
    EXPECT_TRUE(p.nipValidate());
    EXPECT_FALSE(p.security());
    EXPECT_EQ(p.impl().gmina, "Żółkiewka");
    // The attribute is absent from the row, so the default remains.
    EXPECT_TRUE(p.forceWildcards());
}

TEST_F(ParamsRowTest, OnlyUpperCaseKeepsEveryOtherDefault) {
    putText("<?xml version=\"1.0\"?><ParamsNM useUpperCase=\"true\"/>");
    ParamsNM p = connect();
    EXPECT_TRUE(p.useUpperCase());
    EXPECT_TRUE(p.forceWildcards());
    EXPECT_FALSE(p.useDefAddress());
    EXPECT_FALSE(p.peselRequired());
    EXPECT_FALSE(p.security());
    EXPECT_EQ(p.impl().kraj, "");
}

// A row that exists but cannot be read keeps the defaults and the personal-data check on,
// with the error kept for the start-up; no row at all gives the plain defaults.
TEST_F(ParamsRowTest, UnreadableRowKeepsDefaultsWithTheCheckOn) {
    struct Case {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"flag True", "<?xml version=\"1.0\"?><ParamsNM useUpperCase=\"True\" nipValidate=\"true\"/>"},
        {"flag 1", "<?xml version=\"1.0\"?><ParamsNM useUpperCase=\"1\"/>"},
        {"wrong element", "<?xml version=\"1.0\"?><ParamsXX useUpperCase=\"true\"/>"},
        {"not XML", "<?xml version=\"1.0\"?><ParamsNM useUpperCase=\"true\""},
    };
    // One bad flag spoils the whole row: in "flag True" the valid nipValidate="true" is dropped
    // too, as expectDefaults wants it off. The constructor does not throw; the failure is seen
    // only through getParamsError.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("delete from VK_PARAMS where ID_SYSTEMU = 9999");
        putText(c.xml);
        nms::ConnectionNM conn(db.man(), true);
        expectDefaults(conn.getParams(), true);
        EXPECT_FALSE(conn.getParamsError().empty());
    }
    db.exec("delete from VK_PARAMS where ID_SYSTEMU = 9999");
    nms::ConnectionNM none(db.man(), true);
    expectDefaults(none.getParams(), false);
    EXPECT_TRUE(none.getParamsError().empty());
}

TEST(ParamsXMLTest, WritingGivesTheAddressAsUsedAndReadingIsStrict) {
    ParamsNM p;
    p.impl().miejscowosc = "Łódź";
    p.impl().gmina = "Zgierz";
    p.setNipValidate(true);
    {
        std::unique_ptr<xmlLib::XMLElement> e(nms::ParamsXML(p).toXML());
        EXPECT_EQ(e->getAttributes().getCount(), 18);
        // While useDefAddress is off, the address is written as empty text even though miejscowosc
        // and gmina are set. The attributes are still present.
        for (const char* key : {"miejscowosc", "gmina", "kraj"}) {
            xmlLib::AttributeBase* a = e->getAttribute(key);
            ASSERT_NE(a, nullptr) << key;
            EXPECT_EQ(a->valueText(), "") << key;
        }
        EXPECT_EQ(e->getAttribute("nipValidate")->valueText(), "true");
        EXPECT_EQ(e->getAttribute("forceWildcards")->valueText(), "true");
    }
    p.setUseDefAddress(true);
    p.setUseUpperCase(true);
    // With both flags on the address is written, but in upper case, so a round trip does not
    // restore "Łódź".
    ParamsNM back = nms::ParamsXML::read(nms::ParamsXML::write(p));
    EXPECT_EQ(back.impl().miejscowosc, "ŁÓDŹ");
    EXPECT_TRUE(back.nipValidate());
    EXPECT_TRUE(back.useDefAddress());

    nms::ParamsXML x(p);
    try {
        nms::ParamsXML::read("<Inny/>");
        ADD_FAILURE();
    } catch (const xmlLib::XMLException& e) {
        EXPECT_NE(std::string(e.what()).find("Niepoprawna nazwa elementu XML-owego. Powinno być 'ParamsNM', a jest 'Inny'."),
                  std::string::npos)
            << e.what();
    }
    std::unique_ptr<nms::ParamsXML> copy(x.clone());
    EXPECT_EQ(copy->getElementName(), "ParamsNM");
    EXPECT_EQ(copy->getTag(), 2);
    EXPECT_TRUE(copy->params().useDefAddress());
}
