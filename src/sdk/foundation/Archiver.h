#pragma once
// Archives a value as bytes and back, in our own self-describing form:
// "KRNA", u8 format version 1, then the root value. Each value is a one-byte
// tag and its payload, little-endian:
//   'N' null, 'F' false, 'T' true, 'I' i64, 'R' IEEE double, 'W' date
//   (double seconds since 1970), 'S' text and 'D' bytes (u32 length and the
//   bytes), 'A' array (u32 count and the values), 'O' dictionary (u32 count,
//   then per entry u32 key length, the key, the value; keys strictly
//   ascending in byte order).
// Reading checks the whole archive before anything is used: tags, lengths,
// key order, a nesting depth of at most kMaxDepth and no trailing bytes.

#include "sdk/foundation/Value.h"

#include <optional>

namespace Korrin::Foundation {

class Archiver {
public:
    static constexpr int kMaxDepth = 64;

    // Whether the value holds no object and nests no deeper than kMaxDepth.
    static bool isArchivable(const Value& value);
    // Nothing when the value cannot be archived.
    static std::optional<Bytes> archive(const Value& value);
    // Nothing when the bytes are not exactly one well-formed archive.
    static std::optional<Value> unarchive(const Bytes& bytes);
};

} // namespace Korrin::Foundation
