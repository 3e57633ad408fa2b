#pragma once
// One reader per source system id of register links.
#include <map>
#include <memory>

#include "rdk/Gopher.h"

namespace rdk {

class GopherFac {
public:
    static GopherFac& instance();
    // Whether instance() has been called (the holder closes readers only then).
    static bool created();
    void closeAll();
    void clear();
    const std::map<int, std::unique_ptr<Gopher>>& readers() const { return readers_; }
    ~GopherFac();

private:
    GopherFac();
    std::map<int, std::unique_ptr<Gopher>> readers_;
};

}  // namespace rdk
