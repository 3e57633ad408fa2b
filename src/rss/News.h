#pragma once
// A news feed: root "News" with "Topic" items (date, title, optional link, text), read only.
// Reading never raises: a rejected item becomes an empty topic, a rejected document is
// logged and leaves the previous list in place. Topics are kept newest first.
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "xml/XMLSerializer.h"

namespace rss {

class Topic : public xmlLib::XMLSerializer {
public:
    Topic();

    xmlLib::XMLElement* toXML() const override { return nullptr; }
    void fromXML(xmlLib::XMLElement* element) override;
    Topic* clone() const override { return new Topic(*this); }

    core::TDateTime getDate() const { return topicDate_; }
    std::string getTitle() const { return topicTitle_; }
    std::string getLink() const { return topicLink_; }
    std::string getText() const { return topicText_; }

    // Newer first; equal dates do not order.
    friend bool operator<(const Topic& a, const Topic& b) { return a.topicDate_ > b.topicDate_; }

private:
    core::TDateTime topicDate_ = 0;
    std::string topicTitle_;
    std::string topicLink_;
    std::string topicText_;
};

class News : public xmlLib::XMLSerializer {
public:
    using const_iterator = std::vector<Topic>::const_iterator;

    News();

    xmlLib::XMLElement* toXML() const override { return nullptr; }
    void fromXML(xmlLib::XMLElement* element) override;
    News* clone() const override { return new News(*this); }

    void add(const Topic& topic) { topics_.push_back(topic); }
    void append(const_iterator first, const_iterator last) { topics_.insert(topics_.end(), first, last); }
    void sort();
    void clear() { topics_.clear(); }

    const_iterator begin() const { return topics_.begin(); }
    const_iterator end() const { return topics_.end(); }
    bool empty() const { return topics_.empty(); }
    int size() const { return int(topics_.size()); }
    const Topic& operator[](int i) const { return topics_[std::size_t(i)]; }

    // Reads one feed location: an http, https or ftp address is fetched by the HTTP client
    // (time-out and size limit below) and parsed from memory, anything else is a local
    // file. Fetch and parse errors raise; the root goes to fromXML.
    void load(const std::string& location);

    static constexpr int kFetchTimeoutMs = 5000;
    static constexpr std::size_t kMaxFeedBytes = 1024u * 1024u;

private:
    std::vector<Topic> topics_;
};

}  // namespace rss
