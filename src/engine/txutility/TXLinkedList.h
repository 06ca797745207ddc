#pragma once
// Intrusive doubly linked list of the engine. Elements derive from
// TXLinkedList::Node; the list owns its nodes only when clear(true) is asked
// to delete them.

#include <cstdint>

namespace tarnex {

class TXLinkedList {
public:
    class Node {
    public:
        virtual ~Node() = default;
        Node* getNext() const { return m_pNext; }
        Node* getPrevious() const { return m_pPrev; }

    private:
        friend class TXLinkedList;
        Node* m_pNext = nullptr;
        Node* m_pPrev = nullptr;
    };

    // Negative: b goes first; zero or positive: a (the earlier node) first.
    using CompareFn = int (*)(void* context, Node* a, Node* b);

    TXLinkedList() = default;
    TXLinkedList(const TXLinkedList&) = delete;
    TXLinkedList& operator=(const TXLinkedList&) = delete;
    virtual ~TXLinkedList() = default;

    void insertFirst(Node* node);
    void insertLast(Node* node);
    void insertBefore(Node* node, Node* before);
    void insertAfter(Node* node, Node* after);
    // Unlinks a member (a null node is ignored; membership is not tested).
    void remove(Node* node);
    Node* removeFirst();
    Node* removeLast();
    // Empties the list, deleting the nodes when `deleteNodes` is set.
    void clear(bool deleteNodes);
    bool contains(const Node* node) const;
    // Stable bottom-up merge sort.
    void sort(void* context, CompareFn compare);

    Node* getFirst() const { return m_pFirst; }
    Node* getLast() const { return m_pLast; }
    uint32_t getCount() const { return m_uCount; }

private:
    Node* m_pFirst = nullptr;
    Node* m_pLast = nullptr;
    uint32_t m_uCount = 0;
};

} // namespace tarnex
