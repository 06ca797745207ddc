#pragma once
// Shared-object base of the engine: a 16-bit reference count, 0 in a new
// object. The last release deletes the object. An object that was never
// referenced is deleted directly by its creator.

#include <cstdint>

namespace tarnex {

class TXRefObject {
public:
    TXRefObject() = default;
    TXRefObject(const TXRefObject&)
        : m_uRefCount(0)
    {
    }
    TXRefObject& operator=(const TXRefObject&) { return *this; }
    virtual ~TXRefObject() = default;

    void addRef() { ++m_uRefCount; }
    // Drops one reference; deletes the object when that was the last one.
    void release()
    {
        if (--m_uRefCount == 0)
            delete this;
    }
    uint16_t getRefCount() const { return m_uRefCount; }

private:
    uint16_t m_uRefCount = 0;
};

} // namespace tarnex

// Holds one reference of a TXRefObject-derived object; null is allowed.
template <typename T> class TXSmartPointer {
public:
    TXSmartPointer() = default;
    TXSmartPointer(T* p)
        : m_p(p) // NOLINT: implicit by design, like a raw pointer
    {
        if (m_p != nullptr)
            m_p->addRef();
    }
    TXSmartPointer(const TXSmartPointer& o)
        : TXSmartPointer(o.m_p)
    {
    }
    ~TXSmartPointer()
    {
        if (m_p != nullptr)
            m_p->release();
    }
    TXSmartPointer& operator=(T* p)
    {
        if (p != m_p) {
            if (p != nullptr)
                p->addRef();
            T* old = m_p;
            m_p = p;
            if (old != nullptr)
                old->release();
        }
        return *this;
    }
    TXSmartPointer& operator=(const TXSmartPointer& o) { return *this = o.m_p; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; } // NOLINT
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
