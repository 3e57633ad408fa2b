#pragma once
// The configuration file in memory: version, title, owner, global links and one entry per
// system with its links and parameters.
#include <memory>
#include <string>
#include <vector>

#include "manager/config/ConnectionInfo.h"
#include "manager/config/Parameters.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"

namespace mng {

class CipherBase;

class Configuration {
public:
    class LinkBase {
    public:
        virtual ~LinkBase() = default;
        virtual bool isReference() const = 0;
        virtual std::string getId() const = 0;
        virtual std::string getName() const = 0;
        virtual std::string getOwner() const = 0;
        virtual ConnectionInfo& getConnectionInfo() = 0;
        virtual const ConnectionInfo& getConnectionInfo() const = 0;
        virtual LinkBase* clone() const = 0;
        virtual void setName(const std::string& name) = 0;
        // What lists show: the name, or the alias when the name is empty.
        std::string getCaption() const;
    };

    class Link : public LinkBase {
    public:
        bool isReference() const override { return false; }
        std::string getId() const override { return id_; }
        std::string getName() const override { return connection_.getName(); }
        std::string getOwner() const override { return connection_.getOwner(); }
        ConnectionInfo& getConnectionInfo() override { return connection_; }
        const ConnectionInfo& getConnectionInfo() const override { return connection_; }
        LinkBase* clone() const override { return new Link(*this); }
        void setName(const std::string& name) override { connection_.setName(name); }

        // A new id empties the description (but its name) and gives it the id.
        void setId(const std::string& id);
        void setOwner(const std::string& owner) { connection_.setOwner(owner); }
        // Copies the description, keeping the link's own id in it.
        void setConnectionInfo(const ConnectionInfo& info);

    private:
        std::string id_;
        ConnectionInfo connection_;
    };

    // A reference to a global link, optionally under another name; not owning its target.
    class LinkRef : public LinkBase {
    public:
        LinkRef(std::string id, std::string name, Link& target)
            : id_(std::move(id)), name_(std::move(name)), target_(&target) {}
        bool isReference() const override { return true; }
        std::string getId() const override { return id_; }
        std::string getName() const override { return name_.empty() ? target_->getName() : name_; }
        std::string getOwner() const override { return target_->getOwner(); }
        ConnectionInfo& getConnectionInfo() override { return target_->getConnectionInfo(); }
        const ConnectionInfo& getConnectionInfo() const override { return target_->getConnectionInfo(); }
        LinkBase* clone() const override { return new LinkRef(*this); }
        void setName(const std::string& name) override { name_ = name; }
        const std::string& getOwnName() const { return name_; }
        Link& getTarget() const { return *target_; }
        void setTarget(Link& target) { target_ = &target; }

    private:
        std::string id_;
        std::string name_;
        Link* target_;
    };

    // Owning, ordered list of links whose ids are unique ignoring case.
    class Links {
    public:
        using const_iterator = std::vector<std::unique_ptr<LinkBase>>::const_iterator;

        Links() = default;
        Links(const Links& other);
        Links& operator=(const Links& other);
        Links(Links&&) noexcept = default;
        Links& operator=(Links&&) noexcept = default;

        void clear() { items_.clear(); }
        int count() const { return static_cast<int>(items_.size()); }
        bool isEmpty() const { return items_.empty(); }
        LinkBase& at(int index) const { return *items_[static_cast<std::size_t>(index)]; }
        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        // First link whose id equals ignoring case, or null.
        LinkBase* find(const std::string& id) const;
        // Takes ownership; a repeated id destroys the link and raises VKELinkRepeated.
        void append(LinkBase* link);
        void append(std::unique_ptr<LinkBase> link) { append(link.release()); }

    private:
        std::vector<std::unique_ptr<LinkBase>> items_;
    };

    class Application {
    public:
        explicit Application(SysID sysId) : sysId_(sysId) {}

        SysID getSysID() const { return sysId_; }
        // The name, or the system dictionary's name when empty.
        std::string getName() const;
        const std::string& getOwnName() const { return name_; }
        void setName(const std::string& name);
        const Links& getLinks() const { return links_; }
        Links& getLinks() { return links_; }
        Parameters getParameters() const { return parameters_; }
        Parameters& editParameters() { return parameters_; }

    private:
        SysID sysId_;
        std::string name_;
        Links links_;
        Parameters parameters_;
    };

    class Applications {
    public:
        using iterator = std::vector<Application>::iterator;
        using const_iterator = std::vector<Application>::const_iterator;

        void add(const Application& app) { items_.push_back(app); }
        iterator find(SysID id);
        const_iterator find(SysID id) const;
        bool contains(SysID id) const { return find(id) != end(); }
        int count() const { return static_cast<int>(items_.size()); }
        Application& at(int index) { return items_[static_cast<std::size_t>(index)]; }
        const Application& at(int index) const { return items_[static_cast<std::size_t>(index)]; }
        iterator begin() { return items_.begin(); }
        iterator end() { return items_.end(); }
        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        void clear() { items_.clear(); }

    private:
        std::vector<Application> items_;
    };

    Configuration() = default;
    // Deep copy; the copy's references point to the copy's own global links.
    Configuration(const Configuration& other);
    Configuration& operator=(const Configuration& other);

    const std::string& getVersion() const { return version_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getOwner() const { return owner_; }
    void setVersion(const std::string& version) { version_ = version.empty() ? "1.0" : version; }
    void setTitle(const std::string& title) { title_ = title; }
    void setOwner(const std::string& owner);

    Links& getLinks() { return links_; }
    const Links& getLinks() const { return links_; }
    Applications& getApplications() { return applications_; }
    const Applications& getApplications() const { return applications_; }
    bool hasApplication(SysID id) const { return applications_.contains(id); }
    // Global links by exact id first, then the applications' links ignoring case.
    LinkBase* findLink(const std::string& id) const;
    void clear();
    // The cipher of the stored user names and passwords for this version.
    const CipherBase& getCipher() const;
    // 0, 1 or 2 by the version compared as text with "2.0" and "3.0".
    static int cipherKindOf(const std::string& version);

private:
    void rebindReferences(const Configuration& source);

    std::string version_ = "1.0";
    std::string title_;
    std::string owner_;
    Links links_;
    Applications applications_;
};

// A link id repeated within one list of links.
class VKELinkRepeated : public VKException {
public:
    VKELinkRepeated(std::string linkId, std::string sourceFile, std::string function, int line);
    std::string className() const override { return "VKELinkRepeated"; }
    std::string getDescription() const override;
    void addXMLAttributes(xmlLib::XMLSequence& element) const override;
    const std::string& getLinkId() const { return linkId_; }

private:
    std::string linkId_;
};

}  // namespace mng
