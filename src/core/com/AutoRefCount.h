#pragma once
// A handle that holds one reference on an object with AddRef and Release.

#include <utility>

namespace Qorv::COM {

template <class T> class AutoRefCount {
public:
    AutoRefCount() = default;
    // Takes a reference on `object` (when not null).
    AutoRefCount(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    AutoRefCount(const AutoRefCount& other)
        : AutoRefCount(other.m_object)
    {
    }
    template <class U>
    AutoRefCount(const AutoRefCount<U>& other)
        : AutoRefCount(other.get())
    {
    }
    AutoRefCount(AutoRefCount&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    ~AutoRefCount() { reset(); }

    AutoRefCount& operator=(AutoRefCount other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Adopts `object` without taking a reference (it already holds one for us).
    static AutoRefCount Adopt(T* object)
    {
        AutoRefCount handle;
        handle.m_object = object;
        return handle;
    }

    void reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

} // namespace Qorv::COM
