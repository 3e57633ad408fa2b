// Payment barcodes typed by a scanner: the filter, the decoders of each system, their
// barcode texts, and a real Code 39 rendering read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Locale.h"
#include "swm/BarCodes.h"

namespace {

// Feeds characters one by one to the barcode filter, as a scanner would, and checks which of them
// get through and what the decoder makes of the scan. typeAll gathers both results and
// expectRecord compares the record that the decoder fills. The capture state lives in bcode, not
// in these helpers, so a scan may begin in one typeAll call and end in the next. Decoders are
// shared objects that are parsed again, so their results have to be read before the next scan.
struct Typed {
    bcode::BarCodeDecoder* decoder = nullptr;
    std::u32string reached;  // the characters the field still got
};

// A swallowed character comes back from decodeKey as 0, so what is still non-zero afterwards
// reached the field. With several scans in one text the last decoder is kept.
Typed typeAll(const std::u32string& text) {
    Typed t;
    for (char32_t c : text) {
        if (bcode::BarCodeDecoder* d = bcode::decodeKey(c)) t.decoder = d;
        if (c != 0) t.reached += c;
    }
    return t;
}

struct Expect {
    int system, account, number2, number5;
    const char* text4;
};

// The null check ends only this helper, not the calling test, which goes on with its next line.
void expectRecord(bcode::BarCodeDecoder* d, const Expect& e) {
    ASSERT_NE(d, nullptr);
    bcode::KsgZob r;
    d->fill(r);
    EXPECT_EQ(r.getAccountSystem().getID(), e.system);
    EXPECT_EQ(r.getAccountId(), e.account);
    EXPECT_EQ(r.getNumber2(), e.number2);
    EXPECT_EQ(r.getNumber5(), e.number5);
    EXPECT_EQ(r.getText4(), e.text4);
}

TEST(SwmBarCodes, TypedScans) {
    struct Case {
        const char32_t* typed;
        bool decoded;
        Expect record;
        const char* barCode;
    };
    // In "8-3-77-AB-5" the parts are system 8, number2 3, account 77, text4 "AB" and number5 5. A
    // sixth part is ignored, and spaces around a part are dropped. A space inside a number or a
    // value too large for an int, such as 99999999999, rejects the scan. The two-part codes leave
    // number2 at -1, and system 22 writes its barcode text under 4096.
    const Case cases[] = {
        {U"$4096-12$", true, {4096, 12, -1, 0, ""}, "*$4096-12$*"},
        {U"$22-12$", true, {22, 12, -1, 0, ""}, "*$4096-12$*"},
        {U"$8-3-77-AB-5$", true, {8, 77, 3, 5, "AB"}, "*$8-3-77-AB-5$*"},
        {U"$ 8 - 3 - 77 - AB - 5 $", true, {8, 77, 3, 5, "AB"}, "*$8-3-77-AB-5$*"},
        {U"$8-3-77-AB-5-99$", true, {8, 77, 3, 5, "AB"}, "*$8-3-77-AB-5$*"},
        {U"$$", false, {}, ""},
        {U"$77-1$", false, {}, ""},
        {U"$X-1$", false, {}, ""},
        // Unreadable tokens: no decoder, never account 0.
        {U"$8-3-77$", false, {}, ""},
        {U"$8-3-x7-AB-5$", false, {}, ""},
        {U"$4096$", false, {}, ""},
        {U"$4096-1 2$", false, {}, ""},
        {U"$22-99999999999$", false, {}, ""},
    };
    for (const Case& c : cases) {
        // The rejected cases all have an empty barcode text, so the position in the table tells
        // them apart in a failure message.
        SCOPED_TRACE(std::string(c.barCode) + " / case " + std::to_string(&c - cases));
        const Typed t = typeAll(c.typed);
        // A rejected scan is swallowed as well: its characters must not end up in the field, and
        // the closing "$" must end the capture.
        EXPECT_TRUE(t.reached.empty());
        EXPECT_FALSE(bcode::isCapturing());
        if (!c.decoded) {
            EXPECT_EQ(t.decoder, nullptr);
            continue;
        }
        expectRecord(t.decoder, c.record);
        EXPECT_EQ(t.decoder->barCodeText(), c.barCode);
    }
}

TEST(SwmBarCodes, FilterPassesOtherKeysAndSwallowsAScan) {
    const Typed before = typeAll(U"12");
    EXPECT_EQ(before.reached, U"12");
    const Typed open = typeAll(U"$4096-1");
    EXPECT_TRUE(open.reached.empty());
    EXPECT_TRUE(bcode::isCapturing());
    // The capture left open by the previous call goes on here: "2$" completes "4096-12", and only
    // the "x" after the closing "$" gets through.
    const Typed close = typeAll(U"2$x");
    EXPECT_EQ(close.reached, U"x");
    // Has to come before the decodeScan below, which parses "4096-5" into this same decoder
    // object.
    expectRecord(close.decoder, {4096, 12, -1, 0, ""});
    // The property-tax factory hands back one decoder, parsed again.
    EXPECT_EQ(bcode::decodeScan("4096-5"), close.decoder);
    // Parts are counted from 1, and an empty part keeps its place: in "a--b" the second is empty
    // and the third is "b". A part past the end is empty too.
    EXPECT_EQ(bcode::token("a--b", "-", 2), "");
    EXPECT_EQ(bcode::token("a--b", "-", 3), "b");
    EXPECT_EQ(bcode::token("a", "-", 2), "");
}

TEST(SwmBarCodes, DecodingTouchesNoDecimalSeparator) {
    const char before = core::Locale::current().decimalSeparator;
    // Both outcomes are tried, a decoded scan and a refused one, so the separator is compared
    // after either path.
    ASSERT_NE(bcode::decodeScan("8-3-77-AB-5"), nullptr);
    ASSERT_EQ(bcode::decodeScan("X-1"), nullptr);
    EXPECT_EQ(core::Locale::current().decimalSeparator, before);
}

TEST(SwmBarCodes, RenderedCode39ReadsBack) {
    if (std::system("command -v zint >/dev/null 2>&1 && command -v zbarimg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zint or zbarimg missing (scripts/install-deps.sh installs zint and zbar-tools)";
    const auto dir = std::filesystem::temp_directory_path() / ("swm_bc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* payload : {"4096-12", "22-12", "8-3-77-AB-5"}) {
        bcode::BarCodeDecoder* d = bcode::decodeScan(payload);
        ASSERT_NE(d, nullptr);
        std::string text = d->barCodeText();
        ASSERT_GE(text.size(), 4u);
        ASSERT_EQ(text.front(), '*');
        ASSERT_EQ(text.back(), '*');
        bcode::KsgZob expected;
        // Copied into a record of its own now, because typing the scan below may parse into the
        // same decoder again.
        d->fill(expected);
        // zint adds Code 39's start and stop characters itself.
        const std::string data = text.substr(1, text.size() - 2);
        const std::string png = (dir / "code.png").string();
        // The single quotes matter: the data starts with "$", as in "$4096-12$", which the shell
        // would otherwise expand.
        ASSERT_EQ(std::system(("zint -b 8 --data='" + data + "' -o '" + png + "' >/dev/null 2>&1").c_str()), 0);
        FILE* p = ::popen(("zbarimg -q --raw '" + png + "' 2>/dev/null").c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string read;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) read += buf;
        ::pclose(p);
        while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.pop_back();
        EXPECT_EQ(read, data);
        // Widens the text character by character, which is enough because the payloads are plain
        // ASCII.
        std::u32string typed(read.begin(), read.end());
        const Typed t = typeAll(typed);
        // A local-fees decoder writes its account under 4096: the same account number.
        const int system = std::stoi(bcode::token(data.substr(1), "-", 1));
        // The pointer to text4 holds even if getText4 returns a temporary, since that lives until
        // the whole call has ended.
        expectRecord(t.decoder, {system, expected.getAccountId(), expected.getNumber2(), expected.getNumber5(),
                                 expected.getText4().c_str()});
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
