#pragma once
// The kinds that RegisterStandardRunTimePlugIns registers, in its order.

#include "audio/core/PlugInDesc.h"

#include <span>

namespace Qorv::Audio::Core {

std::span<PlugInDescRunTime* const> StandardRunTimePlugIns();

} // namespace Qorv::Audio::Core
