#pragma once
// The notification centre: one shared instance holding, per notification
// name, an array of observer records, and a critical section. Nothing in
// the game registers observers or posts, so the table stays empty.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dArray;
class dCriticalSection;
class dString;
template <typename K, typename V> class dDictT;

class dCenter : public dObject {
    D_DECLARE_SINGLETON_CLASS(dCenter, dObject)

public:
    // The empty table and the critical section.
    dCenter* init() override;
    dDictT<dString, dArray>* observers() const { return m_pObservers; }

protected:
    dCenter() = default;
    void dealloc() override;

private:
    dDictT<dString, dArray>* m_pObservers = nullptr;
    dCriticalSection* m_pLock = nullptr;
};

} // namespace dCocoa
