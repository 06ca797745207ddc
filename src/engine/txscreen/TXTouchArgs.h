#pragma once
// Touch records: the queued record of the touch manager, the record handed
// to layers, and the point record of the gesture recorder. Coordinates are
// pixels of the GL view, y downwards; timestamps are platform seconds.

#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

namespace tarnex {

// Gesture classification of a touch record.
enum TXGesture : int32_t {
    kGestureNone = 0, // every began record; a cancel
    kGestureMove = 1, // plain move or release
    kGestureSwipeUp = 2,
    kGestureSwipeDown = 3,
    kGestureSwipeLeft = 4,
    kGestureSwipeRight = 5,
    kGestureDoubleTap = 6
};

enum TXTouchKind : int32_t {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchEnded = 2,
    kTouchCancelled = 3
};

struct TXTouchArgs {
    int32_t id = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t x = 0;
    int32_t y = 0;
    double timestamp = 0.0;
    int32_t gesture = kGestureNone;
    int32_t reserved = 0;
};

// Queued by the touch manager; whoever pops it deletes it.
struct TXTouchInfo : public TXLinkedList::Node {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    double timestamp = 0.0;
    int32_t kind = kTouchBegan;
    int32_t gesture = kGestureNone;
};

struct TXUITouch {
    int32_t x = 0;
    int32_t y = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    double timestamp = 0.0;
    int32_t tapCount = 0;
};

} // namespace tarnex
