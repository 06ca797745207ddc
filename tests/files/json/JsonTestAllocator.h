#pragma once
// malloc-backed allocator for the JSON tests: counts live blocks and can be
// told to refuse every allocation after the first `allowed` ones.

#include "core/allocator/ICoreAllocator.h"

#include <cstdlib>

namespace JsonTest {

class TestAllocator : public Qorv::Allocator::ICoreAllocator {
public:
    static constexpr int kUnlimited = -1;

    explicit TestAllocator(int allowed = kUnlimited)
        : m_allowed(allowed)
    {
    }

    void* Alloc(size_t size, const char*, unsigned) override
    {
        if (m_allowed == 0)
            return nullptr;
        if (m_allowed > 0)
            --m_allowed;
        void* block = std::malloc(size);
        m_live += block != nullptr;
        return block;
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* block, size_t) override
    {
        m_live -= block != nullptr;
        std::free(block);
    }

    void Allow(int allowed) { m_allowed = allowed; }
    int Live() const { return m_live; }

private:
    int m_allowed;
    int m_live = 0;
};

} // namespace JsonTest
