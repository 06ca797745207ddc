// Animation blocks. Setters record changes into the open block; once per
// frame _ProcessAnimations moves each recorded change one step against the
// animation clock `ticks`, and a block whose changes are all done calls its
// delegate's stop selector. Because a slice's start time moves to the
// current time after every step, a step's elapsed time is one frame's worth
// of ticks, not the time since the animation began.
#include "objects/views/MPP_UIView.h"

#include "objects/runtime/dInvocation.h"
#include "objects/runtime/dNull.h"
#include "objects/runtime/dNumber.h"
#include "objects/runtime/dString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

float ticks = 0.0f;

// Non-zero by default; when it is 0, the block calls, the recording and the per-frame stepping all
// return at once.
int MPP_UIView::_animationsEnabled = 1;
std::vector<MPP_UIView::AnimationStack> MPP_UIView::_allAnimations;
// -1 when no block is open; otherwise the index in _allAnimations of the innermost open block,
// which recordChange writes to.
int32_t MPP_UIView::_stackPointer = -1;
// The indices of the open blocks, innermost last; commitAnimations pops from it.
std::vector<int32_t> MPP_UIView::_stackDepths;
// A duration set inside a block carries over to blocks begun later, until the outermost block
// commits and this goes back to -1.
float MPP_UIView::_animDurationStack = -1.0f;

namespace {

// Applies a value outside any block, so the setters do not record it.
class NoRecording {
public:
    // Saves the open-block index and restores it in the destructor, so a step leaves the caller's
    // block state as it was.
    NoRecording()
        : m_iSaved(MPP_UIView::_stackPointer)
    {
        MPP_UIView::_stackPointer = -1;
    }
    ~NoRecording() { MPP_UIView::_stackPointer = m_iSaved; }
    NoRecording(const NoRecording&) = delete;
    NoRecording& operator=(const NoRecording&) = delete;

private:
    int32_t m_iSaved;
};

MPP_UIView::AnimationStack* OpenBlock()
{
    // The range check also covers an index left stale by a removal.
    if (MPP_UIView::_stackPointer < 0
        || MPP_UIView::_stackPointer >= static_cast<int32_t>(MPP_UIView::_allAnimations.size())) {
        return nullptr;
    }
    return &MPP_UIView::_allAnimations[static_cast<size_t>(MPP_UIView::_stackPointer)];
}

MPP_UIView::AnimationStack* LatestBlock()
{
    // The last block in the list, which after a nested commit can be a closed inner block rather
    // than the one _stackPointer names; the setAnimation calls write to it.
    if (MPP_UIView::_stackPointer == -1 || MPP_UIView::_allAnimations.empty()) {
        return nullptr;
    }
    return &MPP_UIView::_allAnimations.back();
}

bool IsOpen(size_t index)
{
    const auto& depths = MPP_UIView::_stackDepths;
    return std::find(depths.begin(), depths.end(), static_cast<int32_t>(index)) != depths.end();
}

// Keeps the open blocks' indices right when the block at `index` goes.
void RemoveBlock(size_t index)
{
    auto& blocks = MPP_UIView::_allAnimations;
    blocks.erase(blocks.begin() + static_cast<long>(index));
    for (int32_t& depth : MPP_UIView::_stackDepths) {
        // Indices above the removed one shift down: with open blocks at 1 and 3, removing 2 leaves
        // 1 and 2.
        depth -= depth > static_cast<int32_t>(index) ? 1 : 0;
    }
    if (MPP_UIView::_stackPointer > static_cast<int32_t>(index)) {
        --MPP_UIView::_stackPointer;
    }
}

} // namespace

void MPP_UIView::beginAnimations(dCocoa::dString* animationID, void* context)
{
    if (_animationsEnabled == 0) {
        return;
    }
    // A new block takes the 0.2 s default unless an earlier setAnimationDuration in an open block
    // carried a positive value over.
    AnimationStack block;
    block.context = context;
    if (animationID != nullptr) {
        animationID->getCString(block.animationID, sizeof(block.animationID));
    }
    if (_animDurationStack > 0) {
        block.duration = _animDurationStack;
    }
    _allAnimations.push_back(std::move(block));
    _stackPointer = static_cast<int32_t>(_allAnimations.size()) - 1;
    _stackDepths.push_back(_stackPointer);
    // The depth is the 1-based nesting level: 1 for an outer block and 2 for a block begun inside
    // it.
    _allAnimations.back().depth = static_cast<int32_t>(_stackDepths.size());
}

void MPP_UIView::commitAnimations()
{
    // A commit without a matching begin is ignored.
    if (_animationsEnabled == 0 || _stackDepths.empty()) {
        return;
    }
    // Committing only closes the block; it stays in _allAnimations and keeps running until its
    // slices are done.
    _stackDepths.pop_back();
    if (_stackDepths.empty()) {
        _stackPointer = -1;
        _animDurationStack = -1.0f;
    } else {
        _stackPointer = _stackDepths.back();
    }
}

