/*
 * Holds a configuration in memory: global links, and applications whose own lists may hold links
 * or references to the global ones. References are plain pointers, so copying a configuration has
 * to redirect them to the copy's links, and the global links must outlive the applications' use of
 * them. The version text decides which cipher applies to the stored logins.
 */
#include "manager/config/Configuration.h"

#include "core/Text.h"
#include "manager/config/CipherBase.h"
#include "manager/config/XmlText.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeStr.h"

namespace mng {

std::string Configuration::LinkBase::getCaption() const
{
    std::string name = getName();
    return name.empty() ? getConnectionInfo().getAlias() : name;
}

void Configuration::Link::setId(const std::string& id)
{
    // Setting the same id again must not wipe the connection data, which the clear below would do.
    if (id == id_)
        return;
    id_ = id;
    connection_.clear();
    connection_.setId(id);
}

void Configuration::Link::setConnectionInfo(const ConnectionInfo& info)
{
    connection_ = info;
    // The assignment brought in the id of info; putting id_ back keeps link and description in
    // step.
    connection_.setId(id_);
}

// Each link is cloned, but a cloned LinkRef still points at the target of the original.
// Configuration's copy constructor corrects that afterwards.
Configuration::Links::Links(const Links& other)
{
    for (const auto& l : other.items_)
        items_.emplace_back(l->clone());
}

Configuration::Links& Configuration::Links::operator=(const Links& other)
{
    if (this != &other) {
        // The clones are gathered apart, so an exception while cloning leaves the present list
        // untouched.
        std::vector<std::unique_ptr<LinkBase>> copy;
        for (const auto& l : other.items_)
            copy.emplace_back(l->clone());
        items_ = std::move(copy);
    }
    return *this;
}

Configuration::LinkBase* Configuration::Links::find(const std::string& id) const
{
    for (const auto& l : items_)
        if (core::AnsiSameText(l->getId(), id))
            return l.get();
    return nullptr;
}

void Configuration::Links::append(LinkBase* link)
{
    // Ownership is taken before any check, so the link is freed on every failing path, be it a
    // repeated id or a failed push_back.
    std::unique_ptr<LinkBase> owned(link);
    if (!owned)
        return;
    std::string id = owned->getId();
    if (find(id))
        throw VKELinkRepeated(id, "source\\config\\configuration", "Configuration::Links::append",
                              320);
    items_.push_back(std::move(owned));
}

std::string Configuration::Application::getName() const
{
    return name_.empty() ? sysId_.getName() : name_;
}

void Configuration::Application::setName(const std::string& name)
{
    name_ = core::Trim(name);
}

Configuration::Applications::iterator Configuration::Applications::find(SysID id)
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->getSysID() == id)
            return it;
    return items_.end();
}

Configuration::Applications::const_iterator Configuration::Applications::find(SysID id) const
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->getSysID() == id)
            return it;
    return items_.end();
}

Configuration::Configuration(const Configuration& other)
    : version_(other.version_), title_(other.title_), owner_(other.owner_), links_(other.links_),
      applications_(other.applications_)
{
    // The copied applications still refer to links of the other configuration; without this step
    // they would dangle once it is destroyed.
    rebindReferences(other);
}

Configuration& Configuration::operator=(const Configuration& other)
{
    if (this != &other) {
        // The copy is complete, with its references rebound, before any member changes, so a
        // failure while copying leaves this object as it was.
        Configuration copy(other);
        version_ = std::move(copy.version_);
        title_ = std::move(copy.title_);
        owner_ = std::move(copy.owner_);
        links_ = std::move(copy.links_);  // the links move with their addresses unchanged
        applications_ = std::move(copy.applications_);
    }
    return *this;
}

// Relies on links_ being a fresh copy of source.links_ in the same order: a reference whose target
// is source link 2 is pointed at link 2 here. References with a target outside the source's global
// links keep it.
void Configuration::rebindReferences(const Configuration& source)
{
    for (Application& app : applications_)
        for (const auto& l : app.getLinks()) {
            auto* ref = dynamic_cast<LinkRef*>(l.get());
            if (!ref)
                continue;
            for (int i = 0; i < source.links_.count(); ++i)
                if (&source.links_.at(i) == &ref->getTarget()) {
                    // The list hands out LinkBase, while a reference may only target a real Link.
                    if (auto* own = dynamic_cast<Link*>(&links_.at(i)))
                        ref->setTarget(*own);
                    break;
                }
        }
}

void Configuration::setOwner(const std::string& owner)
{
    owner_ = core::Trim(owner);
}

Configuration::LinkBase* Configuration::findLink(const std::string& id) const
{
    for (const auto& l : links_)
        if (l->getId() == id)
            return l.get();
    for (const Application& app : applications_)
        if (LinkBase* l = app.getLinks().find(id))
            return l;
    return nullptr;
}

void Configuration::clear()
{
    version_ = "1.0";
    title_.clear();
    owner_.clear();
    // Applications first: their references point into the global links.
    applications_.clear();
    links_.clear();
}

// Examples: "1.0" gives 0, "2.5" gives 1 and "3.0" gives 2. Text order also means that "2", a mere
// prefix of "2.0", gives 0, and so does "10.0", since '1' sorts before '2'.
int Configuration::cipherKindOf(const std::string& version)
{
    // Compared as texts, byte by byte, as the files have always been read.
    if (version < std::string("2.0"))
        return 0;
    if (version < std::string("3.0"))
        return 1;
    return 2;
}

const CipherBase& Configuration::getCipher() const
{
    // Worked out at each call, so a changed version takes effect at once. The kind is 0 to 2, and
    // the table has a row for each.
    return CipherBase::getCipher(cipherKindOf(version_));
}

VKELinkRepeated::VKELinkRepeated(std::string linkId, std::string sourceFile,
                                 std::string function, int line)
    : VKException("Błąd podczas wczytywania danych konfiguracyjnych", std::move(sourceFile),
                  std::move(function), line),
      linkId_(std::move(linkId))
{
}

std::string VKELinkRepeated::getDescription() const
{
    return "Próba dodania łącza o powtórzonym identyfikatorze (linkId: '" + linkId_ + "')";
}

void VKELinkRepeated::addXMLAttributes(xmlLib::XMLSequence& element) const
{
    element.addAttribute(new xmlLib::AttributeStr("linkId", xmlSafeText(linkId_)));
}

}  // namespace mng
