/*
 * Builds an account's label by joining its two ids with a dash.
 */
#include "obgui/UPOM/RejUp.h"

#include "core/Convert.h"
#include "konta/TIdK.h"

namespace konta {

std::string numerKontaK(const TIdK& id)
{
    // A negative first id is not padded: -3 and 7 give "-3-7".
    const bool zero = id.getId1() >= 0 && id.getId1() < 10;
    return std::string(zero ? "0" : "") + core::IntToStr(id.getId1()) + "-" + core::IntToStr(id.getId2());
}

}  // namespace konta
