/*
 * Implements an intrusive doubly linked list in which each node carries its own links, while the
 * list tracks first, last and count. The insert methods link a node at an end or next to a node
 * already in the list. remove unlinks a node, and removeFirst and removeLast build on it.
 * clear(true) alone deletes nodes, and sort reorders the links in place.
 */
#include "engine/txutility/TXLinkedList.h"

namespace tarnex {

void TXLinkedList::insertFirst(Node* node)
{
    node->m_pPrev = nullptr;
    node->m_pNext = m_pFirst;
    if (m_pFirst != nullptr)
        m_pFirst->m_pPrev = node;
    else
        m_pLast = node;
    m_pFirst = node;
    ++m_uCount;
}

void TXLinkedList::insertLast(Node* node)
{
    node->m_pNext = nullptr;
    node->m_pPrev = m_pLast;
    if (m_pLast != nullptr)
        m_pLast->m_pNext = node;
    else
        m_pFirst = node;
    m_pLast = node;
    ++m_uCount;
}

// `before` must already be in this list. m_pLast never changes because the new node is never
// placed last.
void TXLinkedList::insertBefore(Node* node, Node* before)
{
    node->m_pNext = before;
    node->m_pPrev = before->m_pPrev;
    if (before->m_pPrev != nullptr)
        before->m_pPrev->m_pNext = node;
    else
        m_pFirst = node;
    before->m_pPrev = node;
    ++m_uCount;
}

void TXLinkedList::insertAfter(Node* node, Node* after)
{
    node->m_pPrev = after;
    node->m_pNext = after->m_pNext;
    if (after->m_pNext != nullptr)
        after->m_pNext->m_pPrev = node;
    else
        m_pLast = node;
    after->m_pNext = node;
    ++m_uCount;
}

// The node must be in this list. Its own links are left as they were.
void TXLinkedList::remove(Node* node)
{
    if (node == nullptr)
        return;
    if (node->m_pPrev != nullptr)
        node->m_pPrev->m_pNext = node->m_pNext;
    else
        m_pFirst = node->m_pNext;
    if (node->m_pNext != nullptr)
        node->m_pNext->m_pPrev = node->m_pPrev;
    else
        m_pLast = node->m_pPrev;
    --m_uCount;
}

// On an empty list this returns null and leaves the count unchanged.
TXLinkedList::Node* TXLinkedList::removeFirst()
{
    Node* node = m_pFirst;
    remove(node);
    return node;
}

TXLinkedList::Node* TXLinkedList::removeLast()
{
    Node* node = m_pLast;
    remove(node);
    return node;
}

// Without deleteNodes, the nodes are only forgotten and stay linked to each other.
void TXLinkedList::clear(bool deleteNodes)
{
    if (deleteNodes) {
        Node* node = m_pFirst;
        while (node != nullptr) {
            Node* next = node->m_pNext;
            node->m_pNext = nullptr;
            node->m_pPrev = nullptr;
            delete node;
            node = next;
        }
    }
    m_pFirst = nullptr;
    m_pLast = nullptr;
    m_uCount = 0;
}

// Linear scan from the first node.
bool TXLinkedList::contains(const Node* node) const
{
    for (const Node* n = m_pFirst; n != nullptr; n = n->m_pNext) {
        if (n == node)
            return true;
    }
    return false;
}

// Bottom-up merge sort. Each pass merges neighbouring runs of length run, which doubles each time,
// and rebuilds the prev links. Five nodes need passes with runs of 1, 2 and 4.
void TXLinkedList::sort(void* context, CompareFn compare)
{
    if (m_uCount < 2)
        return;
    for (uint32_t run = 1; run < m_uCount; run *= 2) {
        Node* rest = m_pFirst;
        Node* tail = nullptr;
        m_pFirst = nullptr;
        while (rest != nullptr) {
            Node* a = rest;
            Node* b = a;
            uint32_t na = 0;
            // Moves b to the start of the second run. na ends shorter when the list runs out.
            while (na < run && b != nullptr) {
                b = b->m_pNext;
                ++na;
            }
            uint32_t nb = run;
            while (na > 0 || (nb > 0 && b != nullptr)) {
                Node* take;
                if (na == 0) {
                    take = b;
                    b = b->m_pNext;
                    --nb;
                } else if (nb == 0 || b == nullptr || compare(context, a, b) >= 0) {
                    take = a;
                    a = a->m_pNext;
                    --na;
                } else {
                    take = b;
                    b = b->m_pNext;
                    --nb;
                }
                take->m_pPrev = tail;
                if (tail != nullptr)
                    tail->m_pNext = take;
                else
                    m_pFirst = take;
                tail = take;
            }
            // The node after the second run starts the next pair.
            rest = b;
        }
        // The last merged node ends the list, so the last node's next link points to no node.
        tail->m_pNext = nullptr;
        m_pLast = tail;
    }
}

} // namespace tarnex
