// The entity information window and the selection window as a user sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Entities.h"
#include "TrandorFixture.h"
#include "NOMARIS/screens/TNMFramePodmiot.h"
#include "transfer/TNMPodmiotInfoDlg.h"
#include "transfer/TNMSelectSimilarDlg.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ModalHook.h"

using tt::shot;

// Shows two entities one after the other in the same dialog, so it covers the refill as well as
// the first fill. The id suffix of the caption depends on the ids: 15 and 0 are printed, so 0
// counts as a real id, while the second entity keeps the builder's default of -1 and its caption
// has no suffix.
TEST(PodmiotInfoDlg, CaptionAndFramesFollowTheEntity) {
    nms::TNMPodmiotInfoDlg dlg(nullptr);
    dlg.setPodmiot(tt::fiz("Żółkiewska", "Łucja", "80010112345", "", {"Łódź", "", "3", "", "90-001", "Łódź"}, 15, 0));
    EXPECT_EQ(dlg.Caption(), "Dane podmiotu (id osoby: 15, id adresu: 0)");
    EXPECT_EQ(dlg.addressFrame()->edUlica->Caption(), "") << "a null street";
    EXPECT_EQ(dlg.addressFrame()->edMiejscowosc->Caption(), "Łódź");
    shot(dlg, "TNMPodmiotInfoDlg");
    auto* frame = dlg.addressFrame();

    dlg.setPodmiot(tt::prw("Spółka Wodna", "", {"Kraków"}));
    EXPECT_EQ(dlg.Caption(), "Dane podmiotu");
    EXPECT_EQ(dlg.addressFrame(), frame) << "the address frame is refilled";
    EXPECT_EQ(dlg.addressFrame()->edMiejscowosc->Caption(), "Kraków");
    // The person frame follows the kind of entity, so after a legal person is set the cast to the
    // legal person's frame must succeed.
    EXPECT_NE(dynamic_cast<nms::TNMFramePodmiotPrw*>(dlg.personFrame()), nullptr);
}

TEST(SelectSimilarDlg, InfoShowsTheCurrentCandidate) {
    nms::SimilarPdm similar(nullptr, -1);
    similar.start(tt::fiz("Nowak", "Jan", "80010112345", "123-456-78-90", {"Kraków", "Długa", "5"}));
    similar.addCandidate(tt::fiz("Nowak", "Jan", "80010112345", "1234567890", {"Kraków", "Długa", "5"}, 3, 30));
    similar.addCandidate(tt::prw("Nowak i Syn", "", {"Kraków", "Długa", "5"}, 8, 80));
    ui::ModalHook hook;
    std::string infoCaption;
    // Both answers are queued before select() runs, because select() returns only once its window
    // is closed. This one serves the selection window, the next one the information window.
    hook.Answer([&](ui::Form& f) {
        auto& d = dynamic_cast<nms::TNMSelectSimilarDlg&>(f);
        shot(d, "TNMSelectSimilarDlg");
        // This click opens the second window while this handler is still running. It comes back
        // after the other handler has closed that window, and only then does Cancel end the
        // selection with srCancel.
        d.bbInfo->Click();
        d.bbCancel->Click();
    });
    hook.Answer([&](ui::Form& f) {
        infoCaption = f.Caption();
        f.Close();
    });
    EXPECT_EQ(similar.select().code, nms::SimilarPdm::srCancel);
    EXPECT_EQ(infoCaption, "Dane podmiotu (id osoby: 3, id adresu: 30)");
    auto& ds = similar.dialog().cdsData;
    ds.Last();
    EXPECT_EQ(ds.FieldByName("PESEL").AsString(), "") << "a legal person";
}
