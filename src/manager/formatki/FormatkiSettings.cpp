/*
 * Looks each setting up in the environment on every call and falls back to the build's constant;
 * nothing is cached, so a changed variable shows at the next call.
 */
#include "manager/formatki/FormatkiSettings.h"

#include "formatki_settings.h"

#include <cstdlib>

namespace mng {

namespace {
std::string setting(const char* name, const char* buildDefault)
{
    // A variable that is set but empty still wins, which leaves the report without an address.
    if (const char* v = std::getenv(name))
        return v;
    return buildDefault;
}
}  // namespace

std::string FormatkiSettings::errorReportAddress()
{
    return setting("VELMORA_ERROR_REPORT_URL", VELMORA_ERROR_REPORT_URL_DEFAULT);
}

std::string FormatkiSettings::errorReportPage()
{
    std::string base = errorReportAddress();
    if (base.empty())
        return {};
    // back() needs a non-empty string, hence the test above. Both "app" and "app/" give
    // "app/bledy.php".
    if (base.back() != '/')
        base += '/';
    return base + "bledy.php";
}

std::string FormatkiSettings::makerFax() { return setting("VELMORA_MAKER_FAX", VELMORA_MAKER_FAX_DEFAULT); }
std::string FormatkiSettings::makerName() { return setting("VELMORA_MAKER_NAME", VELMORA_MAKER_NAME_DEFAULT); }
std::string FormatkiSettings::makerFullName()
{
    return setting("VELMORA_MAKER_FULL_NAME", VELMORA_MAKER_FULL_NAME_DEFAULT);
}
std::string FormatkiSettings::makerAddress()
{
    return setting("VELMORA_MAKER_ADDRESS", VELMORA_MAKER_ADDRESS_DEFAULT);
}
std::string FormatkiSettings::makerContact()
{
    return setting("VELMORA_MAKER_CONTACT", VELMORA_MAKER_CONTACT_DEFAULT);
}

}  // namespace mng
