#include "rss/RSSCtrl.h"

#include <memory>

#include "utils/kyutils/TMyIni.h"
#include "manager/Manager.h"
#include "net/Pinger.h"
#include "rss/T_NewsFRA.h"

namespace rss {

RSSCtrl& RSSCtrl::getInstance()
{
    static RSSCtrl instance;
    return instance;
}

std::string RSSCtrl::newsServerHost()
{
    return kyutils::TMyIni().readString(kSection, "SERWER", kDefaultHost);
}

std::string RSSCtrl::generalFeed(const std::string& host) { return "http://" + host + "/pob/news/0.xml"; }

std::string RSSCtrl::programFeed(const std::string& host, int systemId)
{
    return "http://" + host + "/pob/news/" + std::to_string(systemId) + ".xml";
}

bool RSSCtrl::isReachable(const std::string& host)
{
    try {
        std::string name = host;
        // "name:port" and "[v6]:port" carry a port; a bare IPv6 address has several colons.
        if (!name.empty() && name.front() == '[') {
            const auto close = name.find(']');
            name = close == std::string::npos ? std::string() : name.substr(1, close - 1);
        } else if (name.find(':') == name.rfind(':') && name.find(':') != std::string::npos) {
            name.resize(name.find(':'));
        }
        if (name.empty())
            return false;
        return net::defaultPinger().isReachable(name);
    } catch (...) {
        return false;
    }
}

T_NewsFRA* RSSCtrl::buildNewsFrame(ui::Control* panel, const std::vector<std::string>* localSources)
{
    if (!panel)
        return nullptr;
    T_NewsFRA* frame = nullptr;
    std::unique_ptr<kyutils::TMyIni> ini;
    try {
        ini = std::make_unique<kyutils::TMyIni>();
    } catch (...) {
        return nullptr;
    }
    // A panel holds one frame: a second one fails on the frame's fixed name.
    auto ensureFrame = [&] {
        if (!frame)
            frame = new T_NewsFRA(panel);
    };
    if (localSources && !localSources->empty()) {
        try {
            ensureFrame();
            for (const std::string& location : *localSources)
                frame->addLocalSource(location);
        } catch (...) {
        }
    }
    bool active = true;
    try {
        active = ini->readBool(kSection, "ACTIVE", true);
    } catch (...) {
    }
    if (active) {
        try {
            const int systemId = mng::Manager::getInstance().getSystemID().toInt();
            const std::string extra = ini->readString(kSection, "DYSTRYB", "");
            const std::string host = newsServerHost();
            if (isReachable(host)) {
                ensureFrame();
                frame->addNetSource(generalFeed(host));
                frame->addNetSource(programFeed(host, systemId));
            }
            if (!extra.empty()) {
                ensureFrame();
                frame->addNetSource(extra);
            }
        } catch (...) {
        }
    }
    if (frame) {
        try {
            frame->refresh();
        } catch (...) {
        }
    }
    return frame;
}

}  // namespace rss
