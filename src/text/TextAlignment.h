#pragma once
// Alignment of laid-out text within its box, as the text library and the
// documents that position texts share them.

namespace Qorv::Text {

enum HAlignment {
    kHAlignLeft = 0,
    kHAlignCenter = 1,
    kHAlignRight = 2,
};

enum VAlignment {
    kVAlignTop = 0,
    kVAlignMiddle = 1,
    kVAlignBottom = 2,
};

} // namespace Qorv::Text
