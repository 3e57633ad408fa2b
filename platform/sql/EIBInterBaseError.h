#pragma once

#include "core/Exception.h"

#include <cstdint>
#include <string>

namespace sql {

// An error reported by the database engine or server: the first ISC status code, the SQLCODE
// and the engine's message, plus the SQL text it happened in (empty outside statements).
class EIBInterBaseError : public core::EDatabaseError {
public:
    EIBInterBaseError(std::string message, int64_t iscCode, int sqlCode, std::string sqlText = {});
    std::string className() const override { return "EIBInterBaseError"; }

    int64_t iscCode() const noexcept { return iscCode_; }
    int sqlCode() const noexcept { return sqlCode_; }
    const std::string& sqlText() const noexcept { return sqlText_; }
    void setSqlText(std::string sql) { sqlText_ = std::move(sql); }

private:
    int64_t iscCode_;
    int sqlCode_;
    std::string sqlText_;
};

// Misuse of the driver detected on the client side (no attachment, unknown parameter,
// transaction not active ...). The codes are 0 unless the client library gave one.
class EIBClientError : public core::EDatabaseError {
public:
    explicit EIBClientError(std::string message, int64_t iscCode = 0, int sqlCode = 0);
    std::string className() const override { return "EIBClientError"; }

    int64_t iscCode() const noexcept { return iscCode_; }
    int sqlCode() const noexcept { return sqlCode_; }

private:
    int64_t iscCode_;
    int sqlCode_;
};

}  // namespace sql
