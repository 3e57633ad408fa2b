#pragma once
// The register's test database with an operator logged in, the register started on it and
// the screens installed.
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PlatformNM.h"
#include "NOMARIS/screens/ScreensImpl.h"
#include "NomarisDb.h"
#include "ui/Form.h"

class ScreensDb {
public:
    explicit ScreensDb(const std::string& rights = "$NMIF;$NMAD;$NMOS;$NMAM") {
        db.addOperator(5, "JAN", rights);
        db.addOperator(6, "EWA", "$NMIF");
        EXPECT_TRUE(db.login("JAN"));
        // Rows put in by SQL take small ids: the register's own ids start above them.
        db.exec("set generator GEN_ID_OSOBY to 1000");
        db.exec("set generator GEN_ID_ADRESU to 1000");
        nms::Platform::instance().start(db.man(), nms::ParamsNM(), false);
        nms::installScreens();
    }
    ~ScreensDb() {
        nms::removeScreens();
        while (nms::Platform::instance().isStarted()) nms::Platform::instance().stop();
    }
    nms::ConnectionNM* connection() {
        return nms::Platform::instance().getManager()->impl().getConnectionNM();
    }
    NomarisDb db;
};

// Lets the queued events (focus, deferred slots) run.
inline void settle() { QApplication::processEvents(); }

// Renders the shown window when VELMORA_FORM_SHOTS names a folder.
inline void shot(ui::Form& f, const std::string& name) {
    if (const char* dir = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(dir) + "/" + name + ".png");
}
