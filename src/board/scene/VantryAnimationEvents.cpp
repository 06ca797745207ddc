/*
 * Loads one animation's event track from a little-endian binary file and answers which events fall
 * within a time window of the clip. init builds the path and loads the bytes. parse checks every
 * record against the size before it replaces the arrays, so a damaged file leaves the earlier
 * track and duration untouched. Times are clamped to the duration. getEvents folds window ends
 * that lie past the clip's end, picks forward or wrapped counting, and stores the first match for
 * getFirstIndex. The three arrays are owned here and freed together by release.
 */
#include "board/scene/VantryAnimationEvents.h"

#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kPathSize = 512;
// Four bytes of id, four of time and two of name length.
constexpr int32_t kRecordHeader = 10; // id, time and name length

// Bytes are assembled little-endian whatever the host's order; readFloat takes the bits through
// memcpy.
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float readFloat(const uint8_t* p)
{
    const uint32_t bits = readU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int16_t readI16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8);
}

// Folds a time past the clip's end back into it.
float fold(float x, float duration)
{
    const float turns = x / duration;
    return duration * (turns - std::trunc(turns));
}

} // namespace

VantryAnimationEvents::~VantryAnimationEvents()
{
    release();
}

void VantryAnimationEvents::release()
{
    delete[] m_pEventIds;
    delete[] m_pEventTimes;
    delete[] m_pEventNames;
    m_pEventIds = nullptr;
    m_pEventTimes = nullptr;
    m_pEventNames = nullptr;
    m_iEventCount = 0;
}

bool VantryAnimationEvents::init(const char* format, const char* name, float duration)
{
    char printed[kPathSize];
    std::snprintf(printed, sizeof printed, format, name);
    char path[kPathSize];
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    files->getFileNameWithExtension(printed, "bin", path, sizeof path);
    int32_t size = 0;
    // The loaded buffer is freed on every return.
    std::unique_ptr<uint8_t[]> data(files->loadFile(path, &size));
    if (data == nullptr)
        return false;
    // The duration is set before parse because parse clamps times against it; it is restored on
    // failure.
    const float before = m_fDuration;
    m_fDuration = duration;
    if (parse(data.get(), size))
        return true;
    m_fDuration = before;
    QORV_TRACE_ERROR("Board", "event track %s refused: damaged", path);
    return false;
}

bool VantryAnimationEvents::parse(const uint8_t* data, int32_t size)
{
    if (size < 4)
        return false;
    const int32_t count = int32_t(readU32(data));
    // Every record takes at least its header, so the size bounds the count.
    if (count < 0 || count > (size - 4) / kRecordHeader)
        return false;
    std::unique_ptr<uint32_t[]> ids(new uint32_t[count]);
    std::unique_ptr<float[]> times(new float[count]);
    std::unique_ptr<char[][kNameSize]> names(new char[count][kNameSize]);
    int32_t at = 4;
    for (int32_t i = 0; i < count; ++i) {
        if (size - at < kRecordHeader)
            return false;
        // The name length is read at offset 8; a negative length or one running past the end
        // rejects the file.
        const int16_t length = readI16(data + at + 8);
        if (length < 0 || size - at - kRecordHeader < length)
            return false;
        ids[i] = readU32(data + at);
        const float time = readFloat(data + at + 4);
        times[i] = time > m_fDuration ? m_fDuration : time;
        // Names longer than 63 bytes are cut, but reading still advances by the full length.
        const int kept = length < kNameSize - 1 ? length : kNameSize - 1;
        std::memcpy(names[i], data + at + kRecordHeader, size_t(kept));
        names[i][kept] = '\0';
        at += kRecordHeader + length;
    }
    // The old arrays are freed only once the whole file has parsed.
    release();
    m_iEventCount = count;
    m_pEventIds = ids.release();
    m_pEventTimes = times.release();
    m_pEventNames = names.release();
    return true;
}

int VantryAnimationEvents::getEvents(float from, float to)
{
    // The first index is reset on every call, so it reads 0 when nothing is found.
    m_iFirstIndex = 0;
    if (m_iEventCount == 0)
        return 0;
    // With a duration of 0, nothing is folded. With a duration of 2, the window 2.5..2.7 becomes
    // 0.5..0.7, and 1.8..2.3 becomes 1.8..0.3, which is counted wrapped.
    if (m_fDuration > 0.0f) {
        if (from > m_fDuration) {
            from = fold(from, m_fDuration);
            to = fold(to, m_fDuration);
        } else if (to > m_fDuration) {
            to = fold(to, m_fDuration);
        }
    }
    if (from > to)
        return countWrapped(from, to);
    return countForward(from, to);
}

// from <= to: the events from `from` up to but not including `to`; with equal
// times, the events at exactly that time.
int VantryAnimationEvents::countForward(float from, float to)
{
    int first = -1, last = -1;
    for (int i = 0; i < m_iEventCount; ++i) {
        const float t = m_pEventTimes[i];
        const bool in = from == to ? t == from : (t >= from && t < to);
        if (!in)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return 0;
    m_iFirstIndex = first;
    // The count spans the indices from the first match to the last.
    return last - first + 1;
}

// from > to: the window wraps past the clip's end.
int VantryAnimationEvents::countWrapped(float from, float to)
{
    int count = 0, firstLate = -1, firstEarly = -1;
    for (int i = 0; i < m_iEventCount; ++i) {
        const float t = m_pEventTimes[i];
        if (t >= from) {
            ++count;
            if (firstLate < 0)
                firstLate = i;
        } else if (t < to) {
            ++count;
            if (firstEarly < 0)
                firstEarly = i;
        }
    }
    // The first late event (at or after `from`) is preferred, because the window starts there and
    // wraps on into the early ones.
    m_iFirstIndex = firstLate >= 0 ? firstLate : firstEarly >= 0 ? firstEarly : 0;
    return count;
}
