#pragma once
// The owners reader of any system: a facade over the system's own reader. A reader
// registered for a system (rejestrujCzytnikWlascicieli) takes its place.
#include <functional>
#include <memory>

#include "swm/Exceptions.h"
#include "swm/Interfaces.h"

namespace swm {

class CzytnikWlascicieli {
public:
    virtual ~CzytnikWlascicieli() = default;
    virtual Wlasciciele read(const KontoID& konto, int selektor) = 0;
};

using FabrykaCzytnika = std::function<std::unique_ptr<CzytnikWlascicieli>()>;
// Registers (or with an empty factory removes) a reader in place of a system's own.
void rejestrujCzytnikWlascicieli(int idSystemu, FabrykaCzytnika fabryka);

class WlascReader {
public:
    // VKEUndefinedFct for a system without interfaces.
    explicit WlascReader(mng::SysID system);
    ~WlascReader();
    WlascReader(const WlascReader&) = delete;
    WlascReader& operator=(const WlascReader&) = delete;
    void reset();
    // 0 main owners, 1 all but proxies, 2 all; VKEUndefinedIntf without a reader.
    Wlasciciele read(const KontoID& konto, int selektor);

private:
    std::unique_ptr<WlascReaderIntf> intf_;
    std::unique_ptr<CzytnikWlascicieli> zastepczy_;
};

}  // namespace swm
