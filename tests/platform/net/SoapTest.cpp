/*
 * Covers the SOAP stack from the bottom up: the XML parser, the building and reading of envelopes,
 * and the client talking to a local HTTP server. The parser is also used as a tool, to read back
 * the requests that SoapEnvelope and SoapClient write. Scripted answers are wrapped by envelope
 * and given a status and content type by soapReply. Failures are expected as NetError with a kind,
 * or as SoapFault when the answer holds a fault.
 */
#include "net/NetError.h"
#include "net/SoapClient.h"
#include "net/SoapEnvelope.h"
#include "net/XmlLite.h"

#include "LocalHttpServer.h"

#include <gtest/gtest.h>

using namespace net;
using testsupport::LocalHttpServer;
using testsupport::RecordedRequest;
using testsupport::ScriptedReply;

namespace {

const char* const kNs = "http://zazir.example/LoginZaZir";

// The body is inserted unescaped, so it must be well-formed XML. It may use the soap prefix, as
// the faults below do, because the outer element declares it.
std::string envelope(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The status is a parameter because the fault test sends its envelope with HTTP status 500.
ScriptedReply soapReply(const std::string& body, int status = 200)
{
    ScriptedReply r;
    r.status = status;
    r.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    r.body = envelope(body);
    return r;
}

}  // namespace

TEST(XmlLite, ReadsElementsTextAndReferences)
{
    // One document gathers a byte order mark, a declaration, a comment, a prefixed root, both
    // quote styles, character references, CDATA and an empty element.
    XmlNode root = parseXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- c -->"
                            "<a:root xmlns:a=\"urn:x\" k='v&amp;w'>x<b>&lt;&#x142;&#261;&gt;</b>"
                            "<![CDATA[<raw&>]]><c/>y</a:root>\n");
    EXPECT_EQ(root.localName(), "root");
    EXPECT_EQ(root.name, "a:root");
    ASSERT_EQ(root.attributes.size(), 2u);
    // The namespace declaration counts as an attribute and comes first, so k is at index 1.
    EXPECT_EQ(root.attributes[1].second, "v&w");
    // An element's text joins its own pieces and leaves out those of its children: "x", then the
    // CDATA content as written, then "y". The text of b is found only on b.
    EXPECT_EQ(root.text, "x<raw&>y");
    ASSERT_NE(root.child("b"), nullptr);
    EXPECT_EQ(root.child("b")->text, "<łą>");
    EXPECT_NE(root.child("c"), nullptr);
    EXPECT_EQ(root.child("d"), nullptr);
    // An answer in another declared encoding is read into UTF-8.
    EXPECT_EQ(parseXml("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>\xB3\xB1</a>").text, "łą");
}

TEST(XmlLite, RefusesWhatItDoesNotAccept)
{
    // A thousand start tags with no end tag. However deep the nesting, the parser has to finish
    // with the same Protocol error as for the other documents.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<a>";
    // Among the cases are an unquoted and a repeated attribute, an entity that XML does not
    // predefine, a reference to character zero, which XML forbids, and a second root element.
    const std::string bad[] = {
        "",
        "tekst",
        "<a><b></a></b>",
        "<a>",
        "<a x=1/>",
        "<a x='1' x='2'/>",
        "<a>&nbsp;</a>",
        "<a>&#0;</a>",
        "<a/><b/>",
        // No document type, so no entity expansion (external or recursive) at all.
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
        "<a><!DOCTYPE x></a>",
        deep,
    };
    for (const auto& doc : bad) {
        try {
            parseXml(doc);
            // The cut keeps the message readable, since the nested document is 3000 characters
            // long.
            ADD_FAILURE() << "accepted: " << doc.substr(0, 60);
        } catch (const NetError& e) {
            EXPECT_EQ(e.kind(), NetError::Kind::Protocol);
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(e.message().rfind("Nieprawidłowy dokument XML", 0), 0u) << e.message();
        }
    }
}

