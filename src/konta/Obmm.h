#pragma once
// The storno statement of waiting automatic postings and the reads of the system
// register VK_REJESTR: the working year and the closing date of a reporting period.
#include <string>

#include "core/DateTime.h"
#include "core/Exception.h"
#include "manager/config/SysID.h"

namespace konta {

extern const std::string SQL_STORNO_OCZEKUJACYCH;

// A system without a row in VK_REJESTR.
class EBrakSystemu : public core::Exception {
public:
    explicit EBrakSystemu(int idSystemu);
    std::string className() const override { return "EBrakSystemu"; }
};

// ROK of the current system's register row (the Manager's system id).
int workingYear();
// ROK of a system's register row.
int workingYear(const mng::SysID& system);
// DATA_OKR of the system's register row; 0 when the period was never closed.
core::TDateTime periodClosingDate(const mng::SysID& system);

}  // namespace konta
