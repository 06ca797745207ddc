#pragma once
// A node's lighting switch with the priority of that setting; a priority of
// 0 means "not set" and leaves the renderer's lighting as it is.

#include <cstdint>

namespace tarnex {

struct TXLightingState {
    int32_t enabled = 0;
    int32_t priority = 0;
    uint8_t changed = 0;
};

} // namespace tarnex