TEST(SoapEnvelope, RequestCarriesEscapedParametersInTheNamespace)
{
    // The login holds all five characters that XML predefines entities for.
    const std::string login = "Kowalski <admin> & \"syn\" 'x'";
    // A parser turns a literal CR LF into a single LF, so the carriage return survives only if
    // written as a character reference. The sequence "]]>" may not stand unescaped in text either.
    const std::string haslo = "ąę\r\n]]>";
    std::string xml = SoapEnvelope::buildRequest(kNs, "SprawdzLogin", {{"login", login}, {"haslo", haslo}});

    XmlNode root = parseXml(xml);
    EXPECT_EQ(root.localName(), "Envelope");
    const XmlNode* body = root.child("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->children.size(), 1u);
    const XmlNode& op = body->children[0];
    EXPECT_EQ(op.name, "SprawdzLogin");
    // The namespace is declared as the default on the operation element, so the unprefixed
    // parameters inside it belong to it too.
    ASSERT_EQ(op.attributes.size(), 1u);
    EXPECT_EQ(op.attributes[0], (std::pair<std::string, std::string>("xmlns", kNs)));
    ASSERT_EQ(op.children.size(), 2u);
    EXPECT_EQ(op.children[0].name, "login");
    EXPECT_EQ(op.children[0].text, login);
    EXPECT_EQ(op.children[1].name, "haslo");
    EXPECT_EQ(op.children[1].text, haslo);

    EXPECT_EQ(SoapEnvelope::action(kNs, "SprawdzLogin"), std::string(kNs) + "/SprawdzLogin");
    // The operation and parameter names become element names, so a space or markup in them is
    // refused, not escaped. The control character in the last value has no legal form in XML 1.0,
    // not even as a reference.
    EXPECT_THROW(SoapEnvelope::buildRequest(kNs, "Sprawdz Login", {}), NetError);
    EXPECT_THROW(SoapEnvelope::buildRequest(kNs, "op", {{"a><b", "x"}}), NetError);
    EXPECT_THROW(SoapEnvelope::buildRequest(kNs, "op", {{"a", std::string("x\x01y")}}), NetError);
}

TEST(SoapEnvelope, ResponseValueAndFault)
{
    EXPECT_EQ(SoapEnvelope::parseResponse(
                  envelope("<SprawdzLoginResponse xmlns=\"urn:x\"><SprawdzLoginResult>-1</SprawdzLoginResult>"
                           "</SprawdzLoginResponse>"),
                  "SprawdzLogin"),
              "-1");
    // Another result name, namespace prefixes and a header before the body.
    EXPECT_EQ(SoapEnvelope::parseResponse(
                  "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Header/><S:Body>"
                  "<ns1:SprawdzLoginResponse xmlns:ns1=\"urn:x\"><return>0</return></ns1:SprawdzLoginResponse>"
                  "</S:Body></S:Envelope>",
                  "SprawdzLogin"),
              "0");
    // The last argument is the HTTP status of the answer. It does not stop the envelope from being
    // read, and the fault carries it along.
    try {
        SoapEnvelope::parseResponse(envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                             "<faultstring>Brak użytkownika</faultstring></soap:Fault>"),
                                    "SprawdzLogin", 500);
        ADD_FAILURE() << "no fault raised";
    } catch (const SoapFault& f) {
        EXPECT_EQ(f.faultCode(), "soap:Server");
        EXPECT_EQ(f.faultString(), "Brak użytkownika");
        EXPECT_EQ(f.httpStatus(), 500);
        EXPECT_EQ(f.className(), "ESoapFault");
        EXPECT_NE(f.message().find("Brak użytkownika"), std::string::npos);
    }
    // In turn: well-formed markup that is no envelope, an envelope without a body, and an empty
    // body under a foreign namespace.
    for (const char* bad : {"<html><body>Error</body></html>",
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"/>",
                            "<soap:Envelope xmlns:soap=\"x\"><soap:Body/></soap:Envelope>"})
        EXPECT_THROW(SoapEnvelope::parseResponse(bad, "SprawdzLogin"), NetError) << bad;
}

