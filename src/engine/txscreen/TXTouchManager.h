#pragma once
// Turns the platform's touches into queued TXTouchInfo records with engine
// touch ids (counting up from 0, never reused) and a small gesture
// classification. The host's GL view feeds it; the frame pops the records.
// Main thread only.

#include "engine/txscreen/TXTouchArgs.h"
#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

class MPP_UIView;
class UITouch;

namespace tarnex {

// What the object layer reports of one platform touch, in the view's
// coordinates.
struct TXPlatformTouch {
    float x = 0.0f;
    float y = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    double timestamp = 0.0;
    int32_t tapCount = 0;
};

class TXTouchManager {
public:
    struct HeldTouch {
        int32_t id = -1; // -1: free
        int32_t prevX = -1;
        int32_t prevY = -1;
        int32_t x = -1;
        int32_t y = -1;
        int32_t startX = 0;
        int32_t startY = 0;
        double startTimestamp = 0.0;
        double lastTimestamp = 0.0;
    };

    // Behaviour bits.
    static constexpr int32_t kBehaviorScaleByDisplay = 2;
    static constexpr int32_t kBehaviorOrientationOffset = 4;
    // Gesture thresholds: a swipe covers 48 pixels at 96 pixels per second
    // within 0.3 s of the touch's start.
    static constexpr double kSwipeWindow = 0.3;
    static constexpr float kSwipeDistance = 48.0f;
    static constexpr float kSwipeSpeed = 96.0f;

    // The first call leaves 10 held-touch records, every later call 200.
    static void init();
    static void shutdown();

    // A null view or touch is ignored, as is every touch until the object
    // layer has installed s_pfnReadTouch.
    static void processTouchBegan(const MPP_UIView* view, const UITouch* touch);
    static void processTouchMoved(const MPP_UIView* view, const UITouch* touch);
    static void processTouchEnded(const MPP_UIView* view, const UITouch* touch);
    // Forgets every touch and queues one cancelled record.
    static void cancelAllTouches();
    // The oldest queued record, or null; the caller deletes it.
    static TXTouchInfo* popTouchInfo();
    static void analyzeGesture(int recordIndex, TXTouchInfo* info, int tapCount);

    // Reads a platform touch in a view (the object layer's locationInView,
    // previousLocationInView, timestamp and tap count); false when it cannot.
    static bool (*s_pfnReadTouch)(
        const MPP_UIView* view, const UITouch* touch, TXPlatformTouch& out);

    static HeldTouch* m_aTouchesHeld;
    static int32_t m_iMaxTouches;
    static int32_t m_iUniversalTouchCounter;
    static TXLinkedList m_vTouchQueue;
    static int32_t m_obscuringLayerCount;
    static int32_t m_touchManagerBehaviors;
    static const int32_t m_touchOrientationOffsets[4][2];
    static bool m_bInited;

private:
    static bool readTouch(
        const MPP_UIView* view, const UITouch* touch, TXPlatformTouch& raw, TXUITouch& point);
    static int findByLocation(int32_t x, int32_t y);
    // Queues a record for the held touch at `index`, classified unless it began.
    static void queueRecord(
        int index, TXTouchKind kind, const TXUITouch& point, int32_t prevX, int32_t prevY);
    static void replaceRecords(int32_t count);
    static void clearQueue();
};

// Records the points of one touch; switched off (s_active false) unless a
// caller turns it on.
class TXGestureMgr {
public:
    struct Point {
        int32_t x;
        int32_t y;
        double timestamp;
    };

    static void touchBegan(int touchId, const TXUITouch& touch);
    static void touchMoved(int touchId, const TXUITouch& touch);
    static void touchEnded(int touchId, const TXUITouch& touch);

    static bool s_active;
    static bool s_touchUnique;
    static int32_t s_touchId;
    static int32_t s_cacheSz;
    static int32_t s_numPoints;
    static Point* s_pCache; // allocated on first use

private:
    static void append(int touchId, const TXUITouch& touch);
};

} // namespace tarnex
