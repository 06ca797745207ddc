/*
 * Places one implementation object in memory from the chosen allocator, forwards every call to it,
 * and returns empty results while uninitialised. The allocator is chosen once here and kept in
 * m_pImplAllocator. Destroy therefore frees with that same allocator, even if the library-wide
 * allocator has changed since.
 */
#include "core/jobs/JobScheduler.h"

#include "core/jobs/JobsAllocator.h"
#include "core/jobs/detail/JobSchedulerImpl.h"

#include <new>

namespace Qorv::Jobs {

using Allocator::ICoreAllocator;

namespace {
const char kImplName[] = "JobSchedulerImpl";
constexpr unsigned kImplAlignment = 128;
} // namespace

JobScheduler::~JobScheduler()
{
    Destroy();
}

bool JobScheduler::Initialize(const Parameters& parameters)
{
    if (m_pImpl)
        return false;
    // Allocator order: the one in the parameters, then the library-wide pointer, then the default
    // allocator.
    ICoreAllocator* allocator = parameters.mpAllocator ? parameters.mpAllocator : GetAllocatorPtr();
    if (!allocator)
        allocator = ICoreAllocator::GetDefaultAllocator();
    ICoreAllocator* metrics
        = parameters.mpMetricsAllocator ? parameters.mpMetricsAllocator : allocator;
    void* memory
        = allocator->Alloc(sizeof(Detail::JobSchedulerImpl), kImplName, 0, kImplAlignment, 0);
    if (!memory)
        return false;
    auto* impl = new (memory) Detail::JobSchedulerImpl(parameters, allocator, metrics);
    // On a failed Init the destructor runs first. It releases the priority queue and whichever
    // pools had already grown, before the memory itself goes back.
    if (!impl->Init(parameters)) {
        impl->~JobSchedulerImpl();
        allocator->Free(memory, sizeof(Detail::JobSchedulerImpl));
        return false;
    }
    m_pImpl = impl;
    m_pImplAllocator = allocator;
    return true;
}

void JobScheduler::SetProfilingEnabled(bool enabled)
{
    if (m_pImpl)
        m_pImpl->SetProfilingEnabled(enabled);
}

JobInstanceHandle JobScheduler::Add(
    const EntryPoint& entry, unsigned long a, unsigned long b, unsigned long c, unsigned long d)
{
    const unsigned long arguments[4] = {a, b, c, d};
    return Make(entry, arguments, true);
}

JobInstanceHandle JobScheduler::AddNotReady(
    const EntryPoint& entry, unsigned long a, unsigned long b, unsigned long c, unsigned long d)
{
    const unsigned long arguments[4] = {a, b, c, d};
    return Make(entry, arguments, false);
}

JobInstanceHandle JobScheduler::AddNotReady(
    const EntryPoint& entry, const unsigned long arguments[4])
{
    const unsigned long none[4] = {};
    // A null argument array gives four zero arguments.
    return Make(entry, arguments ? arguments : none, false);
}

JobContext* JobScheduler::AcquireContext()
{
    return m_pImpl ? m_pImpl->AcquireContext() : nullptr;
}

void JobScheduler::Destroy()
{
    if (!m_pImpl)
        return;
    // Jobs already made ready are run and waited for before the pools holding them are freed.
    m_pImpl->WaitOnAllJobs();
    m_pImpl->~JobSchedulerImpl();
    m_pImplAllocator->Free(m_pImpl, sizeof(Detail::JobSchedulerImpl));
    m_pImpl = nullptr;
    m_pImplAllocator = nullptr;
}

JobInstanceHandle JobScheduler::Make(
    const EntryPoint& entry, const unsigned long arguments[4], bool ready)
{
    return m_pImpl ? m_pImpl->Add(entry, arguments, ready) : JobInstanceHandle();
}

} // namespace Qorv::Jobs
