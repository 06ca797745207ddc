#pragma once
// The process-wide running number of stream request ids. It advances by 256
// (the low 8 bits hold a slot index) and skips 0, so that no id has an upper
// part of 0. Safe from any thread.

#include <cstdint>

namespace tq::core::filesys {

// Advances the running number and returns its new value.
uint32_t NextRequestNumber();
// Sets the running number; for tests.
void SetRequestIdCounter(uint32_t value);

} // namespace tq::core::filesys
