// The stored form of an operator's password: Base64 of the SHA-1 digest of the password's
// Windows-1250 bytes.
#include "core/CodePage.h"
#include "manager/db/UserReader.h"
#include "utils/HashSHA1.h"

namespace mng {

std::string passwordDigest(const std::string& password) {
    varia::HashSHA1 h(core::toCp1250(password));
    return varia::HashAlg::digestBase64(h.digest());
}

}  // namespace mng
