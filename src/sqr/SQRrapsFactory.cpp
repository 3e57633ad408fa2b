#include "sqr/T_MNG_SQR_TXT.h"
#include "sqr/T_SQRraps.h"

namespace sqr {

std::unique_ptr<T_SQRraps> createSQRraps(int reportType) {
    switch (reportType) {
    case srtText: return std::make_unique<T_MNG_SQR_TXT>();
    default: throw ESQRException("Ten rodzaj raportu nie jest jeszcze dostępny.");
    }
}

} // namespace sqr
