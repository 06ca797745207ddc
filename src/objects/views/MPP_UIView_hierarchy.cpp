// The subview list: insertion, removal, reordering and searches.
#include "objects/views/MPP_UIView.h"

#include "objects/runtime/NSMutableArray.h"

#include <algorithm>

void MPP_UIView::insertSubview(MPP_UIView* view, long index)
{
    // Nothing happens for a null view, for the view itself, or when this view has no subview list
    // yet. The three-argument overload creates the list before calling this one.
    if (view == nullptr || view == this || subviews == nullptr) {
        return;
    }
    // The retain keeps the view alive while it is out of every list; the release at the end
    // balances it.
    view->retain();
    if (view->superview != nullptr && view->superview != this) {
        view->removeFromSuperview(nullptr);
        view->release(); // the reference its old superview handed over
    }
    // A view already in this list is taken out first, so inserting it again moves it instead of
    // adding a duplicate.
    const long present = indexOfSubview(view);
    if (present >= 0) {
        subviews->removeObjectAtIndex(present);
        if (subviews->count() < index) {
            --index;
        }
    }
    view->superview = this;
    subviews->insertObject(
        view, static_cast<unsigned long>(std::clamp(index, 0L, subviews->count())));
    view->release();
}

void MPP_UIView::insertSubview(MPP_UIView* view, MPP_UIView* sibling, int below)
{
    if (subviews == nullptr) {
        subviews = NSMutableArray::_alloc_impl()->init();
    }
    // A missing sibling means appending at the end, the front-most slot.
    if (view == nullptr || sibling == nullptr) {
        insertSubview(view, subviews->count());
        return;
    }
    const long found = indexOfSubview(sibling);
    if (found >= 0) {
        // A nonzero below takes the sibling's slot and pushes the sibling one forward; otherwise
        // the view lands right after it. A sibling not in the list means nothing is added.
        insertSubview(view, below != 0 ? found : found + 1);
    }
}

void MPP_UIView::addSubview(MPP_UIView* view)
{
    insertSubview(view, nullptr, 0);
    if (view != nullptr) {
        view->didMoveToSuperview();
    }
}

void MPP_UIView::addSubviewNoRetain(MPP_UIView* view)
{
    addSubview(view);
    if (view != nullptr) {
        // Gives up the caller's own reference once the view is in the hierarchy.
        view->release();
    }
}

dCocoa::dObject* MPP_UIView::removeFromSuperview(dCocoa::dArray*)
{
    // willMoveToSuperview(nullptr) is sent even when there is no superview.
    willMoveToSuperview(nullptr);
    if (superview == nullptr) {
        return nullptr;
    }
    NSMutableArray* list = superview->subviews;
    for (long i = list == nullptr ? -1 : list->count() - 1; i >= 0; --i) {
        if (list->objectAt(i) == this) {
            // This retain passes a reference to the caller; insertSubview gives it back with its
            // release.
            retain();
            list->removeObjectAtIndex(i);
            break;
        }
    }
    superview = nullptr;
    return nullptr;
}

namespace {

void MoveWithin(MPP_UIView* parent, MPP_UIView* view, bool toFront)
{
    // A nonzero isDescendantOfView also proves that the parent's list exists, so list is used
    // below without a null check.
    if (view == nullptr || view == parent || view->isDescendantOfView(parent) == 0) {
        return;
    }
    view->retain();
    NSMutableArray* list = parent->subviews;
    for (long i = 0; i < list->count(); ++i) {
        if (list->objectAt(i) == view) {
            list->removeObjectAtIndex(i);
            break;
        }
    }
    view->superview = parent;
    // The count is taken after the removal, so the front position is the last index.
    list->insertObject(view, toFront ? static_cast<unsigned long>(list->count()) : 0);
    view->release();
}

} // namespace

void MPP_UIView::bringSubviewToFront(MPP_UIView* view)
{
    MoveWithin(this, view, true);
}

void MPP_UIView::sendSubviewToBack(MPP_UIView* view)
{
    MoveWithin(this, view, false);
}

int MPP_UIView::isDescendantOfView(MPP_UIView* view)
{
    if (view == nullptr || view->subviews == nullptr) {
        return 0;
    }
    // Checks one level only, the view itself or a direct subview. A grandchild gives 0, and so
    // does a view with no subview list, even when it is this view.
    return view == this || view->indexOfSubview(this) >= 0 ? 1 : 0;
}

MPP_UIView* MPP_UIView::viewWithTag(long tag)
{
    // Searches depth-first in list order: this view, then each subview's whole subtree before the
    // next subview.
    if (this->tag == tag) {
        return this;
    }
    for (long i = 0; subviews != nullptr && i < subviews->count(); ++i) {
        if (MPP_UIView* found = subviewAt(i)->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}
