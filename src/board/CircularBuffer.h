#pragma once
// A fixed ring of the last N entries; once full, each append drops the oldest.

template <class Entry, int N> class CircularBuffer {
public:
    void append(const Entry& entry)
    {
        if (m_iCount == 0) {
            m_iHead = m_iTail = 0;
            m_iCount = 1;
        } else {
            m_iTail = (m_iTail + 1) % N;
            if (m_iTail == m_iHead)
                m_iHead = (m_iTail + 1) % N;
            else
                ++m_iCount;
        }
        m_entries[m_iTail] = entry;
    }
    // Entry k, oldest first (k below count()).
    const Entry& at(int k) const { return m_entries[(m_iHead + k) % N]; }
    int count() const { return m_iCount; }
    void clear() { m_iHead = m_iTail = m_iCount = 0; }

private:
    Entry m_entries[N] {};
    int m_iHead = 0;
    int m_iTail = 0;
    int m_iCount = 0;
};
