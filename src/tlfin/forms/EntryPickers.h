#pragma once
// The pickers the entry form opens, each for one call with the form as owner and the
// budget connection. The picker windows' module puts its own in; a test may put fakes.
// A picker left empty opens nothing.
#include <functional>
#include <string>

#include "tlfin/forms/TfmKlasyfTL.h"

namespace mng {
class ConnectionMan;
}
namespace ui {
class Component;
}

namespace tlfin {

struct EntryPickers {
    // Account text ("201-01-05/123"), empty when left without choosing.
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, int year, int unit)> konta;
    // Contractor number (0 or less: none), editable with right TLKHE.
    std::function<int(mng::ConnectionMan*, bool editable)> kontrahent;
    // `kind`: the source kind's letter ("W", ...), empty when it has none.
    std::function<TfmKlasyfTL::Klasyf(ui::Component* owner, mng::ConnectionMan*, int year, int unit,
                                      const std::string& kind)>
        klasyf;
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, int year, int unit)> zadania;
    // `task`: the task field's text when it holds a number above 0, else empty.
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, const std::string& task, int year,
                              int unit)>
        umowy;
};

EntryPickers& entryPickers();

}  // namespace tlfin
