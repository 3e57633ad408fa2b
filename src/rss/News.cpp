#include "rss/News.h"

#include <algorithm>

#include "manager/Manager.h"
#include "net/Url.h"
#include "net/UrlFetch.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLSequence.h"

namespace rss {

Topic::Topic() : XMLSerializer("Topic", 2) {}

void Topic::fromXML(xmlLib::XMLElement* element)
{
    try {
        checkName(element);
        xmlLib::XMLSequence* seq = convertToSequence(element);
        checkElementsCount(seq, 3, 4);
        const core::TDateTime date = contentToDateTime(seq->getElement(0));
        std::string title = contentToString(seq->getElement(1));
        std::string link;
        std::string text;
        if (seq->getCount() == 4) {
            link = contentToString(seq->getElement(2), "");
            text = contentToString(seq->getElement(3));
        } else {
            text = contentToString(seq->getElement(2));
        }
        topicDate_ = date;
        topicTitle_ = std::move(title);
        topicLink_ = std::move(link);
        topicText_ = std::move(text);
    } catch (...) {
        // a rejected item keeps what it held
    }
}

News::News() : XMLSerializer("News", 2) {}

void News::fromXML(xmlLib::XMLElement* element)
{
    try {
        checkName(element);
        xmlLib::XMLSequence* seq = convertToSequence(element);
        std::vector<Topic> read;
        read.reserve(std::size_t(seq->getCount()));
        for (int i = 0; i < seq->getCount(); ++i) {
            Topic t;
            t.fromXML(seq->getElement(i));
            read.push_back(std::move(t));
        }
        std::sort(read.begin(), read.end());
        topics_ = std::move(read);
    } catch (...) {
        mng::Manager::getInstance().logError();
    }
}

void News::sort() { std::sort(topics_.begin(), topics_.end()); }

void News::load(const std::string& location)
{
    xmlLib::XMLBuilder builder(new xmlLib::XMLFactorySimple, true);
    if (net::isFetchableUrl(location)) {
        net::FetchOptions options;
        options.connectTimeout = std::chrono::milliseconds(kFetchTimeoutMs);
        options.timeout = std::chrono::milliseconds(kFetchTimeoutMs);
        options.maxBytes = kMaxFeedBytes;
        const std::string bytes = net::fetchUrl(location, options);
        fromXML(builder.parseText(bytes.data(), int(bytes.size())));
    } else {
        fromXML(builder.parseFile(location));
    }
}

}  // namespace rss
