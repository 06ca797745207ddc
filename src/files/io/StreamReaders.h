#pragma once
// Reads of stored values in a chosen byte order, and of one text line, over
// any stream. Each value reader reads exactly its bytes (false when fewer
// arrive) and swaps them unless the order is kEndianLittle.

#include "files/io/IStream.h"

namespace Qorv::IO {

// ReadLine's result when not even one byte could be read.
constexpr uint32_t kReadLineEnd = 0xFFFFFFFE;

bool ReadUint16(IStream* stream, uint16_t& value, Endian endian);
bool ReadInt16(IStream* stream, int16_t& value, Endian endian);
bool ReadUint32(IStream* stream, uint32_t& value, Endian endian);
// Reads 2 * count bytes in one call; false unless all arrive.
bool ReadUint16(IStream* stream, uint16_t* values, uint32_t count, Endian endian);

// Reads one line ended by LF, CR or CR LF (or the end of the stream). Stores
// its first capacity - 1 bytes and a NUL, and returns the full length of the
// line without its ending, or kReadLineEnd at the end of the stream. With a
// null buffer nothing is stored and the position is restored, so the call
// measures the next line. A capacity of 0 stores nothing.
uint32_t ReadLine(IStream* stream, char* buffer, uint32_t capacity);

} // namespace Qorv::IO
