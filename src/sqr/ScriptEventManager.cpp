/*
 * Splits an event text at ";" and runs the matching handlers for each name in turn; the names form
 * the outer loop, so their order comes before the handlers' order.
 */
#include "sqr/ScriptEventManager.h"

#include "core/Tokens.h"

namespace sqr {

void ScriptEventManager::dispatch(const std::string& eventText, SQRScript& script) {
    core::Tokens names(eventText, ";", false);
    for (const auto& name : names.tokens())
        for (ScriptEventHandler* h : handlers_)
            if (h->matches(name.text)) h->run(script);
}

void runScriptEvents(ScriptEventManager* manager, const std::string& eventText, SQRScript& script) {
    if (manager) manager->dispatch(eventText, script);
}

} // namespace sqr
