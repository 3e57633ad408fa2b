/*
 * Computes the values of the report macros and puts them into texts. Each macro class asks the
 * clock or the Manager singleton at the moment of the call and keeps nothing, so two calls may
 * differ. standardMacros hands out owning pointers, while expandMacros works on borrowed ones and
 * needs their owner alive for the whole call.
 */
#include "sqr/forms/SQRMakro.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/User.h"

namespace sqr {

namespace {

// Zero-padded, as in 2024.03.05, while @MIESIAC# gives a plain 3 for the same day.
std::string ymd(core::TDateTime d) { return core::FormatDateTime("yyyy.mm.dd", d); }

}  // namespace

std::string SQRMakroData::value() const { return ymd(core::Date()); }
std::string SQRMakroRok::value() const { return core::IntToStr(core::YearOf(core::Date())); }
std::string SQRMakroMiesiac::value() const { return core::IntToStr(core::MonthOf(core::Date())); }
std::string SQRMakro1StyBr::value() const { return ymd(core::EncodeDate(core::YearOf(core::Date()), 1, 1)); }
std::string SQRMakroDataCzas::value() const
{
    // The clock is read once: with separate readings for date and time, a call at midnight could
    // pair the old date with the new day's time.
    const core::TDateTime now = core::Now();
    return core::DateToStr(now) + " " + core::TimeToStr(now);
}
std::string SQRMakro31GruBr::value() const { return ymd(core::EncodeDate(core::YearOf(core::Date()), 12, 31)); }
std::string SQRMakroOwner::value() const { return mng::Manager::getInstance().getSystemInfo()->getOwner(); }
std::string SQRMakroVersion::value() const { return mng::Manager::getInstance().getSystemInfo()->getVersion(); }
std::string SQRMakroProgram::value() const { return mng::Manager::getInstance().getSystemCaption(); }
std::string SQRMakroOperatorName::value() const { return mng::Manager::getInstance().getUser().getDescription(); }
std::string SQRMakroOperatorID::value() const
{
    return core::IntToStr(mng::Manager::getInstance().getUser().getID());
}
std::string SQRMakroOperatorLogin::value() const { return mng::Manager::getInstance().getUser().getName(); }

std::vector<std::unique_ptr<SQRMakro>> standardMacros()
{
    std::vector<std::unique_ptr<SQRMakro>> m;
    m.push_back(std::make_unique<SQRMakroData>());
    m.push_back(std::make_unique<SQRMakroRok>());
    m.push_back(std::make_unique<SQRMakroMiesiac>());
    m.push_back(std::make_unique<SQRMakro1StyBr>());
    m.push_back(std::make_unique<SQRMakroDataCzas>());
    m.push_back(std::make_unique<SQRMakro31GruBr>());
    m.push_back(std::make_unique<SQRMakroOwner>());
    m.push_back(std::make_unique<SQRMakroVersion>());
    m.push_back(std::make_unique<SQRMakroProgram>());
    m.push_back(std::make_unique<SQRMakroOperatorName>());
    m.push_back(std::make_unique<SQRMakroOperatorID>());
    m.push_back(std::make_unique<SQRMakroOperatorLogin>());
    return m;
}

std::string expandMacros(const std::string& text, const std::vector<SQRMakro*>& macros)
{
    std::string s = text;
    // Each pass works on the result of the one before, so order counts. With the standard set, an
    // owner text holding @VERSION# would have it expanded later, while @DATA# in it would stay.
    for (const SQRMakro* m : macros)
    {
        // Asked for even when the text lacks the token.
        const std::string v = m->value();
        const std::string t = m->token();
        if (!t.empty())
            s = core::StringReplaceAll(s, t, v);
    }
    return s;
}

}  // namespace sqr
