/*
 * Turns an XML document into the Configuration and back. load parses the file and reads the global
 * links first, then each application with its links and parameters; toText builds the tree in
 * memory and save writes it. Links pass through placeLink and createLink, which picks
 * createLinkMain for a full definition or createLinkRef for a reference to a global link already
 * loaded. Both directions work on the shared configuration_ and use its cipher for user and
 * password, so element names, attribute names and cipher must stay in step between reader and
 * writer.
 */
#include "manager/config/iotypes/ConfigurationIOXml.h"

#include "core/CodePage.h"
#include "manager/config/Cp1250Text.h"
#include "core/Convert.h"
#include "core/Files.h"
#include "core/Text.h"
#include "manager/config/CipherBase.h"
#include "manager/config/iotypes/ConfigFile.h"
#include "xml/AttributeBase.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLHeader.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

namespace {

const char* const kConfigurationIOXmlSource = "source\\config\\iotypes\\configuration_io_xml";

// Callers pass their own name and __LINE__, so the error points at them. Being noreturn, it lets
// them use a checked pointer right after the test and lets createLink end without a return.
[[noreturn]] void fail(const std::string& message, const char* function, int line)
{
    throw VKEConfigXml(message, kConfigurationIOXmlSource, function, line);
}

// An attribute's value, empty when missing.
std::string attr(const xmlLib::XMLElement& e, const std::string& path)
{
    xmlLib::AttributeBase* a = e.getAttribute(path);
    return a ? a->asString() : std::string();
}

// The children of an element (a read element is always a sequence).
int childCount(const xmlLib::XMLElement& e)
{
    // Null and non-sequence casts count as 0, so loops over such an element simply do nothing.
    auto* s = dynamic_cast<const xmlLib::XMLSequence*>(&e);
    return s ? s->getCount() : 0;
}

// Needs a sequence and an index below childCount(e), as the static_cast checks nothing. Loops
// bounded by childCount meet both conditions.
xmlLib::XMLElement& child(const xmlLib::XMLElement& e, int i)
{
    return *static_cast<const xmlLib::XMLSequence&>(e).getElement(i);
}

// Reads one parameter, taking the element's text as its name when the attribute is missing. An
// entry without a key is skipped silently, whereas a link without an id fails the whole load.
void readParameter(const xmlLib::XMLElement& e, Parameters& into)
{
    std::string key = attr(e, "key");
    std::string name = attr(e, "name");
    if (name.empty())
        name = e.getContent();
    if (key.empty())
        return;
    // Only the exact text "true" forces a parameter; "True" or "1" read as not forced.
    into.add(Parameter(key, attr(e, "value"), name, attr(e, "force") == "true", attr(e, "libType")));
}

// A null list is allowed, so callers can pass the result of find directly.
void readParameters(xmlLib::XMLElement* list, Parameters& into)
{
    if (!list)
        return;
    for (int i = 0; i < childCount(*list); ++i)
        readParameter(child(*list, i), into);
}

void addAttr(xmlLib::XMLElement& e, const char* name, const std::string& value)
{
    e.addAttribute(new xmlLib::AttributeStr(name, value));
}

// With a parent the new sequence is attached at once and the returned pointer serves to fill it
// in; with null it stays unattached.
xmlLib::XMLSequence* newSequence(const char* name, xmlLib::XMLSequence* parent)
{
    auto* s = new xmlLib::XMLSequence(name, 0, -1, nullptr);
    if (parent)
        parent->addElement(s);
    return s;
}

// The list element is written even when there are no parameters. The names must match those
// readParameter asks for.
void writeParameters(const Parameters& params, xmlLib::XMLSequence& parent)
{
    xmlLib::XMLSequence* list = newSequence("parameters", &parent);
    for (const Parameter& p : params) {
        xmlLib::XMLSequence* e = newSequence("parameter", list);
        addAttr(*e, "key", p.getKey());
        addAttr(*e, "value", p.getValue());
        addAttr(*e, "name", p.getName());
        addAttr(*e, "force", p.isForced() ? "true" : "false");
        addAttr(*e, "libType", ConnectionInfo::libTypeName(p.getLibType()));
    }
}

// Writes a reference as just its target's id and perhaps a name, and any other link with its full
// connection data. createLinkRef looks the id up again on loading.
void writeLinks(const Configuration::Links& links, const CipherBase& cipher,
                xmlLib::XMLSequence& list)
{
    for (const auto& l : links) {
        const ConnectionInfo& ci = l->getConnectionInfo();
        if (auto* ref = dynamic_cast<const Configuration::LinkRef*>(l.get())) {
            xmlLib::XMLSequence* e = newSequence("linkref", &list);
            addAttr(*e, "idlink", ref->getId());
            // The name is left out when it equals the connection's name apart from letter case, so
            // "Main" against "MAIN" writes nothing.
            if (!core::AnsiSameText(ref->getName(), ci.getName()))
                addAttr(*e, "name", ref->getName());
            continue;
        }
        xmlLib::XMLSequence* e = newSequence("link", &list);
        addAttr(*e, "id", l->getId());
        addAttr(*e, "alias", ci.getAlias());
        // User and password are stored encoded; createLinkMain decodes them with the same
        // configuration's cipher, so the two places must change together.
        addAttr(*e, "user", cipher.encode(ci.getUser()));
        addAttr(*e, "password", cipher.encode(ci.getPassword()));
        addAttr(*e, "kind", ConnectionInfo::kindName(ci.getKind()));
        addAttr(*e, "protocol", ConnectionInfo::protocolName(ci.getProtocol()));
        addAttr(*e, "owner", ci.getOwner());
        addAttr(*e, "charSet", ci.getServerCharSet());
        addAttr(*e, "dialect", ci.getDialect());
        addAttr(*e, "vendorLib", ci.getVendorLib());
        addAttr(*e, "libraryName", ci.getLibraryName());
        addAttr(*e, "driverFunc", ci.getDriverFunc());
        addAttr(*e, "name", ci.getName());
        writeParameters(ci.getParameters(), *e);
    }
}

// Files are always written with CR LF; the mode is process-wide, so put it back after.
class LineBreakGuard {
public:
    LineBreakGuard() : saved_(xmlLib::XMLElement::getLineBreakMode())
    {
        xmlLib::XMLElement::setLineBreakMode(0);
    }
    ~LineBreakGuard() { xmlLib::XMLElement::setLineBreakMode(saved_); }

private:
    int saved_;
};

}  // namespace

