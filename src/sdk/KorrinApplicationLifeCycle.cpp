/*
 * Finds the life-cycle component through the SDK core singleton; null when no core exists.
 */
#include "sdk/KorrinApplicationLifeCycle.h"

#include "sdk/KorrinBaseCore.h"

std::shared_ptr<KorrinApplicationLifeCycle> KorrinApplicationLifeCycle::getComponent()
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    return core != nullptr ? core->applicationLifecycle() : nullptr;
}