void MPP_UIView::setAnimationDelegate(dCocoa::dObject* delegate)
{
    if (AnimationStack* block = _animationsEnabled != 0 ? LatestBlock() : nullptr) {
        block->delegate = delegate;
    }
}

void MPP_UIView::setAnimationDidStopSelector(const char* selector)
{
    if (AnimationStack* block = _animationsEnabled != 0 ? LatestBlock() : nullptr) {
        block->stopSelector = selector;
    }
}

void MPP_UIView::setAnimationDuration(double duration)
{
    if (AnimationStack* block = _animationsEnabled != 0 ? LatestBlock() : nullptr) {
        block->duration = duration;
        _animDurationStack = static_cast<float>(duration);
    }
}

void MPP_UIView::setAnimationDelay(double delay)
{
    if (AnimationStack* block = _animationsEnabled != 0 ? LatestBlock() : nullptr) {
        block->delay = delay;
    }
}

void MPP_UIView::recordChange(
    EAnimatingMember member, const float* start, const float* target, int count)
{
    AnimationStack* block = _animationsEnabled != 0 ? OpenBlock() : nullptr;
    if (block == nullptr) {
        return;
    }
    std::vector<SAnimationSlice>& slices = block->slices;
    // When the previous slice is for the same view but another member, the new slice copies it,
    // including its times and step count, before its values are overwritten.
    if (!slices.empty() && slices.back().view == this && slices.back().member != member) {
        SAnimationSlice copy = slices.back();
        copy.member = member;
        slices.push_back(copy);
    } else {
        SAnimationSlice slice;
        slice.view = this;
        slice.member = member;
        slices.push_back(slice);
    }
    // The target follows the start at offset `count`: a frame fills 0–3 and 4–7, alpha fills 0 and
    // 1, and a transform fills 0–5 and 6–11.
    std::copy(start, start + count, slices.back().values);
    std::copy(target, target + count, slices.back().values + count);
}

float MPP_UIView::_GetValueChange(
    float from, float to, float current, float duration, float dt, MPP_UIViewAnimationCurve curve)
{
    const float range = to - from;
    // A near-zero range returns `from` at once.
    if (std::fabs(range) < 0.001f) {
        return from;
    }
    const float rate = range / duration;
    float k = 1.0f;
    // Blocks shorter than 0.5 s move at double speed. For example, 0 to 100 over 0.2 s with dt
    // 0.02 gives a rate of 500, so the value goes from 0 to 20 in one step.
    if (duration < 0.5f) {
        k = 2.0f;
    } else if (curve == MPP_UIViewAnimationCurveEaseInOut) {
        const float half = range * 0.5f;
        const float mid = from + half;
        const float f = std::fabs((mid - current) / half);
        const float g = rate > 0 && current < mid ? f : 1.0f - f;
        // For ease-in-out, the factor comes from how far the current value is from the midpoint
        // relative to half the range, kept between 1 and 1.5.
        k = std::clamp(g, 1.0f, 1.5f);
    }
    // Clamped to the span between `from` and `to`, so a step never overshoots the target.
    return std::clamp(current + rate * k * dt, std::min(from, to), std::max(from, to));
}

void MPP_UIView::_DoAnimation(
    const SAnimationSlice& slice, float elapsed, float duration, MPP_UIViewAnimationCurve curve)
{
    MPP_UIView* view = slice.view;
    const float* v = slice.values;
    const NoRecording outsideBlocks;
    // `elapsed` picks the action: 0 applies the start values, a negative value applies the target
    // values, and a positive value moves the current value one step.
    auto step = [&](float from, float to, float current) {
        return _GetValueChange(from, to, current, duration, elapsed, curve);
    };
    switch (slice.member) {
    case kAnimatingFrame: {
        const int at = elapsed < 0 ? 4 : 0;
        CGRect frame = {{v[at], v[at + 1]}, {v[at + 2], v[at + 3]}};
        if (elapsed > 0) {
            const CGRect now = view->_get_frame();
            // Only the origin is stepped; the size stays at the view's current size until the
            // final pass sets the target.
            frame = {{step(v[0], v[4], now.origin.x), step(v[1], v[5], now.origin.y)}, now.size};
        }
        view->_set_frame(frame);
        break;
    }
    case kAnimatingCenter: {
        const int at = elapsed < 0 ? 2 : 0;
        CGPoint center = {v[at], v[at + 1]};
        if (elapsed > 0) {
            const CGPoint now = view->_get_center();
            center = {step(v[0], v[2], now.x), step(v[1], v[3], now.y)};
        }
        view->_set_center(center);
        break;
    }
    case kAnimatingAlpha: {
        float alpha = elapsed < 0 ? v[1] : v[0];
        if (elapsed > 0) {
            alpha = step(v[0], v[1], view->_get_alpha());
        }
        view->_set_alpha(alpha);
        break;
    }
    case kAnimatingTransform: {
        const int at = elapsed < 0 ? 6 : 0;
        CGAffineTransform t = {v[at], v[at + 1], v[at + 2], v[at + 3], v[at + 4], v[at + 5]};
        if (elapsed > 0) {
            const CGAffineTransform now = view->_get_transform();
            // a, d, tx and ty are stepped, while b and c take their start values until the final
            // pass.
            t = {step(v[0], v[6], now.a), v[1], v[2], step(v[3], v[9], now.d),
                step(v[4], v[10], now.tx), step(v[5], v[11], now.ty)};
        }
        view->_set_transform(t);
        break;
    }
    default:
        dCocoa::__TheConsoleAssert(false, "this member is not animatable");
    }
}