// --- reading --------------------------------------------------------------------------

void ConfigurationIOXml::load()
{
    // There is no rollback: an error further down leaves the configuration empty or filled only up
    // to that point.
    configuration_.clear();
    // Read as a local file whatever the name looks like: a configuration never comes from
    // the network.
    std::string bytes;
    try {
        bytes = core::readFileBytes(fileName_);
    } catch (const core::EInOutError& e) {
        throw VKEConfigXml("Plik z danymi konfiguracyjnymi ('" + fileName_ + "') nie został otwarty", kConfigurationIOXmlSource,
                           "ConfigurationIOXml::load", __LINE__, e);
    }
    xmlLib::XMLFactorySimple factory;
    xmlLib::XMLBuilder builder(&factory, false);
    xmlLib::XMLElement* root = builder.parseText(bytes.data(), static_cast<int>(bytes.size()));
    if (!root)
        fail("Przetwarzany plik ('" + fileName_ + "') nie zawiera danych konfiguracyjnych",
             "ConfigurationIOXml::load", __LINE__);

    configuration_.setTitle(attr(*root, "configuration:title"));
    configuration_.setOwner(attr(*root, "configuration:owner"));
    // The root's own text stands in for a missing or empty owner attribute.
    if (configuration_.getOwner().empty())
        configuration_.setOwner(root->getContent());
    configuration_.setVersion(attr(*root, "configuration:version"));

    // Just one of the two lists is read: when glbLinks is present, links is ignored. Having
    // neither is no error.
    xmlLib::XMLElement* global = root->find("configuration:glbLinks");
    if (!global)
        global = root->find("configuration:links");
    if (global)
        for (int i = 0; i < childCount(*global); ++i)
            placeLink(child(*global, i), nullptr);

    // Applications must come after the global links, because createLinkRef resolves their
    // references in that list.
    xmlLib::XMLElement* apps = getApplications(*root);
    for (int i = 0; i < childCount(*apps); ++i)
        loadApplication(child(*apps, i));
}

