/*
 * Checks the XML form of the configuration through ConfigurationIO: reading, writing, choosing the
 * form by file extension, and the errors raised. Documents are kept as UTF-8 literals, written to
 * a scratch directory as Windows-1250 and loaded into a new Configuration. One large document
 * serves the reading, round-trip and file-mode tests, with its user and password enciphered just
 * before use. Smaller documents pin down single rules, such as ids compared without regard to
 * case, references resolved against global links, and defaults for absent attributes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../../TestFiles.h"
#include "core/CodePage.h"
#include "core/Exception.h"
#include "manager/config/CipherBase.h"
#include "manager/config/Configuration.h"
#include "manager/config/iotypes/ConfigurationIO.h"
#include "manager/config/iotypes/ConfigurationIOXml.h"
#include "xml/XMLException.h"

using namespace mng;
using mngtest::readFile;
using mngtest::writeFile;

namespace {

class XmlFormTest : public ::testing::Test {
protected:
    void SetUp() override { dir = mngtest::scratchDir("xml"); }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Writes a document (UTF-8 here) as the Windows-1250 file it stands for.
    std::string file(const std::string& name, const std::string& body)
    {
        // The declaration and the transcoded bytes have to agree, or the Polish letters would be
        // misread. Bodies passed in therefore start at the root element and bring no declaration
        // of their own.
        writeFile(path(name), core::toCp1250("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n" + body));
        return path(name);
    }
    // The name goes to ConfigurationIO unchanged, so callers pass a full path, usually the result
    // of file() or path().
    Configuration load(const std::string& name)
    {
        Configuration c;
        ConfigurationIO(name, c).load();
        return c;
    }
    std::string dir;
};

std::string enc3(const std::string& s) { return CipherBase::getCipher(2).encode(s); }

// The sample holds the irregular input the tests rely on: padded names and owners, references
// spelled "MAIN" to a link called "main", a parameter without a key, a link named by its text, and
// an application without a name. The marks %U% and %P% are filled in by velmoraDocument().
const char* const kVelmora = R"(<configuration title="Konfiguracja" owner="  Gmina Żółkiewka " version="3.0">
  <glbLinks>
    <link id="main" alias="C:\dane\velmora.fdb" kind="Firebird" protocol="file" user="%U%" password="%P%" charSet="WIN1250" dialect="1" name="Baza główna">
      <parameters>
        <parameter key="sqldialect" value="1" force="true" libType="dbExpress" name="Dialekt"/>
      </parameters>
    </link>
    <link id="arch" alias="srv:/d/arch.fdb" kind="interbase" protocol="TCPIP" owner=" Archiwum ">Archiwum</link>
    <linkref idlink="MAIN"/>
  </glbLinks>
  <applications>
    <application sysid="512" name=" Rejestr opłat ">
      <links>
        <link id="local" alias="lokalna.fdb" name="Lokalna"/>
        <linkref idlink="MAIN" name="Główna w Velmorze"/>
        <linkref idlink="arch"/>
      </links>
      <pars>
        <parameter key="nmSecurity" value="1"/>
        <parameter value="bez klucza"/>
      </pars>
    </application>
    <application sysid="1">
      <links><linkref idlink="main"/></links>
    </application>
  </applications>
</configuration>)";

std::string velmoraDocument()
{
    std::string s = kVelmora;
    // Both marks must stay in the literal: if find() returned npos, replace() would throw
    // std::out_of_range.
    s.replace(s.find("%U%"), 3, enc3("SYSDBA"));
    // The password contains markup characters and a Polish letter, so the tests show that it comes
    // back intact from an XML attribute.
    s.replace(s.find("%P%"), 3, enc3("tajne&<hasło>"));
    return s;
}

}  // namespace

TEST_F(XmlFormTest, VelmoraWithGlobalLinksReferencesAndApplications)
{
    Configuration c = load(file("velmora.xml", velmoraDocument()));
    EXPECT_EQ(c.getTitle(), "Konfiguracja");
    // The spaces around the owner in the document are trimmed; the link's owner and the
    // application's name are treated alike further down.
    EXPECT_EQ(c.getOwner(), "Gmina Żółkiewka");
    EXPECT_EQ(c.getVersion(), "3.0");
    ASSERT_EQ(c.getLinks().count(), 2);  // the linkref among global links is dropped

    const ConnectionInfo& main = c.getLinks().at(0).getConnectionInfo();
    EXPECT_EQ(main.getId(), "main");
    EXPECT_EQ(main.getName(), "Baza główna");
    EXPECT_EQ(main.getAlias(), "C:\\dane\\velmora.fdb");
    // Kind and protocol words become numbers: "Firebird" gives kind 3 and "interbase" kind 1,
    // while "file" gives protocol 3 and "TCPIP" protocol 1.
    EXPECT_EQ(main.getKind(), 3);
    EXPECT_EQ(main.getProtocol(), 3);
    EXPECT_EQ(main.getUser(), "SYSDBA");
    EXPECT_EQ(main.getPassword(), "tajne&<hasło>");
    ASSERT_EQ(main.getParameters().count(), 1);
    EXPECT_TRUE(main.getParameters().at(0).isForced());
    // The libType "dbExpress" is turned into library number 1.
    EXPECT_EQ(main.getParameters().at(0).getLibType(), 1);
    EXPECT_EQ(main.getParameters().at(0).getName(), "Dialekt");

    const ConnectionInfo& arch = c.getLinks().at(1).getConnectionInfo();
    EXPECT_EQ(arch.getName(), "Archiwum");  // from the text content
    EXPECT_EQ(arch.getOwner(), "Archiwum");
    EXPECT_EQ(arch.getKind(), 1);
    EXPECT_EQ(arch.getProtocol(), 1);

    ASSERT_EQ(c.getApplications().count(), 2);
    const auto& app = c.getApplications().at(0);
    EXPECT_EQ(app.getSysID(), SysID(512));
    EXPECT_EQ(app.getName(), "Rejestr opłat");
    ASSERT_EQ(app.getLinks().count(), 3);
    EXPECT_FALSE(app.getLinks().at(0).isReference());
    EXPECT_TRUE(app.getLinks().at(1).isReference());
    // The reference finds "main" without regard to case but keeps the id as it was spelled. A name
    // of its own replaces that of the target, while the connection data, password included, comes
    // from the target.
    EXPECT_EQ(app.getLinks().at(1).getId(), "MAIN");
    EXPECT_EQ(app.getLinks().at(1).getName(), "Główna w Velmorze");
    EXPECT_EQ(app.getLinks().at(1).getConnectionInfo().getPassword(), "tajne&<hasło>");
    // This reference has no name attribute, so it shows the target's name.
    EXPECT_EQ(app.getLinks().at(2).getName(), "Archiwum");
    EXPECT_EQ(app.getParameters().count(), 1);  // a parameter without key is skipped
    EXPECT_EQ(app.getParameters().valueOf("nmSecurity"), "1");
    // The application with sysid 1 has no name attribute and receives this one.
    EXPECT_EQ(c.getApplications().at(1).getName(), "ADMIN");
    // The link "local" is defined inside an application, so findLink() has to look beyond the
    // global links.
    EXPECT_EQ(c.findLink("local")->getName(), "Lokalna");
}

TEST_F(XmlFormTest, WrittenFileReadsBackTheSame)
{
    Configuration c = load(file("velmora.xml", velmoraDocument()));
    std::string out = path("zapis.xml");
    // saveAs() writes to the path it is given, not to the one the object was built with.
    ConfigurationIO(path("velmora.xml"), c).saveAs(out);
    std::string bytes = readFile(out);
    // rfind() with position 0 can match at the very start alone, so this tests a prefix: the
    // declaration, a CRLF, then the root with title as its first attribute.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n<configuration title=", 0), 0u);
    EXPECT_NE(bytes.find(core::toCp1250("Gmina Żółkiewka")), std::string::npos);
    EXPECT_EQ(bytes.find("tajne"), std::string::npos);  // the password is stored enciphered
    // An empty parameter list is still written, as an empty element.
    EXPECT_NE(bytes.find("<parameters />"), std::string::npos);

    Configuration back = load(out);
    EXPECT_EQ(back.getOwner(), c.getOwner());
    ASSERT_EQ(back.getLinks().count(), 2);
    // Equality here needs both directions of the cipher: enciphered on saving, deciphered on
    // loading.
    EXPECT_EQ(back.getLinks().at(0).getConnectionInfo().getPassword(), "tajne&<hasło>");
    EXPECT_EQ(back.getLinks().at(1).getName(), "Archiwum");
    const auto& app = back.getApplications().at(0);
    ASSERT_EQ(app.getLinks().count(), 3);
    // A reference is written as a reference and not expanded into a full link; otherwise this flag
    // would be lost.
    EXPECT_TRUE(app.getLinks().at(2).isReference());
    EXPECT_EQ(app.getLinks().at(2).getName(), "Archiwum");
    EXPECT_EQ(app.getLinks().at(1).getName(), "Główna w Velmorze");
    EXPECT_EQ(app.getParameters().valueOf("nmSecurity"), "1");
    EXPECT_EQ(back.getApplications().at(1).getName(), "ADMIN");
}

// The links' passwords are only enciphered: the file is the owner's alone, when it is made
// and when it is written over a file an older version left readable by others.
TEST_F(XmlFormTest, SavedFileIsOwnerOnly)
{
    Configuration c = load(file("velmora.xml", velmoraDocument()));
    // Returns the permission bits, with the file type masked off. EXPECT_EQ is used because the
    // ASSERT macros return without a value and would not compile in a lambda that returns one.
    auto mode = [](const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st.st_mode & 0777;
    };
    // Both the XML and the INI writer are covered. The first save creates the file; chmod then
    // opens it to 0644, and the second save has to bring it back to 0600, which a mode given at
    // creation alone would not do.
    for (const std::string name : {"zapis.xml", "zapis.ini"}) {
        ConfigurationIO(path(name), c).save();
        EXPECT_EQ(mode(path(name)), 0600u) << name;
        ASSERT_EQ(::chmod(path(name).c_str(), 0644), 0);
        ConfigurationIO(path(name), c).save();
        EXPECT_EQ(mode(path(name)), 0600u) << name;
    }
}

TEST_F(XmlFormTest, FormChosenByExtension)
{
    Configuration c;
    // Constructing the object is enough to choose the form, and these files need not exist. Case
    // is ignored, a name without an extension is accepted, and the dot in "kat.alog/plik" belongs
    // to the directory, not to the file.
    for (std::string name : {"a.XML", "a.xMl", "a.xmk", "bez_rozszerzenia", "kat.alog/plik", "a.ini", "a.SQN"})
        EXPECT_NO_THROW(ConfigurationIO(path(name), c)) << name;
    // A trailing dot counts as an unsupported extension, unlike a name with no dot at all.
    for (std::string name : {"a.txt", "a."}) {
        try {
            ConfigurationIO io(name, c);
            FAIL() << name;
        } catch (const VKEConfigurationIO& e) {
            EXPECT_EQ(e.getTitle(), "Błąd podczas odczytywania danych konfiguracyjnych");
            EXPECT_EQ(e.getDescription(), "Nieobsługiwany rodzaj rozszerzenia pliku (nazwa pliku: '" + name + "')");
        }
    }
}

TEST_F(XmlFormTest, MalformedFilesRaiseThePartsMessages)
{
    const std::string bad = "Nieprawidłowy plik z danymi konfiguracyjnymi. ";
    // Pairs a document body with the exact message expected, so a change of wording in the reader
    // shows up here.
    struct Case { const char* body; std::string message; };
    // The cases follow the reader's checks from the root inwards. The root must be "configuration"
    // even when "applications" is present. A reference must come after the link it names: with 'b'
    // defined just behind it, it is still reported as pointing nowhere. A wrongly named
    // application element is reported as lacking its link list, although it has one.
    std::vector<Case> cases = {
        {"<inny><applications/></inny>", bad + "Brak elementu 'configuration:applications'"},
        {"<configuration/>", bad + "Brak elementu 'configuration:applications'"},
        {"<configuration><glbLinks><baza id='x'/></glbLinks><applications/></configuration>",
         bad + "Przetwarzany węzeł nie jest definicją łącza."},
        {"<configuration><glbLinks><link alias='x'/></glbLinks><applications/></configuration>",
         bad + "Identyfikator łącza nie może być pusty."},
        {"<configuration><glbLinks><linkref/></glbLinks><applications/></configuration>",
         bad + "Referencja do łącza ma pusty identyfikator."},
        {"<configuration><glbLinks><linkref idlink='b'/><link id='b'/></glbLinks><applications/></configuration>",
         bad + "Referencja do łącza wskazuje na nieistniejące łącze."},
        {"<configuration><applications><application><links/></application></applications></configuration>",
         "Niepoprawna definicja aplikacji (element 'application'): brak identyfikatora systemu"},
        {"<configuration><applications><application sysid='512'/></applications></configuration>",
         "Niepoprawna definicja aplikacji (element 'application'): brak listy łącz"},
        {"<configuration><applications><aplikacja sysid='512'><links/></aplikacja></applications></configuration>",
         "Niepoprawna definicja aplikacji (element 'application'): brak listy łącz"},
    };
    for (const Case& c : cases) {
        try {
            load(file("bad.xml", c.body));
            FAIL() << c.body;
        } catch (const VKEConfigXml& e) {
            // The body is printed on failure, since the cases share one loop.
            EXPECT_EQ(e.getMessage(), c.message) << c.body;
            EXPECT_EQ(e.className(), "VKEConfigXml");
        }
    }
}

TEST_F(XmlFormTest, ErrorsOfOtherLayersPassThrough)
{
    // An unclosed document fails in the XML parser, and its exception arrives without being turned
    // into a VKEConfigXml.
    EXPECT_THROW(load(file("a.xml", "<configuration><applications>")), xmlLib::XMLException);
    try {
        load(path("brak.xml"));
        FAIL();
    } catch (const VKEConfigXml& e) {
        EXPECT_EQ(e.getTitle(), "Plik z danymi konfiguracyjnymi ('" + path("brak.xml") + "') nie został otwarty");
    }
    EXPECT_THROW(load("http://localhost:1/velmora.xml"), VKEConfigXml);  // never fetched
    // "1a" is not a number, and the conversion error reaches the caller as it is.
    EXPECT_THROW(load(file("a.xml", "<configuration><applications><application sysid='1a'><links/>"
                                    "</application></applications></configuration>")),
                 core::EConvertError);
    // In a version 3.0 document the password is expected to be enciphered; "abc!" cannot be
    // deciphered, which is an error and not a reason to take it as plain text.
    EXPECT_THROW(load(file("a.xml", "<configuration version='3.0'><glbLinks><link id='a' password='abc!'/>"
                                    "</glbLinks><applications/></configuration>")),
                 core::Exception);
    // Ids of global links are compared without regard to case, so "x" and "X" clash.
    EXPECT_THROW(load(file("a.xml", "<configuration><glbLinks><link id='x'/><link id='X'/></glbLinks>"
                                    "<applications/></configuration>")),
                 VKELinkRepeated);
    try {
        // The file is not zero bytes long: file() still writes the declaration, so the parser
        // meets a document without a root element.
        load(file("a.xml", ""));
        FAIL();
    } catch (const xmlLib::XMLException& e) {
        // Just the start of the text is compared, leaving the parser's own details free to vary.
        EXPECT_EQ(std::string(e.message()).rfind("Błąd podczas parsowania dokumentu XML", 0), 0u);
    }
}

TEST_F(XmlFormTest, ReadingRules)
{
    Configuration c = load(file("a.xml", R"(<configuration>
<glbLinks><link id="abc" name="G"/></glbLinks>
<links><link id="inne"/></links>
<applications>
  <application sysid="-4"><links><linkref idlink="ABC"/><LINK id="duze"><parameters><parameter key="k"/></parameters></LINK></links>
    <parameters><parameter key="a" force="True"/></parameters></application>
  <application sysid="8"><links><link id="abc"/></links></application>
</applications></configuration>)"));
    // Without a version attribute the configuration counts as "1.0".
    EXPECT_EQ(c.getVersion(), "1.0");
    ASSERT_EQ(c.getLinks().count(), 1);  // "links" is ignored when "glbLinks" is there
    const auto& app = c.getApplications().at(0);
    // A negative sysid is accepted and becomes 0, where "1a" in the test above raises an error.
    EXPECT_EQ(app.getSysID(), SysID(0));
    EXPECT_EQ(app.getLinks().at(0).getId(), "ABC");
    EXPECT_EQ(app.getLinks().at(0).getName(), "G");
    // The upper-case element is taken as a link, but the parameter inside it is not read.
    EXPECT_TRUE(app.getLinks().at(1).getConnectionInfo().getParameters().isEmpty());
    // The force attribute must be exactly "true"; "True" leaves the parameter unforced. The list
    // itself is read from "parameters" here and from "pars" in the large document.
    EXPECT_FALSE(app.getParameters().at(0).isForced());
    EXPECT_EQ(c.getApplications().count(), 2);  // the same id in two applications is fine
}

TEST_F(XmlFormTest, EmptyApplicationsAndIndentedNames)
{
    Configuration empty = load(file("a.xml", "<configuration><applications/></configuration>"));
    EXPECT_EQ(empty.getApplications().count(), 0);
    Configuration indented = load(file("b.xml", "<configuration><glbLinks><link id=\"x\">\n  <parameters/>\n</link>"
                                                 "</glbLinks><applications/></configuration>"));
    // With no name attribute the name is the link's text, untrimmed: the line break and two spaces
    // before the inner element plus the line break after it.
    EXPECT_EQ(indented.getLinks().at(0).getName(), "\n  \n");
}

TEST_F(XmlFormTest, UnwritableFile)
{
    Configuration c;
    try {
        // The parent directory does not exist and is not created by the save, so opening the file
        // for writing fails.
        ConfigurationIO(dir + "/brak/katalogu.xml", c).save();
        FAIL();
    } catch (const VKEConfigXml& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby otwarcia pliku do zapisania danych konfiguracyjnych ('" +
                                    dir + "/brak/katalogu.xml')");
    }
}
