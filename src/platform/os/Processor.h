#pragma once
// Processors of the host and giving one up.

namespace Platform::Os {

// Number of online processors; at least 1.
int OnlineProcessorCount();

// Gives the rest of the calling thread's time slice to other threads.
void YieldProcessor();

} // namespace Platform::Os
