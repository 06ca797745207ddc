/*
 * Keeps the inhibit flag in a plain global and forwards each change to an optional applier.
 * Installing an applier calls it at once with the current flag, so a backend installed late starts
 * in step.
 */
#include "platform/os/IdleInhibitor.h"

namespace Platform::Os {

namespace {

bool gInhibited = false;
IdleInhibitor::Applier gApplier = nullptr;

} // namespace

void IdleInhibitor::SetInhibited(bool inhibited)
{
    gInhibited = inhibited;
    if (gApplier)
        gApplier(inhibited);
}

bool IdleInhibitor::IsInhibited()
{
    return gInhibited;
}

void IdleInhibitor::SetApplier(Applier applier)
{
    gApplier = applier;
    if (gApplier)
        gApplier(gInhibited);
}

} // namespace Platform::Os
