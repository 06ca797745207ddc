#pragma once
// The event track of one token animation: named events at times within the
// clip, read from a small file ("<name>.bin": a signed 32-bit count, then per
// event a u32 id, a float time, a signed 16-bit name length and the name, all
// little-endian), and asked each frame for the events between two times.
// Main thread only.

#include <cstdint>

class VantryAnimationEvents {
public:
    static constexpr int kNameSize = 64; // bytes of a stored name, terminator included

    VantryAnimationEvents() = default;
    ~VantryAnimationEvents();
    VantryAnimationEvents(const VantryAnimationEvents&) = delete;
    VantryAnimationEvents& operator=(const VantryAnimationEvents&) = delete;

    // Reads the track printed from `format` with `name`, plus ".bin", for a
    // clip of `duration` seconds. False when the file is missing or damaged;
    // the track is then left as it was.
    bool init(const char* format, const char* name, float duration);

    // The number of events in the window from `from` to `to` (seconds,
    // folded into the clip); the first of them is getFirstIndex(), the rest
    // follow, wrapping past the last event to index 0.
    int getEvents(float from, float to);
    int getFirstIndex() const { return m_iFirstIndex; }

    int getEventCount() const { return m_iEventCount; }
    uint32_t getEventId(int i) const { return m_pEventIds[i]; }
    float getEventTime(int i) const { return m_pEventTimes[i]; }
    const char* getEventName(int i) const { return m_pEventNames[i]; }
    float getDuration() const { return m_fDuration; }

private:
    // Parses a whole file; false (nothing kept) for a damaged one.
    bool parse(const uint8_t* data, int32_t size);
    void release();
    int countForward(float from, float to);
    int countWrapped(float from, float to);

    float m_fDuration = 0.0f;
    int m_iEventCount = 0;
    uint32_t* m_pEventIds = nullptr;
    float* m_pEventTimes = nullptr;
    char (*m_pEventNames)[kNameSize] = nullptr;
    int m_iFirstIndex = 0;
};
