/*
 * Builds the driver's two error types, moving the message into the base exception and keeping the
 * codes beside it for later reading.
 */
#include "sql/EIBInterBaseError.h"

namespace sql {

EIBInterBaseError::EIBInterBaseError(std::string message, int64_t iscCode, int sqlCode, std::string sqlText)
    : core::EDatabaseError(std::move(message)), iscCode_(iscCode), sqlCode_(sqlCode), sqlText_(std::move(sqlText)) {}

EIBClientError::EIBClientError(std::string message, int64_t iscCode, int sqlCode)
    : core::EDatabaseError(std::move(message)), iscCode_(iscCode), sqlCode_(sqlCode) {}

}  // namespace sql