// Returns a non-null element or throws, so load uses the result unchecked. An empty applications
// element is accepted, a missing one is not.
xmlLib::XMLElement* ConfigurationIOXml::getApplications(xmlLib::XMLElement& root) const
{
    xmlLib::XMLElement* apps = root.find("configuration:applications");
    if (!apps)
        fail("Nieprawidłowy plik z danymi konfiguracyjnymi. Brak elementu 'configuration:applications'",
             "ConfigurationIOXml::getApplications", __LINE__);
    return apps;
}

// Chooses by element name without regard to letter case. Any other element inside a list of links
// ends the load with an error.
std::unique_ptr<Configuration::LinkBase> ConfigurationIOXml::createLink(xmlLib::XMLElement& e) const
{
    if (core::SameText(e.getName(), "link"))
        return createLinkMain(e);
    if (core::SameText(e.getName(), "linkref"))
        return createLinkRef(e);
    fail("Nieprawidłowy plik z danymi konfiguracyjnymi. Przetwarzany węzeł nie jest definicją łącza.",
         "ConfigurationIOXml::createLink", __LINE__);
}

// Builds a link that carries its own connection data. Only the id is required; other missing
// attributes arrive as empty strings, also in kindFromName, protocolFromName and decode.
std::unique_ptr<Configuration::LinkBase> ConfigurationIOXml::createLinkMain(xmlLib::XMLElement& e) const
{
    std::string id = attr(e, "id");
    if (id.empty())
        fail("Nieprawidłowy plik z danymi konfiguracyjnymi. Identyfikator łącza nie może być pusty.",
             "ConfigurationIOXml::createLinkMain", __LINE__);
    auto link = std::make_unique<Configuration::Link>();
    link->setId(id);

    const CipherBase& cipher = configuration_.getCipher();
    ConnectionInfo ci;
    ci.setId(id);
    std::string name = attr(e, "name");
    ci.setName(name.empty() ? e.getContent() : name);
    ci.setKind(ConnectionInfo::kindFromName(attr(e, "kind")));
    ci.setProtocol(ConnectionInfo::protocolFromName(attr(e, "protocol")));
    ci.setAlias(attr(e, "alias"));
    ci.setOwner(attr(e, "owner"));
    ci.setServerCharSet(attr(e, "charSet"));
    ci.setDialect(attr(e, "dialect"));
    ci.setVendorLib(attr(e, "vendorLib"));
    ci.setLibraryName(attr(e, "libraryName"));
    ci.setDriverFunc(attr(e, "driverFunc"));
    ci.setUser(cipher.decode(attr(e, "user")));
    ci.setPassword(cipher.decode(attr(e, "password")));
    // The parameters go in before setConnectionInfo, so that ci is complete when the link receives
    // it.
    readParameters(e.find("link:parameters"), ci.getParameters());
    link->setConnectionInfo(ci);
    return link;
}

// Builds a link that points at a global one through its idlink attribute. The name may stay empty
// here; placeLink then tries the element's text.
std::unique_ptr<Configuration::LinkBase> ConfigurationIOXml::createLinkRef(xmlLib::XMLElement& e) const
{
    std::string id = attr(e, "idlink");
    if (id.empty())
        fail("Nieprawidłowy plik z danymi konfiguracyjnymi. Referencja do łącza ma pusty identyfikator.",
             "ConfigurationIOXml::createLinkRef", __LINE__);
    // An unknown id and an entry that is not a full Link both end up null here and are refused
    // alike.
    auto* target = dynamic_cast<Configuration::Link*>(configuration_.getLinks().find(id));
    if (!target)
        fail("Nieprawidłowy plik z danymi konfiguracyjnymi. Referencja do łącza wskazuje na nieistniejące łącze.",
             "ConfigurationIOXml::createLinkRef", __LINE__);
    std::string name = attr(e, "name");
    if (name.empty())
        name = e.getContent();
    return std::make_unique<Configuration::LinkRef>(id, name, *target);
}

