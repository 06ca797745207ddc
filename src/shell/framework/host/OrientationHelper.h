#pragma once
// Conversions between the platform's interface orientations (1 portrait,
// 2 upside down, 3 landscape with the home button right, 4 landscape with
// it left) and the framework's standard values (1, 4, 2, 8).

class OrientationHelper {
public:
    // The standard value; 0 for anything else.
    static int rawToStdOrientation(int raw);
    // Standard bits 1, 4, 2, 8 to platform mask bits 2, 4, 8, 16; only the
    // low 8 bits are looked at, other bits are dropped.
    static unsigned stdOrientationMaskToRawOrientationMask(unsigned mask);
};
