/*
 * Keeps the static `mApplication` pointing at the live instance; the destructor clears it only
 * when it still holds this object.
 */
#include "shell/game/GameApplication.h"

namespace Qorv::VantryDavivov {

GameApplication* GameApplication::mApplication = nullptr;

GameApplication::GameApplication(Allocator::ICoreAllocator* allocator)
    : mAllocator(allocator)
{
    mApplication = this;
}

GameApplication::~GameApplication()
{
    if (mApplication == this)
        mApplication = nullptr;
}

} // namespace Qorv::VantryDavivov
