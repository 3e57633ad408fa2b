#include "dbf/EDBEngineError.h"

namespace dbf {

EDBEngineError::EDBEngineError(std::string message, int errorCode) : core::EDatabaseError(message)
{
    errors_.push_back({errorCode, std::move(message)});
}

EDBEngineError::EDBEngineError(std::vector<DBIErrorEntry> errors)
    : core::EDatabaseError(errors.empty() ? std::string() : errors.back().message), errors_(std::move(errors))
{
}

void EDBEngineError::addError(int errorCode, std::string message)
{
    setMessage(message);
    errors_.push_back({errorCode, std::move(message)});
}

} // namespace dbf
