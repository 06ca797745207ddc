#pragma once
// Child animations one after the other, each starting from where the one
// before it ended. The sequence owns its children. Its own duration and
// repeat mode are set by whoever builds it (usually the sum of the parts).

#include "ui/ulvo/UlvoList.h"
#include "ui/ulvo/animation/UlvoTypedAnimation.h"

namespace Ulvo {

template <class T> class UlvoSequenceAnimation : public UlvoTypedAnimation<T> {
public:
    using RepeatMode = UlvoAnimationBase::RepeatMode;

    explicit UlvoSequenceAnimation(
        float duration = 0.0f, RepeatMode repeat = UlvoAnimationBase::kPlayOnce)
        : UlvoTypedAnimation<T>(duration, repeat)
    {
    }
    ~UlvoSequenceAnimation() override
    {
        for (UlvoTypedAnimation<T>* child : m_children)
            delete child;
    }

    // Appends `child` and takes it over (it is deleted at once when the
    // list cannot grow; false then). Null is ignored.
    bool AddAnimation(UlvoTypedAnimation<T>* child)
    {
        if (child == nullptr)
            return false;
        if (m_children.Append(child))
            return true;
        delete child;
        return false;
    }
    size_t GetAnimationCount() const { return m_children.Size(); }

    T GetValue(const T& start, float t) const override
    {
        T from = start;
        for (const UlvoTypedAnimation<T>* child : m_children) {
            if (t < child->GetDuration())
                return child->GetValue(from, t);
            from = child->GetEndValue(from);
            t -= child->GetDuration();
        }
        return from;
    }
    T GetEndValue(const T& start) const override
    {
        T from = start;
        for (const UlvoTypedAnimation<T>* child : m_children)
            from = child->GetEndValue(from);
        return from;
    }

private:
    UlvoList<UlvoTypedAnimation<T>*> m_children;
};

} // namespace Ulvo
