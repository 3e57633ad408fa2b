/*
 * Answers the dialogs' questions from the installed context, or from a constant default object
 * that asks ManagerContext. Lookups that throw give an empty value, so a dialog can still open
 * when the system or its database cannot be read.
 */
#include "manager/formatki/DialogContext.h"

#include "manager/config/ManagerContext.h"

namespace mng {

namespace {
const DialogContext kDefault;
const DialogContext* g_installed = nullptr;
}  // namespace

SysID DialogContext::systemID() const
{
    const ManagerContext& m = ManagerContext::current();
    if (!m.isInitialised())
        return SysID();
    try
    {
        return m.runningSystemID();
    }
    catch (...)
    {
        return SysID();
    }
}

std::string DialogContext::databaseVersion() const
{
    try
    {
        const SysID id = systemID();
        return id.isDefined() ? ManagerContext::current().databaseVersion(id) : std::string();
    }
    catch (...)
    {
        return {};
    }
}

std::string DialogContext::userName() const
{
    try
    {
        return ManagerContext::current().loggedUserName();
    }
    catch (...)
    {
        return {};
    }
}

const DialogContext& DialogContext::current()
{
    return g_installed ? *g_installed : kDefault;
}

void DialogContext::install(const DialogContext* context)
{
    // Only the pointer is kept, so the context must stay alive until another one or nullptr is
    // installed.
    g_installed = context;
}

}  // namespace mng
