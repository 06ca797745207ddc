#pragma once
// A handler of one or two arguments (Delegate1, Delegate2). It holds its own
// heap copy of a functor, made by Clone from the functor it is given:
// copying a delegate clones the functor, assigning or destroying one deletes
// the old copy. Firing an empty delegate does nothing.
//
//     button->SetClickHandler(Ulvo::Delegate1<Ulvo::UlvoButton*>(
//         Ulvo::MemberFunctor1<Screen, Ulvo::UlvoButton*>(this, &Screen::OnButtonClick)));

#include "ui/ulvo/UlvoAllocated.h"

#include <utility>

namespace Ulvo {

template <class... Args> class IFunctor : public UlvoAllocated {
public:
    virtual ~IFunctor() = default;
    virtual void operator()(Args... arguments) = 0;
    // A heap copy of this functor, or null when memory runs out.
    virtual IFunctor* Clone() const = 0;
};

template <class... Args> class Delegate {
public:
    Delegate() = default;
    explicit Delegate(const IFunctor<Args...>& functor)
        : m_functor(functor.Clone())
    {
    }
    Delegate(const Delegate& other)
        : m_functor(other.m_functor ? other.m_functor->Clone() : nullptr)
    {
    }
    Delegate(Delegate&& other) noexcept
        : m_functor(std::exchange(other.m_functor, nullptr))
    {
    }
    Delegate& operator=(Delegate other) noexcept
    {
        std::swap(m_functor, other.m_functor);
        return *this;
    }
    ~Delegate() { delete m_functor; }

    bool IsEmpty() const { return m_functor == nullptr; }
    void operator()(Args... arguments) const
    {
        if (m_functor)
            (*m_functor)(arguments...);
    }

private:
    IFunctor<Args...>* m_functor = nullptr;
};

template <class A> using Delegate1 = Delegate<A>;
template <class A, class B> using Delegate2 = Delegate<A, B>;

} // namespace Ulvo
