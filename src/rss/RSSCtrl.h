#pragma once
// Decides whether the main window shows a news frame and which feeds it reads; owns the
// reachability test of the news server. Settings: program INI, section "RSS" ("ACTIVE",
// "DYSTRYB"; the server's host, with an optional port, under "SERWER").
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace rss {

class T_NewsFRA;

class RSSCtrl {
public:
    static RSSCtrl& getInstance();

    // Builds the news frame into the panel and loads it; none when news is switched off,
    // nothing is to be read, or the panel already holds a frame. Never raises.
    T_NewsFRA* buildNewsFrame(ui::Control* panel, const std::vector<std::string>* localSources = nullptr);

    // One echo request to the host (a port after ':' is not part of it); false on any failure.
    bool isReachable(const std::string& host);

    // The news server's host from the settings.
    static std::string newsServerHost();
    static std::string generalFeed(const std::string& host);
    static std::string programFeed(const std::string& host, int systemId);

    static constexpr const char* kSection = "RSS";
    static constexpr const char* kDefaultHost = "news.dravik.pl";

private:
    RSSCtrl() = default;
};

}  // namespace rss