void MPP_UIView::_ProcessAnimations()
{
    if (_animationsEnabled == 0) {
        return;
    }
    const float now = ticks;
    for (size_t b = 0; b < _allAnimations.size();) {
        AnimationStack& block = _allAnimations[b];
        std::vector<SAnimationSlice>& slices = block.slices;
        for (size_t s = 0; s < slices.size();) {
            SAnimationSlice& slice = slices[s];
            // A slice's first pass only applies its start value.
            if (slice.steps == 0) {
                _DoAnimation(slice, 0.0f, static_cast<float>(block.duration), block.curve);
                slice.steps = 1;
                ++s;
                continue;
            }
            // The second pass fixes the times: begin is now plus the delay, and end is begin plus
            // the duration. In that same pass elapsed is 0, so the start value is applied again.
            if (slice.steps == 1 && slice.startTime < 0) {
                slice.startTime = now;
                slice.beginTime = static_cast<float>(static_cast<double>(now) + block.delay);
                slice.endTime
                    = static_cast<float>(static_cast<double>(slice.beginTime) + block.duration);
            }
            if (now < slice.beginTime) {
                // While waiting for the delay, startTime moves along with the clock, so the first
                // real step gets one frame's elapsed time.
                slice.startTime = slice.startTime > 0 ? now : slice.startTime;
                ++s;
                continue;
            }
            if (now < slice.endTime) {
                _DoAnimation(
                    slice, now - slice.startTime, static_cast<float>(block.duration), block.curve);
                ++slice.steps;
                slice.startTime = slice.startTime > 0 ? now : slice.startTime;
                ++s;
                continue;
            }
            // At or after the end, the target is applied exactly and the slice is erased, so `s`
            // is not advanced.
            _DoAnimation(slice, -1.0f, -1.0f, block.curve);
            slices.erase(slices.begin() + static_cast<long>(s));
        }
        // A block stays while it has slices or is still open.
        if (!slices.empty() || IsOpen(b)) {
            ++b;
            continue;
        }
        // The block is copied because RemoveBlock erases the referenced element. After removal,
        // `b` already points at the next block, and any block that the selector begins is added at
        // the back and stepped in this same pass.
        const AnimationStack done = block;
        RemoveBlock(b);
        if (done.delegate != nullptr && done.stopSelector != nullptr) {
            _ExecSelector(done, done.stopSelector);
        }
    }
}

void MPP_UIView::_ExecSelector(const AnimationStack& block, const char* selector)
{
    // A null context is passed as the dNull singleton, so the invocation gets an object.
    dCocoa::dObject* context = block.context != nullptr
        ? static_cast<dCocoa::dObject*>(block.context)
        : dCocoa::dNull::_singleton_impl();
    // The arguments are the animation ID as a string, the duration as a number, and the context.
    dCocoa::dInvocation* invocation = dCocoa::dInvocation::_alloc_impl()->initWithParams(
        block.delegate, selector, dCocoa::dString::stringWithUTF8String(block.animationID),
        dCocoa::dNumber::numberWithFloat(static_cast<float>(block.duration)), context, nullptr);
    if (invocation != nullptr) {
        invocation->invoke();
        invocation->release();
    }
}

void MPP_UIView::_ForgetAnimationsOf(const MPP_UIView* view, const dCocoa::dObject* delegate)
{
    for (size_t b = 0; b < _allAnimations.size();) {
        AnimationStack& block = _allAnimations[b];
        if (delegate != nullptr && block.delegate == delegate) {
            // An open block keeps running without its delegate; a closed one is removed whole, and
            // its stop selector is never sent.
            if (IsOpen(b)) {
                block.delegate = nullptr; // an open block stays, without its delegate
            } else {
                RemoveBlock(b);
                continue;
            }
        }
        // Runs for every remaining block; with a null `view` it removes only slices whose view is
        // null.
        std::erase_if(block.slices, [view](const SAnimationSlice& s) { return s.view == view; });
        ++b;
    }
}
