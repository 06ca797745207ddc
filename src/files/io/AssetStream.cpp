/*
 * Wraps a file stream, or an in-memory copy of a file, behind the stream interface. The
 * constructor converts the UTF-8 path to 16-bit units, and Init collapses doubled separators and
 * makes the inner stream for the mode. Every stream call is then forwarded to that inner stream,
 * with fixed error or not-open results when there is none. Reference counts are the inner
 * stream's; the asset's own count is used only while no inner stream exists.
 */
#include "files/io/AssetStream.h"

#include "core/stdc/StringConversion.h"
#include "core/trace/TracePoint.h"
#include "files/io/FileStream.h"
#include "files/io/MemoryStream.h"
#include "files/io/SharedPointer.h"

#include <cstring>
#include <memory>
#include <new>

namespace Qorv::IO {

namespace {

constexpr size_t kConvertedPathCapacity = 2048;

bool IsSeparator(char16_t c)
{
    return c == '/' || c == '\\';
}

// Copies `path` dropping a separator equal to the one before it; false
// when the result does not fit in `capacity` - 1 characters.
bool CollapseSeparators(const char16_t* path, char16_t* out, size_t capacity)
{
    size_t length = 0;
    for (const char16_t* p = path; *p != 0; ++p) {
        // Only a repeat of the same separator is dropped: "a//b" becomes "a/b", but "a/\b" stays
        // as it is.
        if (p != path && IsSeparator(*p) && *p == p[-1]) {
            continue;
        }
        // One unit is always left for the terminator, and on overflow the output is emptied rather
        // than cut.
        if (length + 1 >= capacity) {
            out[0] = 0;
            return false;
        }
        out[length++] = *p;
    }
    out[length] = 0;
    return true;
}

} // namespace

AssetStream::AssetStream(const char* path, Mode mode, Allocator::ICoreAllocator* allocator)
    : mnMode(mode)
    , mpAllocator(allocator)
{
    char16_t converted[kConvertedPathCapacity] = {};
    // A length of ~size_t(0) converts up to the terminator of path.
    const int length
        = path != nullptr ? StdC::Strlcpy(converted, path, kConvertedPathCapacity, ~size_t(0)) : 0;
    // A result equal to the capacity leaves no room for the terminator, so it is treated as too
    // long.
    if (length < 0 || static_cast<size_t>(length) >= kConvertedPathCapacity) {
        converted[0] = 0; // malformed or too long: nothing to open
    }
    Init(converted);
}

AssetStream::~AssetStream()
{
    if (mpStream != nullptr) {
        mpStream->Release();
    }
}

void AssetStream::Init(const char16_t* path)
{
    if (mpStream != nullptr) {
        mpStream->Release();
        mpStream = nullptr;
    }
    // Room for kMaxPathLength units plus the terminator.
    char16_t copy[kMaxPathLength + 1];
    if (path == nullptr || !CollapseSeparators(path, copy, sizeof(copy) / sizeof(copy[0]))) {
        copy[0] = 0;
    }
    if (mnMode == kModeFile) {
        mpStream = new (std::nothrow) FileStream(copy);
    } else if (mnMode == kModeMemory) {
        // No memory copy is attempted for an empty path, while file mode still constructs a file
        // stream.
        mpStream = copy[0] != 0 ? CreateMemoryStreamFromFile(copy) : nullptr;
    }
    if (mpStream != nullptr) {
        // This is the asset's own reference, released when the inner count falls back to it.
        mpStream->AddRef();
    }
}

namespace {

// Copies the open file into the memory stream in pieces; a short piece ends
// the copy. False when a read fails or the copy cannot grow. Gives the total.
bool CopyPieces(FileStream& file, MemoryStream& memory, uint32_t& total)
{
    // The piece buffer is on the heap and is freed on every return.
    std::unique_ptr<unsigned char[]> piece(
        new (std::nothrow) unsigned char[AssetStream::kCopyPieceSize]);
    if (piece == nullptr) {
        return false;
    }
    total = 0;
    for (;;) {
        const uint32_t count = file.Read(piece.get(), AssetStream::kCopyPieceSize);
        if (count == kSizeTypeError || (count != 0 && !memory.Write(piece.get(), count))) {
            return false;
        }
        total += count;
        // A piece shorter than kCopyPieceSize ends the copy. A 25000-byte file reads as 10000,
        // 10000 and 5000, while exactly 20000 bytes needs a third read that returns 0.
        if (count < AssetStream::kCopyPieceSize) {
            return true;
        }
    }
}

} // namespace

IStream* AssetStream::CreateMemoryStreamFromFile(const char16_t* path)
{
    // The block of kInitialCopyCapacity bytes comes from mpAllocator; a null block, or one without
    // memory, gives no stream.
    auto* block = new (SharedPointer::kRecordName) SharedPointer(kInitialCopyCapacity, mpAllocator);
    if (block == nullptr || block->GetPointer() == nullptr) {
        delete block;
        return nullptr;
    }
    std::memset(block->GetPointer(), 0, kInitialCopyCapacity);
    auto* memory = new (std::nothrow) MemoryStream(block, kInitialCopyCapacity);
    if (memory == nullptr) {
        delete block;
        return nullptr;
    }
    // Lets writes past the initial 1024 bytes grow the block.
    memory->SetOption(MemoryStream::kOptionResizeEnabled, 1.0f);
    FileStream file(path);
    uint32_t total = 0;
    // A failed read is not passed off as a complete (shorter) asset.
    bool copied = file.Open(kAccessRead, kCreateDefault, 1, 0);
    if (copied && !CopyPieces(file, *memory, total)) {
        QORV_TRACE_ERROR("Files", "asset could not be read into memory whole");
        copied = false;
    }
    if (!copied) {
        delete memory;
        return nullptr;
    }
    // The position is rewound so reading starts at the first byte, and the size is set to the
    // bytes actually copied.
    memory->SetPosition(0, kPositionBegin);
    memory->SetSize(total);
    return memory;
}

bool AssetStream::Open()
{
    if (mnMode == kModeFile && mpStream != nullptr) {
        return static_cast<FileStream*>(mpStream)->Open(kAccessRead, kCreateDefault, 1, 0);
    }
    return mpStream != nullptr;
}

int AssetStream::AddRef()
{
    // With an inner stream the asset keeps no count of its own, so AddRef and Release report the
    // inner stream's numbers.
    return mpStream != nullptr ? mpStream->AddRef() : ++mnOwnRefCount;
}

int AssetStream::Release()
{
    if (mpStream == nullptr) {
        // Without an inner stream, a count below 2 means this is the last reference: an own count
        // of 1 deletes the asset, while 3 becomes 2.
        if (mnOwnRefCount < 2) {
            delete this;
            return 0;
        }
        return --mnOwnRefCount;
    }
    const int count = mpStream->Release();
    // For example, one caller reference plus the asset's own makes 2. The caller's Release brings
    // it to 1, the own reference is then released and the asset deleted, and 1 is returned.
    if (count <= 1) {
        // 1: only the asset's own reference is left; 0: the inner stream is
        // already gone (an unbalanced release) and must not be touched again.
        if (count == 1) {
            mpStream->Release();
        }
        mpStream = nullptr;
        delete this;
    }
    return count;
}

uint32_t AssetStream::GetType() const
{
    // These getters report error or not-open values when no stream was made, such as for a path
    // that was too long or a file that could not be copied.
    return mpStream != nullptr ? mpStream->GetType() : 0;
}

int AssetStream::GetAccessFlags() const
{
    return mpStream != nullptr ? mpStream->GetAccessFlags() : kAccessNone;
}

int AssetStream::GetState() const
{
    return mpStream != nullptr ? mpStream->GetState() : kStateNotOpen;
}

bool AssetStream::Close()
{
    return mpStream != nullptr ? mpStream->Close() : true;
}

uint32_t AssetStream::GetSize() const
{
    return mpStream != nullptr ? mpStream->GetSize() : kSizeTypeError;
}

int32_t AssetStream::GetPosition(PositionType type) const
{
    return mpStream != nullptr ? mpStream->GetPosition(type) : -1;
}

bool AssetStream::SetPosition(int32_t offset, PositionType type)
{
    return mpStream != nullptr && mpStream->SetPosition(offset, type);
}

uint32_t AssetStream::GetAvailable() const
{
    return mpStream != nullptr ? mpStream->GetAvailable() : kSizeTypeError;
}

uint32_t AssetStream::Read(void* buffer, uint32_t size)
{
    return mpStream != nullptr ? mpStream->Read(buffer, size) : kSizeTypeError;
}

bool AssetStream::Flush()
{
    return mpStream != nullptr ? mpStream->Flush() : true;
}

} // namespace Qorv::IO
