#pragma once
// Intrusive doubly linked list of records that carry their own mpPrev and
// mpNext pointers. The list owns nothing.

namespace Qorv::Localization::Utils {

template <typename T> class LinkedList {
public:
    T* Head() const { return m_head; }

    void PushBack(T* item)
    {
        item->mpPrev = m_tail;
        item->mpNext = nullptr;
        (m_tail != nullptr ? m_tail->mpNext : m_head) = item;
        m_tail = item;
    }

    // `item` must be in this list.
    void Remove(T* item)
    {
        (item->mpPrev != nullptr ? item->mpPrev->mpNext : m_head) = item->mpNext;
        (item->mpNext != nullptr ? item->mpNext->mpPrev : m_tail) = item->mpPrev;
        item->mpPrev = item->mpNext = nullptr;
    }

    bool Contains(const T* item) const
    {
        for (const T* it = m_head; it != nullptr; it = it->mpNext) {
            if (it == item) {
                return true;
            }
        }
        return false;
    }

private:
    T* m_head = nullptr;
    T* m_tail = nullptr;
};

} // namespace Qorv::Localization::Utils
