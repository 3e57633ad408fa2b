#pragma once
// Two embedded databases made from the project's scripts: the source (a Velmora database)
// and the target (the KMT database), a working folder holding
// "test.xml" naming them as links 0 and 1 of application 512 and our "100520.spt", and the
// main window created there offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "manager/Manager.h"
#include "manager/config/CipherBase.h"
#include "manager/db/ManagerDB.h"
#include "transfer/T_MainFRM.h"

namespace tt {

inline std::string sourceDir() {
    const char* s = std::getenv("VELMORA_SOURCE_DIR");
    return s ? s : ".";
}

// With VELMORA_SHOTS set, windows are rendered there to be looked at.
inline void shot(ui::Form& f, const std::string& name) {
    if (const char* d = std::getenv("VELMORA_SHOTS")) {
        std::filesystem::create_directories(d);
        EXPECT_TRUE(f.RenderToPng((std::filesystem::path(d) / (name + ".png")).string()));
    }
}

class Trandor : public ::testing::Test {
public:
    Trandor() : src(std::make_unique<TestDatabase>()), dst(std::make_unique<TestDatabase>()) {
        buildSchema(*src);
        buildSchema(*dst);
        dir = std::filesystem::path(dst->folder()) / "trandor";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(sourceDir()) / "resources" / "100520.spt",
                                   dir / "100520.spt");
        writeConfig(true);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    ~Trandor() override {
        window.reset();
        std::filesystem::current_path(previous);
        mng::Manager& m = mng::Manager::getInstance();
        while (m.isInitialised()) m.done();
        auto& db = mng::ManagerDB::instance();
        while (db.useCount() > 0) db.done();
    }

    // links: source first and target second, else only the source.
    void writeConfig(bool bothLinks, const std::string& extraPars = {}, const std::string& targetPath = {}) {
        const mng::CipherBase& c = mng::CipherBase::getCipher(2);
        auto link = [&](const std::string& id, const std::string& path, const std::string& name) {
            return "<link id=\"" + id + "\" alias=\"" + path +
                   "\" kind=\"Firebird\" protocol=\"file\" user=\"" + c.encode("SYSDBA") + "\" password=\"" +
                   c.encode("masterkey") + "\" charSet=\"WIN1250\" dialect=\"1\" name=\"" + name + "\"/>";
        };
        std::ofstream f(dir / "test.xml", std::ios::trunc);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<configuration title=\"Trandor\" owner=\"Gmina\" version=\"3.0\"><glbLinks/><applications>"
          << "<application sysid=\"512\" name=\"Trandor\"><links>" << link("velmora", src->path(), "Velmora")
          << (bothLinks ? link("kmt", targetPath.empty() ? dst->path() : targetPath, "KMT") : std::string()) << "</links><pars>" << extraPars
          << "</pars></application></applications></configuration>\n";
    }

    T_MainFRM& open() {
        window = std::make_unique<T_MainFRM>(nullptr);
        window->FormShow(window.get());
        return *window;
    }

    long long count(TestDatabase& db, const std::string& table, const std::string& where = {}) {
        return db.scalar("select count(*) from " + table + (where.empty() ? "" : " where " + where)).toInt64();
    }

    std::unique_ptr<TestDatabase> src, dst;
    std::filesystem::path dir, previous;
    std::unique_ptr<T_MainFRM> window;
};

}  // namespace tt
