/*
 * Shared helpers for the job scheduler tests. TrackingAllocator serves as the scheduler's
 * allocator, counting and naming each block, checking every free against the recorded size, and
 * refusing allocations after a chosen count. Entry wraps a plain function as a native-environment
 * EntryPoint with a chosen priority, and Settings builds Parameters around an allocator and the
 * immediate-run flag. Tests pass the allocator through Settings and read LiveBlocks and BadFrees
 * after Destroy.
 */
#pragma once
// Helpers shared by the job scheduler tests.

#include "core/allocator/ICoreAllocator.h"
#include "core/jobs/EntryPoint.h"
#include "core/jobs/JobScheduler.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace JobsTest {

// Tracks live blocks, names and alignments; thread-safe.
class TrackingAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    // The three-argument form forwards with a requested alignment of 16.
    void* Alloc(size_t size, const char* name, unsigned flags) override
    {
        return Alloc(size, name, flags, 16, 0);
    }
    // Once m_failAfter is 0 or more and that many allocations have succeeded, this returns nullptr
    // without counting: FailAfter(1) lets exactly one block through.
    void* Alloc(size_t size, const char* name, unsigned, unsigned alignment, unsigned) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failAfter >= 0 && m_allocations >= m_failAfter)
            return nullptr;
        ++m_allocations;
        // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded
        // up (20 bytes at alignment 16 become 32), and an alignment below pointer size is raised
        // to it.
        size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
        void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
        m_live[block] = size;
        m_names.insert(name ? name : "");
        // Stores the requested alignment, not the raised one, and a later block with the same name
        // overwrites the entry.
        m_alignments[name ? name : ""] = alignment;
        return block;
    }
    void Free(void* block, size_t size) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_live.find(block);
        // Size 0 skips the size check. An unknown block or a wrong size is counted as a bad free
        // and is not released.
        if (found == m_live.end() || (size != 0 && size != found->second)) {
            ++m_badFrees;
            return;
        }
        m_live.erase(found);
        std::free(block);
    }

    void FailAfter(int allocations) { m_failAfter = allocations; }
    size_t LiveBlocks() const { return m_live.size(); }
    int BadFrees() const { return m_badFrees; }
    int Allocations() const { return m_allocations; }
    bool SawName(const std::string& name) const { return m_names.count(name) != 0; }
    unsigned AlignmentOf(const std::string& name) const
    {
        auto found = m_alignments.find(name);
        return found == m_alignments.end() ? 0 : found->second;
    }

private:
    std::mutex m_mutex;
    std::map<void*, size_t> m_live;
    std::set<std::string> m_names;
    std::map<std::string, unsigned> m_alignments;
    int m_allocations = 0;
    // -1 means allocations never fail.
    int m_failAfter = -1;
    int m_badFrees = 0;
};

inline Qorv::Jobs::EntryPoint Entry(Qorv::Jobs::JobFunction function, uint8_t priority = 128)
{
    Qorv::Jobs::EntryPoint entry(
        Qorv::Jobs::kJobEnvironmentNative, reinterpret_cast<const void*>(function), 0);
    entry.mPriority = priority;
    return entry;
}

inline Qorv::Jobs::JobScheduler::Parameters Settings(
    Qorv::Allocator::ICoreAllocator* allocator, bool immediate)
{
    Qorv::Jobs::JobScheduler::Parameters parameters;
    parameters.mpAllocator = allocator;
    parameters.SetCallingThreadMayRunJobsImmediate(immediate);
    return parameters;
}

// Reads a word that events of kind 1 and 3 store.
inline unsigned long LoadWord(unsigned long& word)
{
    return std::atomic_ref<unsigned long>(word).load(std::memory_order_acquire);
}

} // namespace JobsTest
