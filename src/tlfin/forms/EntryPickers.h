#pragma once
// The pickers the entry form opens, each for one call with the form as owner and the
// budget connection. The picker windows' module puts its own in; a test may put fakes.
// A picker left empty opens nothing.
#include <functional>
#include <string>

namespace mng {
class ConnectionMan;
}
namespace ui {
class Component;
}

namespace tlfin {

// A classification chosen in its picker.
struct KlasyfChoice {
    bool cancelled = true;
    int dzial = 0;
    int rozdzial = 0;
    int paragraf = 0;
    int pozycja = 0;
    std::string bp;  // "B" budget, anything else off-budget
};

struct EntryPickers {
    // Account text ("201-01-05/123"), empty when left without choosing.
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, int year, int unit)> konta;
    // Contractor number (0 or less: none), editable with right TLKHE.
    std::function<int(mng::ConnectionMan*, bool editable)> kontrahent;
    std::function<KlasyfChoice(ui::Component* owner, mng::ConnectionMan*, int year, int unit, char kind)> klasyf;
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, int year, int unit)> zadania;
    // `task`: the task field's text when it holds a number above 0, else empty.
    std::function<std::string(ui::Component* owner, mng::ConnectionMan*, const std::string& task, int year,
                              int unit)>
        umowy;
};

EntryPickers& entryPickers();

}  // namespace tlfin
