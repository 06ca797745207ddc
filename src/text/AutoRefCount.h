#pragma once
// A handle holding one reference on an object with AddRef and Release.

#include <utility>

namespace Qorv::Text {

template <class T> class AutoRefCount {
public:
    AutoRefCount() = default;
    // Takes a reference on `object` (when not null).
    AutoRefCount(T* object)
        : m_pObject(object)
    {
        if (m_pObject) {
            m_pObject->AddRef();
        }
    }
    AutoRefCount(const AutoRefCount& other)
        : AutoRefCount(other.m_pObject)
    {
    }
    AutoRefCount(AutoRefCount&& other) noexcept
        : m_pObject(std::exchange(other.m_pObject, nullptr))
    {
    }
    ~AutoRefCount() { Reset(); }

    AutoRefCount& operator=(AutoRefCount other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_pObject, nullptr)) {
            object->Release();
        }
    }
    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

} // namespace Qorv::Text
