#pragma once
// A model file as readable text, record by record, read independently of
// the engine: every prefix, the header fields of the records it knows, the
// payload sizes, and the nesting. Records it does not know are shown by
// their prefix and stepped over by their size.

#include <cstdint>
#include <ostream>
#include <vector>

namespace ModelTool {

// False (after writing what it could and an "error:" line) when a size or
// count does not fit the bytes.
bool DumpModelFile(const std::vector<uint8_t>& bytes, std::ostream& out);

} // namespace ModelTool
