#pragma once
// Owns one reference of an object of the runtime for the length of a scope.

template <typename T> class Owned {
public:
    explicit Owned(T* object = nullptr)
        : m_p(object)
    {
    }
    ~Owned()
    {
        if (m_p != nullptr) {
            m_p->release();
        }
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }

private:
    T* m_p;
};
