/*
 * Throws different kinds of exceptions and checks the record made from them: title, class name,
 * description and an XML element. The record can be built from the exception being handled at that
 * moment or directly from an exception object. Library exceptions bring their own title, database
 * errors get one derived from their codes, and the rest fall back to a general title. A network
 * failure is recognised by its message text and replaces the title whatever the type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "manager/config/ManagerContext.h"
#include "manager/config/VKException.h"
#include "dbf/EDBEngineError.h"
#include "sql/EIBInterBaseError.h"
#include "xml/AttributeBase.h"
#include "xml/XMLElement.h"
#include "xml/XMLSequence.h"

using namespace mng;

namespace {

// The record takes no argument and reads the exception in flight, so it has to be constructed
// inside the handler. Catching by ellipsis lets the same helper serve a thrown int as well as
// class types.
template <class F>
VKException::Info infoOf(F thrower)
{
    try {
        thrower();
    } catch (...) {
        return VKException::Info();
    }
    // Reached only if the callable returned normally; throwing makes the test fail instead of
    // checking an empty record.
    throw std::logic_error("nothing thrown");
}

// Names are collected in stored order, so a comparison with a list also checks the order of the
// attributes.
std::vector<std::string> attributeNames(const xmlLib::XMLElement& e)
{
    std::vector<std::string> names;
    for (int i = 0; i < e.getAttributes().getCount(); ++i)
        names.push_back(e.getAttributes().getAttribute(i)->getName());
    return names;
}

std::vector<std::string> childNames(const xmlLib::XMLSequence& e)
{
    std::vector<std::string> names;
    for (int i = 0; i < e.getCount(); ++i)
        names.push_back(e.getElement(i)->getName());
    return names;
}

}  // namespace

TEST(VKExceptionTest, ClassificationTable)
{
    struct Case {
        std::function<void()> thrower;
        std::string title, className, description;
    };
    // Rows worth knowing: code 335544721 gets a connection title while 335544665 gets the general
    // InterBase one. An engine code without its own text is shown split into bytes: 0x2801 is
    // 10241, high byte 0x28 = 40, low byte 1, hence "40/1". An empty entry list falls back to the
    // general title. A conversion error is reported under the base name "Exception", and a thrown
    // int as "Unknown".
    std::vector<Case> cases = {
        {[] { throw VKEDefault("Tytuł", "Szczegóły", "src\\a", "A::b", 5); }, "Tytuł", "VKEDefault", "Szczegóły"},
        {[] { throw sql::EIBClientError("brak", 1, -2); }, "Klient InterBase (IB Code=1, SQL Code=-2)", "EIBClientError", "brak"},
        {[] { throw sql::EIBInterBaseError("sieć", 335544721, -902); },
         "Błąd połaczenia z odległa baza danych: 335544721, SQL Code=-902)", "EIBInterBaseError", "sieć"},
        {[] { throw sql::EIBInterBaseError("klucz", 335544665, -803); },
         "Błąd InterBase (IB Code=335544665, SQL Code=-803)", "EIBInterBaseError", "klucz"},
        // The engine's title comes from the last entry of its list.
        {[] { throw dbf::EDBEngineError(std::vector<dbf::DBIErrorEntry>{{dbf::dbiErrLocked, "blokada"},
                                                                           {dbf::dbiErrKeyViol, "klucz"}}); },
         "Powtórzona wartość klucza głównego", "EDBEngineError", "klucz"},
        {[] { throw dbf::EDBEngineError(std::vector<dbf::DBIErrorEntry>{{dbf::dbiErrKeyViol, "klucz"},
                                                                           {0x2801, "zablokowana"}}); },
         "Motor BDE (10241, 40/1)", "EDBEngineError", "zablokowana"},
        {[] { throw dbf::EDBEngineError(std::vector<dbf::DBIErrorEntry>{}); },
         "Błąd podczas wykonywania programu", "EDBEngineError", ""},
        {[] { throw core::EDatabaseError("zbiór"); }, "Błąd bazy danych", "EDatabaseError", "zbiór"},
        {[] { throw core::EConvertError("liczba"); }, "Błąd podczas wykonywania programu", "Exception", "liczba"},
        {[] { throw std::runtime_error("std"); }, "Błąd podczas wykonywania programu", "std::exception", "std"},
        {[] { throw 42; }, "Błąd podczas wykonywania programu", "Unknown", "Błąd nieznanego rodzaju"},
    };
    for (const Case& c : cases) {
        VKException::Info info = infoOf(c.thrower);
        EXPECT_EQ(info.getTitle(), c.title);
        EXPECT_EQ(info.getClassName(), c.className);
        EXPECT_EQ(info.getDescription(), c.description);
        // Stops before the next line would dereference a missing element, and names the failing
        // row.
        ASSERT_TRUE(info.getXML()) << c.className;
        EXPECT_EQ(info.getXML()->getAttribute("type")->asString(), c.className);
    }
}

TEST(VKExceptionTest, EmptyTitleGetsTheDefaultButTheElementKeepsItsTexts)
{
    VKException::Info info = infoOf([] { throw VKEDefault("", "", "f", "F::g", 0); });
    EXPECT_EQ(info.getTitle(), "Błąd podczas wykonywania programu");
    auto* xml = info.getXML();
    ASSERT_TRUE(xml);
    // An absent attribute is reported as a null pointer, so the default title given to the record
    // was not written into the element.
    EXPECT_EQ(xml->getAttribute("msg"), nullptr);
    EXPECT_EQ(xml->getAttribute("file"), nullptr);  // line 0: no place
    EXPECT_EQ(xml->find("exception:ExcMessage"), nullptr);
}

TEST(VKExceptionTest, ElementOfAFrameworkException)
{
    VKException e("Nie zostało wybrane żadne łącze do bazy danych", "PROGMAIN\\platform",
                  "Platform::initialize", 225);
    auto xml = e.toXML();
    ASSERT_TRUE(xml);
    // The list fixes the order as well as the set: place attributes come last, and they appear
    // because the line number is not 0.
    std::vector<std::string> expected = {"date", "type", "msg", "libVer", "exeDate", "file", "func", "line"};
    EXPECT_EQ(attributeNames(*xml), expected);
    EXPECT_EQ(xml->getAttribute("type")->asString(), "VKException");
    EXPECT_EQ(xml->getAttribute("libVer")->asString(), "4.31");
    EXPECT_EQ(xml->getAttribute("line")->asString(), "225");
    EXPECT_EQ(childNames(*xml), (std::vector<std::string>{"Message", "Details", "ExcMessage"}));
    std::string text = xml->ToXML();
    // Only the beginning is compared, because the date that follows changes from run to run.
    EXPECT_EQ(text.rfind("<exception date=\"", 0), 0u);
    // Pins the exact layout: the line number closes the start tag, and the first child follows
    // after a carriage return and line feed.
    EXPECT_NE(text.find(" line=\"225\">\r\n<Message >Nie zostało"), std::string::npos);
}

TEST(VKExceptionTest, DatabaseErrorDescriptionAndQuery)
{
    VKEDatabase none("Błąd", "s", "f", 1, "");
    EXPECT_EQ(none.getDescription(), "");
    EXPECT_EQ(none.toXML()->find("exception:query"), nullptr);
    // The quotes inside the statement are not doubled or escaped in the description. The query
    // element carries the bare statement without the leading word.
    VKEDatabase withSql("Błąd", "s", "f", 1, "select * from T where a < 'x'");
    EXPECT_EQ(withSql.getDescription(), "Zapytanie: 'select * from T where a < 'x''");
    auto xml = withSql.toXML();
    ASSERT_TRUE(xml->find("exception:query"));
    EXPECT_EQ(xml->find("exception:query")->getContent(), "select * from T where a < 'x'");
    // When a cause is given, its message becomes the description and the statement no longer
    // appears there.
    VKEDatabase wrapped("Błąd", "s", "f", 1, core::EDatabaseError("przyczyna"), "select 1");
    EXPECT_EQ(wrapped.getDescription(), "przyczyna");
    EXPECT_EQ(wrapped.getTitle(), "Błąd");
}

TEST(VKExceptionTest, NetworkMarker)
{
    // The host is cut out from between the quotes after the marker, so "Serwer1" ends up in the
    // description.
    auto info = infoOf([] {
        throw core::Exception("Unable to complete network request to host \"Serwer1\". Failed");
    });
    EXPECT_EQ(info.getTitle(), "Błąd podczas nawiązywania połączenia z bazą danych");
    EXPECT_EQ(info.getDescription(),
              "Nieudana próba połączenia z serwerem bazy danych (IP: 'Serwer1') spowodowana błędem sieci");
    auto noHost = infoOf([] {
        // Two things at once: the marker is found regardless of case, and without a closing quote
        // the host is left out instead of taking the rest of the text.
        throw core::Exception("UNABLE TO COMPLETE NETWORK REQUEST TO HOST \"serwer bez końca");
    });
    EXPECT_EQ(noHost.getDescription(),
              "Nieudana próba połączenia z serwerem bazy danych spowodowana błędem sieci");
    auto vk = infoOf([] {
        // The marker sits in the title here. The record's title is replaced, but the element keeps
        // the text the exception was thrown with.
        throw VKEDefault("unable to complete network request to host \"h\"", "d", "s", "f", 3);
    });
    EXPECT_EQ(vk.getTitle(), "Błąd podczas nawiązywania połączenia z bazą danych");
    EXPECT_EQ(vk.getXML()->getAttribute("msg")->asString(), "unable to complete network request to host \"h\"");
}

TEST(VKExceptionTest, MessageLineFeedsAndSpecialCharacters)
{
    // The control character with code 1 becomes a question mark, while line breaks and markup
    // characters come back unchanged from the element's content.
    auto info = infoOf([] { throw core::Exception("a\r\nb <&> \"c\"\x01"); });
    auto* xml = info.getXML();
    EXPECT_EQ(xml->getAttribute("msg")->asString(), "Błąd podczas wykonywania programu");
    EXPECT_EQ(xml->find("exception:Details")->getContent(), "a\r\nb <&> \"c\"?");
    // In the attribute the line feed turns into a space and the carriage return stays, so "a\r\nb"
    // reads "a\r b". The child element keeps the text as given.
    auto direct = VKException::Info::buildXML("X", 0, "a\r\nb", "", "");
    EXPECT_EQ(direct->getAttribute("msg")->asString(), "a\r b");
    EXPECT_EQ(direct->find("exception:Message")->getContent(), "a\r\nb");
    // Neither the user nor the system data is added when this builder is called directly with
    // these arguments.
    EXPECT_EQ(direct->getAttribute("user"), nullptr);
    EXPECT_EQ(direct->find("exception:systemInfo"), nullptr);
}

TEST(VKExceptionTest, InfoFromAnObject)
{
    // Building from an object needs no active handler, unlike the default constructor. The library
    // exception keeps its real class name, details and line.
    VKException::Info plain{core::Exception("zwykły")};
    EXPECT_EQ(plain.getClassName(), "Exception");
    EXPECT_EQ(plain.getTitle(), "Błąd podczas wykonywania programu");
    VKException::Info vk{VKEDefault("T", "D", "s", "f", 2)};
    EXPECT_EQ(vk.getClassName(), "VKEDefault");
    EXPECT_EQ(vk.getDescription(), "D");
    EXPECT_EQ(vk.getLine(), 2);
}

TEST(VKExceptionTest, NotInitialisedError)
{
    try {
        // Depends on the manager not having been initialised in this process; the call must then
        // raise instead of returning some default id.
        ManagerContext::current().runningSystemID();
        FAIL();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getTitle(), "Błąd wykonania programu");
        EXPECT_EQ(e.getDescription(), "Biblioteka zoDoradav nie została zainicjowana");
        EXPECT_EQ(e.getLine(), 147);
    }
}
