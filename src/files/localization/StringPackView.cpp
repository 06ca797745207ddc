/*
 * Checks and reads a string pack held in memory. Check first resets every field, then ReadHeader
 * works out where the ids, offsets and text begin from the version-dependent header. CheckStrings
 * then confirms that each offset lies in the text area and that each distinct string has a zero
 * terminator before the next string starts. With asRun, CheckRun also requires the strings to form
 * one run that starts at string 0. Id, Offset, UnitAt and StringUnits do no bounds checks of their
 * own, so they stay in the file only after Check has returned kResultOk.
 */
#include "files/localization/StringPackView.h"

#include <algorithm>

namespace Qorv::Localization {

namespace {

uint32_t HeaderFlagsSize(uint8_t version)
{
    // Gives the number of flag bytes before the u16 count N. For example, version 2 gives 2,
    // version 3 gives 3, and version 5 gives 4.
    return version < 3 ? 2 : (version == 3 ? 3 : 4);
}

} // namespace

bool StringPackView::AnnouncesIds(const uint8_t* data, uint32_t size)
{
    // Requiring size >= 4 guarantees byte 3 exists before it is read; only version 4 and later
    // carry the ids flag there.
    return data != nullptr && size >= 4 && data[0] >= 4 && data[3] == 1;
}

uint32_t StringPackView::Read32(uint32_t at) const
{
    const uint8_t* p = m_data + at;
    if (m_little) {
        // Casting the top byte to uint32_t keeps the shift by 24 out of the sign bit of int. Bytes
        // 01 00 00 00 read as 1 little-endian and as 0x01000000 big-endian.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

char16_t StringPackView::UnitAt(uint32_t byteOffset) const
{
    const uint8_t* p = m_data + byteOffset;
    return static_cast<char16_t>(m_little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]);
}

uint32_t StringPackView::Id(uint32_t i) const
{
    return Read32(m_idsAt + 4 * i);
}

uint32_t StringPackView::Offset(uint32_t i) const
{
    if (m_wide) {
        return Read32(m_offsetsAt + 4 * i);
    }
    const uint8_t* p = m_data + m_offsetsAt + 2 * i;
    // Narrow offsets are big-endian whatever the pack's byte order is.
    return (p[0] << 8) | p[1];
}

uint32_t StringPackView::StringUnits(uint32_t i) const
{
    uint32_t units = 0;
    // There is no limit here; the loop depends on CheckStrings having found this string's
    // terminator.
    for (uint32_t at = Offset(i); UnitAt(at) != 0; at += 2) {
        ++units;
    }
    return units;
}

uint32_t StringPackView::StringEnd(uint32_t start, uint32_t limit) const
{
    // The limit >= 2 test stops limit - 2 from wrapping when limit is 0 or 1. For start 10 and
    // limit 14, the units at 10 and 12 are tested, and a zero at 12 returns 14.
    for (uint32_t at = start; limit >= 2 && at <= limit - 2; at += 2) {
        if (UnitAt(at) == 0) {
            return at + 2;
        }
    }
    return 0;
}

int StringPackView::ReadHeader()
{
    // The size < 2 test short-circuits before m_data[0] is read. After that the flags and the
    // 2-byte count must fit, so a version 4 pack needs at least 6 bytes.
    if (m_size < 2 || m_size < HeaderFlagsSize(m_data[0]) + 2) {
        return kResultTooShort;
    }
    m_version = m_data[0];
    m_little = m_data[1] == 1;
    m_wide = m_version >= 3 && m_data[2] == 1;
    m_hasIds = m_version >= 4 && m_data[3] == 1;
    const uint32_t h = HeaderFlagsSize(m_version);
    m_count = (uint32_t(m_data[h]) << 8) | m_data[h + 1];
    m_hasTextLength = m_version >= 5;
    // For version 5 and later, the 4 bytes of T sit between the count and the ids.
    m_idsAt = h + 2 + (m_hasTextLength ? 4 : 0);
    // This makes sure T's 4 bytes lie in the file before Read32 reads them.
    if (m_size < m_idsAt) {
        return kResultTooShort;
    }
    m_textLength = m_hasTextLength ? Read32(h + 2) : 0;
    m_offsetsAt = m_idsAt + (m_hasIds ? 4 * m_count : 0);
    // Version 4, wide, hashed, N = 3: h = 4, ids at 6, offsets at 18, text at 30.
    m_textAt = m_offsetsAt + (m_wide ? 4 : 2) * m_count;
    return m_textAt <= m_size ? kResultOk : kResultBadCount;
}

int StringPackView::Check(const uint8_t* data, uint32_t size, bool asRun)
{
    *this = StringPackView();
    // Because the fields are reset first, a failed Check leaves Count() at 0.
    if (data == nullptr) {
        return kResultTooShort;
    }
    m_data = data;
    m_size = size;
    const int result = ReadHeader();
    return result != kResultOk ? result : CheckStrings(asRun);
}

int StringPackView::CheckStrings(bool asRun)
{
    std::vector<uint32_t> sorted(m_count);
    for (uint32_t i = 0; i < m_count; ++i) {
        sorted[i] = Offset(i);
        // An offset in the header or tables, or past the end, is refused before any string is
        // scanned.
        if (sorted[i] < m_textAt || sorted[i] >= m_size) {
            return kResultBadOffset;
        }
    }
    std::sort(sorted.begin(), sorted.end());
    // Each distinct string ends before the next one starts: one pass over the text.
    for (size_t k = 0; k < sorted.size(); ++k) {
        // Entries that share an offset are scanned once, at the last copy, with the next distinct
        // offset as the limit.
        if (k + 1 < sorted.size() && sorted[k + 1] == sorted[k]) {
            continue;
        }
        // The last string may run up to the end of the file.
        const uint32_t limit = k + 1 < sorted.size() ? sorted[k + 1] : m_size;
        if (StringEnd(sorted[k], limit) == 0) {
            return kResultBadString;
        }
    }
    return asRun ? CheckRun(sorted) : kResultOk;
}

int StringPackView::CheckRun(const std::vector<uint32_t>& sorted)
{
    // An empty pack is a valid run of zero units.
    if (m_count == 0) {
        m_runUnits = 0;
        return kResultOk;
    }
    const uint32_t first = Offset(0);
    for (size_t k = 0; k < sorted.size(); ++k) {
        const bool shared = k + 1 < sorted.size() && sorted[k + 1] == sorted[k];
        // In a run each entry needs its own string. Each string must start at or after string 0
        // and an even number of bytes from it, so it lands on a code unit of the run.
        if (shared || sorted[k] < first || (sorted[k] - first) % 2 != 0) {
            return kResultBadRun;
        }
    }
    // This cannot return 0, because CheckStrings already found the terminator of the last string.
    const uint32_t lastEnd = StringEnd(sorted.back(), m_size);
    if (!m_hasTextLength) {
        // Without T, the run goes up to the last terminator. With first = 30 and lastEnd = 40,
        // that gives 5 units.
        m_runUnits = (lastEnd - first) / 2;
        return kResultOk;
    }
    // Dividing the remaining bytes by 2 keeps the test free of overflow in 2 * T.
    if (m_textLength > (m_size - first) / 2) {
        return kResultBadCount;
    }
    m_runUnits = m_textLength;
    // The last string's terminator must fall within the T units.
    return lastEnd - first <= 2 * m_textLength ? kResultOk : kResultBadRun;
}

} // namespace Qorv::Localization
