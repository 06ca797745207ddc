/*
 * One table links raw orientation codes to standard orientation bits and to raw mask bits. Both
 * functions scan it in order.
 */
#include "shell/framework/host/OrientationHelper.h"

namespace {

struct OrientationRow {
    int raw;
    int standard;
    unsigned rawMaskBit;
};

constexpr OrientationRow kRows[] = {{1, 1, 2}, {2, 4, 4}, {3, 2, 8}, {4, 8, 16}};

} // namespace

int OrientationHelper::rawToStdOrientation(int raw)
{
    for (const OrientationRow& row : kRows) {
        if (row.raw == raw)
            return row.standard;
    }
    // An unknown raw code gives 0, the unknown orientation.
    return 0;
}

unsigned OrientationHelper::stdOrientationMaskToRawOrientationMask(unsigned mask)
{
    unsigned raw = 0;
    for (const OrientationRow& row : kRows) {
        // Only the low eight bits count. Mask 0xA matches standard 2 and 8, giving raw bits 8|16 =
        // 24.
        if ((mask & 0xFF) & unsigned(row.standard))
            raw |= row.rawMaskBit;
    }
    return raw;
}
