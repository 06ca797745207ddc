/*
 * Looks up the environment component held by the SDK core singleton; null when no core exists.
 */
#include "sdk/KorrinApplicationEnvironment.h"

#include "sdk/KorrinBaseCore.h"

std::shared_ptr<KorrinApplicationEnvironment> KorrinApplicationEnvironment::getComponent()
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    return core != nullptr ? core->applicationEnvironment() : nullptr;
}
