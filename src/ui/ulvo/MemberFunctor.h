#pragma once
// Binds an object and one of its member functions as the functor of a
// delegate: MemberFunctor1 for one argument, MemberFunctor2 for two.

#include "ui/ulvo/Delegate.h"

namespace Ulvo {

template <class T, class... Args> class MemberFunctor : public IFunctor<Args...> {
public:
    using Method = void (T::*)(Args...);

    MemberFunctor(T* object, Method method)
        : m_object(object)
        , m_method(method)
    {
    }
    void operator()(Args... arguments) override
    {
        if (m_object && m_method)
            (m_object->*m_method)(arguments...);
    }
    IFunctor<Args...>* Clone() const override { return new MemberFunctor(m_object, m_method); }

private:
    T* m_object;
    Method m_method;
};

template <class T, class A> using MemberFunctor1 = MemberFunctor<T, A>;
template <class T, class A, class B> using MemberFunctor2 = MemberFunctor<T, A, B>;

} // namespace Ulvo
