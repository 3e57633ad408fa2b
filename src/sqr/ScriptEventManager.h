#pragma once
// Host actions named in a script's [EVENTS] (before, after): ";"-separated event names run
// through the handlers the host registered. The report generator defines no handler.
#include <string>
#include <vector>

namespace sqr {

class SQRScript;

class ScriptEventHandler {
public:
    virtual ~ScriptEventHandler() = default;
    virtual void prepare() {}
    virtual void run(SQRScript& script) = 0;
    virtual bool matches(const std::string& eventName) const = 0;
};

// The handlers in the host's order; the host owns them.
class ScriptEventManager {
public:
    void add(ScriptEventHandler* handler) { handlers_.push_back(handler); }
    const std::vector<ScriptEventHandler*>& handlers() const { return handlers_; }
    // Every handler that accepts a name runs, for every name in order.
    void dispatch(const std::string& eventText, SQRScript& script);

private:
    std::vector<ScriptEventHandler*> handlers_;
};

// The report window's entry; a null manager runs nothing.
void runScriptEvents(ScriptEventManager* manager, const std::string& eventText, SQRScript& script);

} // namespace sqr
