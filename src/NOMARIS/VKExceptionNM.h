#pragma once
// The general exception of the entity register: a framework exception with an extra text
// that serves as its description.
#include <string>

#include "manager/config/VKException.h"

namespace nms {

class VKExceptionNM : public mng::VKException {
public:
    VKExceptionNM(std::string message, std::string sourceFile, std::string function, int line,
                  std::string extra = {})
        : mng::VKException(std::move(message), std::move(sourceFile), std::move(function), line),
          extra_(std::move(extra)) {}
    std::string className() const override { return "VKExceptionNM"; }
    std::string getDescription() const override { return extra_; }
    const std::string& getExtra() const { return extra_; }

private:
    std::string extra_;
};

}  // namespace nms
