#pragma once
// The ledger's test database with an operator of the entity register logged in, persons
// in the register and its selection dialog answered from a script.
#include <cstdlib>
#include <deque>

#include "LedgerDb.h"
#include "NOMARIS/PlatformNM.h"
#include "ui/Form.h"

// The register's windows: each selection takes the next scripted id pair ((-1, -1): cancelled).
struct SkryptEkranow : nms::ScreensNM {
    mng::PodmiotID select(nms::ConnectionNM&, const nms::Messenger&, char, bool, int, bool) override { return next(); }
    mng::PodmiotID selectKind(nms::ConnectionNM&, char kind, bool) override {
        rodzaje.push_back(kind);
        return next();
    }
    void setDetailHandler(nms::DetailHandler*, bool) override {}
    bool edit(nms::ConnectionNM&, const mng::PodmiotID&, bool) override { return false; }
    mng::PodmiotID next() {
        if (wybory.empty()) {
            ADD_FAILURE() << "no scripted choice";
            return mng::PodmiotID(-1, -1);
        }
        mng::PodmiotID id = wybory.front();
        wybory.pop_front();
        return id;
    }
    std::deque<mng::PodmiotID> wybory;
    std::string rodzaje;
};

// Renders the shown window when VELMORA_FORM_SHOTS names a folder.
inline void zdjecieOkna(ui::Form& f, const std::string& nazwa) {
    if (const char* dir = std::getenv("VELMORA_FORM_SHOTS")) f.RenderToPng(std::string(dir) + "/" + nazwa + ".png");
}

class EdycjaDb : public LedgerDb {
protected:
    EdycjaDb();
    ~EdycjaDb() override;
    // The modal box texts the hook recorded, "caption|text".
    std::vector<std::string> komunikaty() const;
    // The first column of every row of a query, as text (NULL as "NULL").
    std::vector<std::string> kolumna(const std::string& sqlText);

    SkryptEkranow ekrany;
};