TEST(SoapClient, RoundTripOverHttp)
{
    LocalHttpServer server;
    server.route("/ws/login.asmx", [](const RecordedRequest& rq) {
        // The operation element is copied out, because the parsed document is a temporary that
        // ends with this statement. If the body holds no operation, at() throws.
        XmlNode op = parseXml(rq.body).child("Body")->children.at(0);
        std::string login = op.child("login")->text;
        // The three answers cover a positive number, a negative one and zero, so callInt has to
        // handle the sign.
        std::string answer = login == "jan" ? "1" : login == "zablokowany" ? "-1" : "0";
        return soapReply("<SprawdzLoginResponse xmlns=\"" + std::string(kNs) + "\"><SprawdzLoginResult>" + answer
                         + "</SprawdzLoginResult></SprawdzLoginResponse>");
    });
    SoapClient client(server.url("/ws/login.asmx"), kNs);

    EXPECT_EQ(client.callInt("SprawdzLogin", {{"login", "jan"}, {"haslo", "x"}}), 1);
    // Read before the next call, which would become the last request.
    auto rq = server.lastRequest();
    EXPECT_EQ(rq.method, "POST");
    // The quotes are part of the header value, as SOAP 1.1 defines it.
    EXPECT_EQ(rq.header("SOAPAction"), "\"" + std::string(kNs) + "/SprawdzLogin\"");
    EXPECT_EQ(rq.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(client.callInt("SprawdzLogin", {{"login", "zablokowany"}, {"haslo", "x"}}), -1);
    EXPECT_EQ(client.callInt("SprawdzLogin", {{"login", "obcy"}, {"haslo", "x"}}), 0);
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST(SoapClient, FaultsErrorsAndBadValues)
{
    LocalHttpServer server;
    // A fault arrives with status 500, so the client must look into the body before it reports a
    // plain HTTP error. The page at /html500 has the same status but no envelope, and there the
    // HTTP error is the right result.
    server.reply("/fault", soapReply("<soap:Fault><faultcode>soap:Client</faultcode>"
                                     "<faultstring>Zły format</faultstring></soap:Fault>",
                                     500));
    server.reply("/html500", ScriptedReply::text("<html>awaria</html>", 500));
    // The same answer is good for call, which returns text, and bad for callInt, which needs a
    // number and reports a Protocol error.
    server.reply("/text", soapReply("<opResponse><opResult>abc</opResult></opResponse>"));
    server.reply("/plain", ScriptedReply::text("to nie jest SOAP"));

    EXPECT_THROW(SoapClient(server.url("/fault"), kNs).call("op", {}), SoapFault);
    try {
        SoapClient(server.url("/html500"), kNs).call("op", {});
        ADD_FAILURE();
    } catch (const NetError& e) {
        EXPECT_EQ(e.kind(), NetError::Kind::HttpStatus);
        EXPECT_EQ(e.httpStatus(), 500);
    }
    EXPECT_EQ(SoapClient(server.url("/text"), kNs).call("op", {}), "abc");
    try {
        SoapClient(server.url("/text"), kNs).callInt("op", {});
        ADD_FAILURE();
    } catch (const NetError& e) {
        EXPECT_EQ(e.kind(), NetError::Kind::Protocol);
    }
    // Status 200 alone is not enough: a body that is no XML still raises an error. On the next
    // line the host name fails to resolve, and that error also reaches the caller as a NetError.
    EXPECT_THROW(SoapClient(server.url("/plain"), kNs).call("op", {}), NetError);
    EXPECT_THROW(SoapClient("http://zazir.invalid/ws", kNs).call("op", {}), NetError);
}
