#pragma once
// Tagged printer text: bytes pass through, a tag between "<" and ">" is replaced by what the
// handler makes of it. An unfinished tag waits for the next call.
#include "utils/bytes_array.h"

class conv_handler {
public:
    virtual ~conv_handler() = default;
    // The bytes sent in place of the tag; the base returns the tag itself.
    virtual bytes_array convert(const bytes_array& tag);
};

class simple_parser {
public:
    void setHandler(conv_handler* handler) { handler_ = handler; }
    bytes_array parse(const bytes_array& input);
    bool inTag() const { return inTag_; }

private:
    conv_handler* handler_ = nullptr;
    bytes_array tag_;
    bool inTag_ = false;
    unsigned char open_ = '<';
    unsigned char close_ = '>';
};
