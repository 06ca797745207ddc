#pragma once
// Alignment of laid-out text, as text styles and the documents that position
// texts share them.

namespace Qorv::Text {

// Horizontal alignment of lines; kHAlignDefault acts as kHAlignLeft.
enum HAlignment : int {
    kHAlignLeft = 0,
    kHAlignCenter = 1,
    kHAlignRight = 2,
    kHAlignJustify = 3,
    kHAlignDefault = 4,
};

// Vertical placement of a paragraph in its box.
enum VAlignment : int {
    kVAlignTop = 0,
    kVAlignMiddle = 1,
    kVAlignBottom = 2,
};

} // namespace Qorv::Text
