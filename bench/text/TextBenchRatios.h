#pragma once
// Pairs of benchmarks of this program whose rates are compared at the end of
// a run: per argument, the reference's items per second over ours, that is
// our time over the reference's (1.00: no cost of our own).

namespace TextBench {

// Returns true, so that a benchmark file can register at static initialisation.
bool RegisterRatio(const char* ours, const char* reference, const char* title);

} // namespace TextBench
