/*
 * Builds a fresh world around each news test and takes it down afterwards. The constructor clears
 * a folder named after the process, removes the program INI, starts the Manager and writes the
 * address of the fixture's own HTTP server as SERWER. A test then puts feeds on that server or in
 * the folder, steers reachability through the pinger, and learns of failures by reading the error
 * log back.
 */
#pragma once
// The news tests' world: the manager with its error log in a scratch folder, a clean
// "RSS" section of the program INI, a pinger whose answer the test sets, feeds served on
// 127.0.0.1 and a window panel to hold the news frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "LocalHttpServer.h"
#include "utils/kyutils/TMyIni.h"
#include "manager/Manager.h"
#include "net/Pinger.h"
#include "ui/Form.h"
#include "ui/Panel.h"

// One flag answers for whatever host is asked, and the hosts are kept in order, so a test can
// check both how often the server was tested and under what name.
struct FakePinger : net::Pinger {
    bool answers = true;
    std::vector<std::string> asked;
    bool isReachable(const std::string& host) override
    {
        asked.push_back(host);
        return answers;
    }
};

struct NewsItem {
    std::string date, title, link, text;
    // An empty link still writes a Link element; set this to false to leave the element out.
    bool withLink = true;
};

// A feed document; items without withLink have three children.
inline std::string feed(const std::vector<NewsItem>& items, const std::string& root = "News")
{
    // Values go into the document as they are, so an item's text must already be valid XML
    // content.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n";
    for (const NewsItem& i : items) {
        s += "<Topic><Date>" + i.date + "</Date><Title>" + i.title + "</Title>";
        if (i.withLink)
            s += "<Link>" + i.link + "</Link>";
        s += "<Description>" + i.text + "</Description></Topic>\n";
    }
    return s + "</" + root + ">\n";
}

struct NewsFixture : ::testing::Test {
    NewsFixture()
    {
        const char* base = std::getenv("VELMORA_TEST_TMP");
        // The process number keeps test programs running side by side apart: process 1234 without
        // the variable set works in /tmp/rss_1234.
        dir = std::filesystem::path(base && *base ? base : "/tmp") / ("rss_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::remove(kyutils::TMyIni::programIniName());
        mng::Manager::getInstance().init(mng::SysID(512), 1, log());
        // The server is a member, so it is already built and its port known when the constructor
        // body runs.
        ini().writeString("RSS", "SERWER", host());
        window.SetBounds(0, 0, 800, 540);
        panel = new ui::Panel(&window, &window);
        panel->SetAlign(ui::Align::Client);
    }
    ~NewsFixture() override
    {
        // The panel goes first, while the Manager, the INI and its owner, the window, still exist.
        delete panel;
        mng::Manager::getInstance().done();
        std::filesystem::remove(kyutils::TMyIni::programIniName());
        std::filesystem::remove_all(dir);
    }

    std::string log() const { return (dir / "errors_log.xml").string(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }
    static kyutils::TMyIni ini() { return kyutils::TMyIni(); }

    std::string logText() const
    {
        // A log that was never written reads as an empty text, which counts as no errors.
        std::ifstream in(log(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int loggedErrors() const
    {
        const std::string s = logText();
        int n = 0;
        for (auto i = s.find("<exception "); i != std::string::npos; i = s.find("<exception ", i + 1))
            ++n;
        return n;
    }
    std::string localFeed(const std::string& name, const std::string& content) const
    {
        const std::string path = (dir / name).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void serve(const std::string& path, const std::string& content)
    {
        server.reply(path, testsupport::ScriptedReply::text(content));
    }

    std::filesystem::path dir;
    FakePinger pinger;
    // Must be declared after pinger: it is then built after it and destroyed before it.
    net::PingerOverride pingerOverride{pinger};
    testsupport::LocalHttpServer server;
    ui::Form window;
    ui::Panel* panel = nullptr;
};
