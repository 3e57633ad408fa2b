// Ranking of similar entities: the weighted percent and the choice among candidates.
#include <gtest/gtest.h>

#include "Entities.h"
#include "transfer/SimilarPdm.h"
#include "transfer/SimilarityCalc.h"
#include "transfer/TNMSelectSimilarDlg.h"
#include "ui/Button.h"
#include "ui/ModalHook.h"

using tt::Addr;

namespace {

const Addr kAddr{"Kraków", "Długa", "5", "", "31-100", "Kraków"};

int rate(const nms::Podmiot& a, const nms::Podmiot& b) { return nms::SimilarityCalc(a).compare(b); }

}  // namespace

TEST(SimilarityCalc, WorkedExampleRates85) {
    nms::Podmiot ref = tt::fiz("Nowak", "Jan", "80010112345", "123-456-78-90", Addr{kAddr.miasto, kAddr.ulica,
                                                                                       kAddr.dom, "7", kAddr.kod,
                                                                                       kAddr.poczta});
    ref.getOsobaFiz().setImieDrugie("Piotr");
    const nms::Podmiot cand = tt::fiz("NOWAK", "jan", "80010112345", "1234567890", kAddr);
    EXPECT_EQ(rate(ref, cand), 85);
}

TEST(SimilarityCalc, EdgeCases) {
    struct Case {
        const char* what;
        nms::Podmiot a, b;
        int percent;
    } cases[] = {
        {"identical", tt::fiz("Nowak", "Jan", "1", "2", kAddr), tt::fiz("Nowak", "Jan", "1", "2", kAddr), 100},
        {"nothing shared", tt::fiz("Nowak", "Jan", "", "", {}), tt::fiz("Kos", "Ewa", "", "", {}), 0},
        {"both empty", nms::Podmiot(), nms::Podmiot(), 0},
        {"names differ in case only", tt::prw("Firma", "", {}), tt::prw("FIRMA", "", {}), 100},
        // Different kinds: NIP, REGON and display name only ("Nowak Jan" against "Nowak Jan").
        {"kinds differ", tt::fiz("Nowak", "Jan", "99", "", {"Kraków"}), tt::prw("Nowak Jan", "", {"Kraków"}), 100},
        // PESEL differs: 50 of 70, cut to 71.
        {"truncated", tt::fiz("Nowak", "Jan", "1", "", {"Kraków"}), tt::fiz("Nowak", "Jan", "2", "", {"Kraków"}), 71},
    };
    for (const Case& c : cases) EXPECT_EQ(rate(c.a, c.b), c.percent) << c.what;
}

TEST(SimilarityCalc, NipDashesIgnoredRegonBlanksNot) {
    auto withRegon = [](const std::string& nip, const std::string& regon) {
        nms::Podmiot p = tt::prw("X", nip, {});
        if (!regon.empty()) p.getOsoba().setRegon(regon);
        return p;
    };
    // Name equal (20) + NIP (20) equal: 100.
    EXPECT_EQ(rate(withRegon("123-456-78-90", ""), withRegon("1234567890", "")), 100);
    // Name equal (20), REGON differs (20): 50.
    EXPECT_EQ(rate(withRegon("", "123 456 789"), withRegon("", "123456789")), 50);
}

namespace {

// A search whose candidates are given, for the choice.
struct Search {
    nms::SimilarPdm similar{nullptr, -1};
    explicit Search(std::initializer_list<nms::Podmiot> candidates) {
        similar.start(tt::fiz("Nowak", "Jan", "80010112345", "", kAddr));
        for (const auto& c : candidates) similar.addCandidate(c);
    }
};

}  // namespace

TEST(SimilarPdm, NoCandidateOrOneSimilarEnoughNeedsNoDialog) {
    ui::ModalHook hook;
    Search none{};
    EXPECT_EQ(none.similar.select().code, nms::SimilarPdm::srNoCandidates);

    Search one{tt::fiz("Nowak", "Jan", "80010112345", "", kAddr, 7, 70)};
    const auto r = one.similar.select();
    EXPECT_EQ(r.code, nms::SimilarPdm::srChosen);
    EXPECT_EQ(r.podmiot.getPodmiotID(), mng::PodmiotID(7, 70));
    EXPECT_EQ(r.percent, 100);
    EXPECT_TRUE(hook.Shown().empty());
}

TEST(SimilarPdm, OneCandidateBelowThresholdIsShown) {
    ui::ModalHook hook;
    Search one{tt::fiz("Kos", "Ewa", "", "", {"Gdańsk"}, 9, 90)};
    ASSERT_LT(one.similar.items().front().percent, nms::SimilarPdm::kDefaultThreshold);
    hook.AnswerResult(ui::mrNo);
    EXPECT_EQ(one.similar.select().code, nms::SimilarPdm::srNone);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].formName, "TNMSelectSimilarDlg");
}

TEST(SimilarPdm, LimitCapsCandidates) {
    nms::SimilarPdm s(nullptr, 2);
    s.start(nms::Podmiot());
    EXPECT_TRUE(s.addCandidate(nms::Podmiot()));
    EXPECT_TRUE(s.addCandidate(nms::Podmiot()));
    EXPECT_FALSE(s.addCandidate(nms::Podmiot()));
    EXPECT_EQ(s.count(), 2);
    s.setLimit(0);
    EXPECT_EQ(s.getLimit(), -1);
}

TEST(SelectSimilarDlg, ButtonsGiveTheirCodes) {
    // Two addresses of one entity and another entity with a lower id.
    Search two{tt::fiz("Nowak", "Jan", "80010112345", "", kAddr, 12, 120),
               tt::fiz("Nowak", "Jan", "80010112345", "", {"Kraków", "Krótka"}, 12, 121),
               tt::fiz("Nowak", "Jan", "", "", {"Kraków"}, 5, 50)};
    struct Case {
        const char* button;  // "" = the close box
        int code;
    } cases[] = {{"bbSelect", 0}, {"bbNone", 1}, {"bbCancel", 2}, {"", 2}};
    for (const Case& c : cases) {
        ui::ModalHook hook;
        hook.Answer([&](ui::Form& f) {
            if (*c.button)
                f.Find<ui::Button>(c.button)->Click();
            else
                f.Close();
        });
        const auto r = two.similar.select(mng::PodmiotID(12, 121));
        EXPECT_EQ(r.code, c.code) << c.button;
        if (c.code == 0) {
            EXPECT_EQ(r.podmiot.getPodmiotID(), mng::PodmiotID(12, 121)) << "the preselected row";
        } else {
            EXPECT_EQ(r.percent, 0);
        }
    }
    // Rows by person id, not by percent; the legal person would have an empty PESEL.
    auto& ds = two.similar.dialog().cdsData;
    ds.First();
    EXPECT_EQ(ds.FieldByName("ID_OSOBY").AsInteger(), 5);
    EXPECT_EQ(ds.RecordCount(), 3);
}
