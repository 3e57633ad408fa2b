#pragma once
// Virtual-account rule: a line whose own account is one of the virtual account numbers of
// VK_KONTA_W (full or the bank's short form) goes to system 8. The look-up is prepared
// once per run; it never stops an import, and its first failure in a run is logged.
#include <memory>

namespace mng {
class QueryDB;
class VirtAccountNumDB;
}  // namespace mng

namespace vxl {

class Przelew;
class PrzelewDet;

class VirtAccCtrl {
public:
    VirtAccCtrl();
    ~VirtAccCtrl();
    VirtAccCtrl(const VirtAccCtrl&) = delete;
    VirtAccCtrl& operator=(const VirtAccCtrl&) = delete;

    // Drops the prepared look-up of the last run and the note of its failure.
    void startRun();
    void endRun();
    void check(Przelew& line, PrzelewDet& det);
    // Look-ups made in this run (for tests of the switch).
    int lookups() const { return lookups_; }

private:
    bool isVirtual(const std::string& nwk);
    // Ends the run's look-up: its transaction committed or rolled back, the query dropped.
    void dropLookup(bool commit) noexcept;

    std::unique_ptr<mng::QueryDB> query_;
    std::unique_ptr<mng::VirtAccountNumDB> shortForm_;
    bool ownTransaction_ = false;
    bool failureLogged_ = false;
    int lookups_ = 0;
};

}  // namespace vxl
