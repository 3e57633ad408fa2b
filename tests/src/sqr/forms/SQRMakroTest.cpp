// The report macros: values at a fixed moment, and the expansion rules.
#include <gtest/gtest.h>

#include <memory>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "sqr/forms/SQRMakro.h"
#include "sqr/forms/SQRMan.h"

namespace {

std::string expandAt(core::TDateTime moment, const std::string& text)
{
    core::FixedClock clock(moment);
    core::ClockOverride use(clock);
    // The date macros (the others read the running Manager).
    const auto all = sqr::standardMacros();
    std::vector<sqr::SQRMakro*> dates;
    for (std::size_t i = 0; i < 6; ++i)
        dates.push_back(all[i].get());
    return sqr::expandMacros(text, dates);
}

// A macro whose value holds another macro's token.
class TokenValue : public sqr::SQRMakro {
public:
    std::string value() const override { return "rok @ROK#"; }
    std::string token() const override { return "@NAGL#"; }
    std::string description() const override { return "Nagłówek"; }
};

}  // namespace

TEST(SQRMakro, DateMacrosAndTheExpansionRules)
{
    const core::TDateTime march = core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0);
    struct Case {
        core::TDateTime at;
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        {march, "Stan na @DATA#", "Stan na 2011.03.15"},
        {march, "WHERE ROK = @ROK#", "WHERE ROK = 2011"},
        {march, "WHERE DATA >= '@1STYBR#' AND DATA <= '@31GRUBR#'",
         "WHERE DATA >= '2011.01.01' AND DATA <= '2011.12.31'"},
        {march, "@MIESIAC#", "3"},
        {core::EncodeDate(2011, 11, 2), "@MIESIAC#", "11"},
        {march, "@data# @Rok#", "@data# @Rok#"},  // case-sensitive
        {march, "@DATA#@DATA#", "2011.03.152011.03.15"},
        {march, "@ABC# @ROK", "@ABC# @ROK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandAt(c.at, c.text), c.expanded) << c.text;
}

TEST(SQRMakro, TheManagerRegistersTheTwelveStandardMacrosInOrderAndLaterOnesExpandEarlierValues)
{
    sqr::SQRMan man;
    std::string tokens;
    for (sqr::SQRMakro* m : man.macros())
        tokens += m->token();
    EXPECT_EQ(tokens, "@DATA#@ROK#@MIESIAC#@1STYBR#@DATACZAS#@31GRUBR#@OWNER#@VERSION#@PROGRAM#@OPERNAME#@OPERID#"
                      "@OPERLOGIN#");
    EXPECT_EQ(man.macros()[4]->description(), "Bieżąca data i czas.");

    // A value holding a token of a macro that comes earlier keeps it; one of a later macro
    // is replaced too.
    core::FixedClock clock(core::EncodeDate(2011, 3, 15));
    core::ClockOverride use(clock);
    TokenValue nagl;
    sqr::SQRMakroRok rok;
    EXPECT_EQ(sqr::expandMacros("@NAGL#", {&rok, &nagl}), "rok @ROK#");
    EXPECT_EQ(sqr::expandMacros("@NAGL#", {&nagl, &rok}), "rok 2011");
}
