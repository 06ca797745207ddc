/*
 * Keeps, for each of the 32 control-event bits, a list of (target, action) records that is made on
 * first use. addTarget appends to the lists of the bits it is given, allTargets and
 * actionsForTarget read them, and doPerformControlEvents calls the actions. The control owns the
 * lists and deletes them in dealloc.
 */
#include "objects/views/UIControl.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"

#include <cstring>

D_IMPLEMENT_CLASS(UIControl, "UIControl", MPP_UIView)
D_IMPLEMENT_CLASS(CPoster, "CPoster", dCocoa::dObject)

void UIControl::addTarget(UIResponder* target, const char* action, unsigned long events)
{
    // The action buffer is 64 bytes including the terminator, so names of at most 63 characters
    // fit; when the assertion fails nothing is added.
    if (!dCocoa::__TheConsoleAssert(
            action != nullptr && std::strlen(action) < sizeof(_SResponderInfo::action),
            "a control action of 64 characters or more")) {
        return;
    }
    _SResponderInfo info {target, {}};
    std::strcpy(info.action, action);
    // Bits above 31 are ignored. For example kEventTouchUpInside (64) is bit 6. Adding the same
    // pair twice keeps two records, so its action runs twice.
    for (int bit = 0; bit < 32; ++bit) {
        if ((events & (1ul << bit)) == 0) {
            continue;
        }
        if (m_apTargets[bit] == nullptr) {
            m_apTargets[bit] = new std::vector<_SResponderInfo>();
        }
        m_apTargets[bit]->push_back(info);
    }
}

dCocoa::dSet* UIControl::allTargets()
{
    dCocoa::dSet* targets = dCocoa::dSet::_alloc_impl();
    // A target recorded under several bits goes into the set once.
    for (const auto* list : m_apTargets) {
        for (size_t i = 0; list != nullptr && i < list->size(); ++i) {
            targets->addItem((*list)[i].target);
        }
    }
    return targets->autorelease();
}

NSArray* UIControl::actionsForTarget(UIResponder* target, unsigned long events)
{
    dCocoa::dSet* names = dCocoa::dSet::_alloc_impl();
    for (int bit = 0; bit < 32; ++bit) {
        const auto* list = (events & (1ul << bit)) != 0 ? m_apTargets[bit] : nullptr;
        for (size_t i = 0; list != nullptr && i < list->size(); ++i) {
            if (target == nullptr || (*list)[i].target == target) {
                dCocoa::dString* name
                    = dCocoa::dString::_alloc_impl()->initWithCString((*list)[i].action);
                names->addItem(name);
                name->release();
            }
        }
    }
    NSMutableArray* actions = NSMutableArray::_alloc_impl()->init();
    // The array follows the set's iteration order, not the order in which the actions were added.
    dCocoa::CHashTable::Iterator it(names);
    while (it.next() != 0) {
        actions->addItem(dCocoa::dSet::itemOf(it.object()));
    }
    names->release();
    return actions->autorelease();
}

void UIControl::doPerformControlEvents(unsigned long events)
{
    retain(); // an action may let go of this control
    for (int bit = 0; bit < 32; ++bit) {
        if ((events & (1ul << bit)) == 0 || m_apTargets[bit] == nullptr) {
            continue;
        }
        const std::vector<_SResponderInfo> list = *m_apTargets[bit]; // actions may add targets
        for (const _SResponderInfo& info : list) {
            if (info.target != nullptr) {
                info.target->performSelector(info.action, this);
            }
        }
    }
    release();
}

void UIControl::dealloc()
{
    // Targets are not retained, so only the vectors are freed here.
    for (auto*& list : m_apTargets) {
        delete list;
        list = nullptr;
    }
    MPP_UIView::dealloc();
}