// A null app means the global list. createLink runs before a global reference is dropped, so one
// with an unknown target still fails the load. Links are appended one at a time, so such a
// reference finds only those placed before it.
void ConfigurationIOXml::placeLink(xmlLib::XMLElement& e, Configuration::Application* app) const
{
    std::unique_ptr<Configuration::LinkBase> link = createLink(e);
    if (link->getName().empty())
        link->setName(e.getContent());
    if (app)
        app->getLinks().append(std::move(link));
    else if (!link->isReference())  // the global list holds no references
        configuration_.getLinks().append(std::move(link));
}

// Fills a local application and adds it as the last step, so an error halfway leaves this one out
// while those read earlier stay. The system id and the list of links are required, though the list
// may be empty.
void ConfigurationIOXml::loadApplication(xmlLib::XMLElement& e) const
{
    std::string sysid = attr(e, "sysid");
    if (sysid.empty())
        fail("Niepoprawna definicja aplikacji (element 'application'): brak identyfikatora systemu",
             "ConfigurationIOXml::loadApplication", __LINE__);
    Configuration::Application app(SysID(core::StrToInt(sysid)));
    app.setName(attr(e, "name"));
    if (app.getName().empty())
        app.setName(e.getContent());

    xmlLib::XMLElement* links = e.find("application:links");
    if (!links)
        fail("Niepoprawna definicja aplikacji (element 'application'): brak listy łącz",
             "ConfigurationIOXml::loadApplication", __LINE__);
    for (int i = 0; i < childCount(*links); ++i)
        placeLink(child(*links, i), &app);

    // The older or shorter name "pars" is tried before "parameters", the one toText writes. With
    // neither, readParameters gets null and adds nothing.
    xmlLib::XMLElement* pars = e.find("application:pars");
    if (!pars)
        pars = e.find("application:parameters");
    readParameters(pars, app.editParameters());
    configuration_.getApplications().add(app);
}

// --- writing --------------------------------------------------------------------------

std::string ConfigurationIOXml::toText() const
{
    // Locals are destroyed after the return expression has been evaluated, so the CR LF mode still
    // holds while the text is produced.
    LineBreakGuard lineBreaks;
    xmlLib::XMLElement::BuildingElementMethodMan method(0);
    const CipherBase& cipher = configuration_.getCipher();
    // The tree is configuration with glbLinks and applications beneath it, and each application
    // holds links and parameters. These are the paths load searches for.
    xmlLib::XMLSequence root("configuration", 0, -1, nullptr);
    addAttr(root, "title", configuration_.getTitle());
    addAttr(root, "owner", configuration_.getOwner());
    addAttr(root, "version", configuration_.getVersion());
    writeLinks(configuration_.getLinks(), cipher, *newSequence("glbLinks", &root));
    xmlLib::XMLSequence* apps = newSequence("applications", &root);
    for (const Configuration::Application& app : configuration_.getApplications()) {
        xmlLib::XMLSequence* a = newSequence("application", apps);
        addAttr(*a, "sysid", std::to_string(app.getSysID().getID()));
        addAttr(*a, "name", app.getName());
        writeLinks(app.getLinks(), cipher, *newSequence("links", a));
        writeParameters(app.getParameters(), *a);
    }
    return xmlLib::XMLHeader("windows-1250").toXML() + root.ToXML();
}

void ConfigurationIOXml::save()
{
    // The text is built and converted before the file is touched. An exception from this step
    // passes on as it is; only a failed write becomes VKEConfigXml.
    std::string bytes = textToCp1250(toText());
    try {
        configfile::writeBytes(fileName_, bytes);
    } catch (const core::Exception& e) {
        throw VKEConfigXml("Błąd podczas próby otwarcia pliku do zapisania danych konfiguracyjnych ('" +
                               fileName_ + "')",
                           kConfigurationIOXmlSource, "ConfigurationIOXml::save", __LINE__, e);
    }
}

}  // namespace mng
