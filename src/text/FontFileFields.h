#pragma once
// The key and value records shared by the bitmap and polygon font files.
// A record is a key, a colon and a value: the key is everything before the
// first colon (compared without regard to case, untrimmed); the value starts
// at the first character after the colon that is neither a space nor a tab
// and runs to the end of the record. Records are NUL-terminated after their
// length; reads never go past it.

#include "text/FontDescription.h"
#include "text/FontTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Qorv::Text::FontFile {

struct Field {
    const char* mpKey = nullptr;
    size_t mKeyLength = 0;
    const char* mpValue = nullptr; // NUL-terminated at the end of the record
    size_t mValueLength = 0;

    bool KeyIs(const char* name) const;
    bool KeyStartsWith(const char* prefix) const;
};

// The two files differ in a few words of their description keys.
struct Dialect {
    const char* mpFixedPitchWord; // a "FixedPitch" value holding it means fixed pitch
    const char* mpLinethroughPositionKey;
    const char* mpLinethroughThicknessKey;
};

// False for a record without a colon.
bool Split(const char* record, size_t length, Field& field);

// Applies a description or metrics key ("Family", "Size", ..., the
// line-through keys of the dialect); false when the key is none of them.
bool ApplyDescriptionKey(
    const Field& field, const Dialect& dialect, FontDescription& description, FontMetrics& metrics);

// A continuation record of a map: its text and length, false at the end.
using NextRecord = std::function<bool(const char*& text, size_t& length)>;

// Calls `entry` with the text of each entry of a map value: after the
// leading token (up to the first space), entries separated by commas; a
// record whose last character is a comma continues with the next record.
void ReadMap(const Field& field, const NextRecord& next,
    const std::function<void(const char* entry)>& entry);

} // namespace Qorv::Text::FontFile
