/*
 * Outline font built on FreeType. It creates a shared FaceData from an IStream or a memory block,
 * owns the stream reference, size, effects processor and OTF tables, and releases the first four
 * in Close. Open uses face data given earlier through SetFaceData or creates its own, then calls
 * OpenInternal; stream opens can also load the OTF tables. FT_Stream_Io and FT_Stream_Close adapt
 * an IStream to FreeType's stream callbacks, and SetAllocator rebuilds the glyph-metrics map on
 * the new allocator.
 */
#include "text/OutlineFont.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"
#include "text/EffectsProcessor.h"
#include "text/FaceData.h"
#include "text/TextLibrary.h"

#include <climits>
#include <cstring>
#include <new>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_PARAMETER_TAGS_H
#include FT_SIZES_H

namespace Qorv::Text {

namespace {

FT_Error OpenStreamFace(FaceData& faceData, IO::IStream* stream, int faceIndex)
{
    // A size error aborts before anything is allocated.
    const uint32_t size = stream->GetSize();
    if (size == IO::kSizeTypeError) {
        return FT_Err_Invalid_Stream_Handle;
    }
    // The record is stored in faceData before FT_Open_Face, so it stays reachable from the face
    // data whether or not opening succeeds.
    void* memory = faceData.mpAllocator->Alloc(sizeof(FT_StreamRec), "QorvText/FT_Stream", 0);
    if (!memory) {
        return FT_Err_Out_Of_Memory;
    }
    // Zeroing leaves base null, which tells FreeType to go through the read callback instead of
    // reading memory.
    std::memset(memory, 0, sizeof(FT_StreamRec));
    auto* record = static_cast<FT_StreamRec*>(memory);
    record->size = size;
    record->descriptor.pointer = stream;
    record->read = FT_Stream_Io;
    // The close callback does nothing, so FreeType never releases the IStream; OutlineFont::Open
    // takes its own reference.
    record->close = FT_Stream_Close;
    faceData.mpStreamRec = record;

    // The face keeps its legacy family and style names.
    FT_Parameter parameters[2] = {
        {FT_PARAM_TAG_IGNORE_PREFERRED_FAMILY, nullptr},
        {FT_PARAM_TAG_IGNORE_PREFERRED_SUBFAMILY, nullptr},
    };
    FT_Open_Args args {};
    args.flags = FT_OPEN_STREAM | FT_OPEN_PARAMS;
    args.stream = record;
    args.num_params = 2;
    args.params = parameters;
    return FT_Open_Face(gFTLibrary, &args, faceIndex, &faceData.mpFace);
}

} // namespace

unsigned long FT_Stream_Io(
    FT_StreamRec_* stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* source = static_cast<IO::IStream*>(stream->descriptor.pointer);
    // The position is set before the count check, so a zero count only seeks. Offsets past
    // INT32_MAX and counts past UINT32_MAX give 0.
    if (offset > INT32_MAX || !source->SetPosition(static_cast<int32_t>(offset), IO::kPositionBegin)
        || count == 0 || count > UINT32_MAX) {
        return 0;
    }
    const uint32_t read = source->Read(buffer, static_cast<uint32_t>(count));
    // A short read is reported as 0 rather than as a partial count.
    return read == count ? count : 0;
}

void FT_Stream_Close(FT_StreamRec_*) { }

// The base is constructed first, so m_pAllocator already holds whatever Font(allocator) set when
// the map and OTF are built with it.
OutlineFont::OutlineFont(Allocator::ICoreAllocator* allocator)
    : Font(allocator)
    , m_glyphMetrics(0, std::hash<uint16_t>(), std::equal_to<uint16_t>(),
          MetricsMap::allocator_type(m_pAllocator, "QorvText/GlyphMetrics"))
    , m_otf(m_pAllocator)
{
}

OutlineFont::~OutlineFont()
{
    // Close leaves m_otf untouched, so its tables are shut down separately.
    Close();
    m_otf.Shutdown();
}

void OutlineFont::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    Font::SetAllocator(allocator ? allocator : GetLibraryAllocator());
    // A null allocator falls back to the library allocator. Entries are copied into a map built on
    // the new m_pAllocator and then moved in, so the metrics survive the switch.
    MetricsMap moved(m_glyphMetrics.begin(), m_glyphMetrics.end(), m_glyphMetrics.size(),
        std::hash<uint16_t>(), std::equal_to<uint16_t>(),
        MetricsMap::allocator_type(m_pAllocator, "QorvText/GlyphMetrics"));
    m_glyphMetrics = std::move(moved);
    m_otf.SetAllocator(m_pAllocator);
}

FaceData* OutlineFont::CreateFaceData(Allocator::ICoreAllocator* allocator, IO::IStream* stream,
    const void* data, uint32_t size, int faceIndex)
{
    if (!gFTLibrary || !allocator) {
        return nullptr;
    }
    FaceData* faceData = FaceData::Create(allocator);
    if (!faceData) {
        return nullptr;
    }
    FT_Error error = 0;
    // A stream takes precedence over data; with neither, the call fails with an invalid-argument
    // error.
    if (stream) {
        error = OpenStreamFace(*faceData, stream, faceIndex);
    } else if (data) {
        error = FT_New_Memory_Face(gFTLibrary, static_cast<const FT_Byte*>(data),
            static_cast<FT_Long>(size), faceIndex, &faceData->mpFace);
    } else {
        error = FT_Err_Invalid_Argument;
    }
    if (error != 0) {
        faceData->mpFace = nullptr; // FreeType closes what it half opened
        faceData->Release();
        return nullptr;
    }
    return faceData;
}

void OutlineFont::SetFaceData(FaceData* faceData)
{
    // Face data is accepted only before opening and when none is held. The font adds its own
    // reference, and Open then uses this face data instead of creating one.
    if (m_bOpen || m_pFaceData || !faceData) {
        return;
    }
    faceData->AddRef();
    m_pFaceData = faceData;
}

bool OutlineFont::Open(IO::IStream* stream, int faceIndex)
{
    if (m_bOpen) {
        return true;
    }
    if (!stream || stream->GetAccessFlags() == 0) {
        return false;
    }
    if (!m_pFaceData) {
        m_pFaceData = CreateFaceData(m_pAllocator, stream, nullptr, 0, faceIndex);
    }
    // Close releases any face data, including face data given through SetFaceData, and it does not
    // touch m_bOpen, so the flag is reset here.
    if (!m_pFaceData || OpenInternal() != 1) {
        Close();
        m_bOpen = false;
        return false;
    }
    // The stream reference is held only after a successful open. The OTF tables are read from the
    // same stream only when kOptionLoadOTF is set.
    m_pStream = stream;
    m_pStream->AddRef();
    if (m_bLoadOTF) {
        m_otf.Load(stream);
    }
    m_bOpen = true;
    return true;
}

bool OutlineFont::Open(const void* data, uint32_t size, int faceIndex)
{
    if (m_bOpen) {
        return true;
    }
    if (!data) {
        return false;
    }
    // FT_New_Memory_Face reads the block in place, so the memory must outlive the face. Memory
    // opens take no stream reference and load no OTF tables.
    if (!m_pFaceData) {
        m_pFaceData = CreateFaceData(m_pAllocator, nullptr, data, size, faceIndex);
    }
    if (!m_pFaceData || OpenInternal() != 1) {
        Close();
        m_bOpen = false;
        return false;
    }
    m_bOpen = true;
    return true;
}

bool OutlineFont::Close()
{
    if (m_pEffects) {
        // Shared effects state that names this font is cleared, so it does not keep referring to a
        // font whose processor is going away.
        if (EffectsState::mEffectsBitmaps.mpUser == this) {
            EffectsState::mEffectsBitmaps.mpUser = nullptr;
        }
        m_pEffects->~EffectsProcessor();
        m_pAllocator->Free(m_pEffects, 0);
        m_pEffects = nullptr;
    }
    if (m_pSize) {
        // A shut-down library has freed the size with its face.
        if (HasFace()) {
            FT_Done_Size(m_pSize);
        }
        m_pSize = nullptr;
    }
    if (m_pFaceData) {
        m_pFaceData->Release();
        m_pFaceData = nullptr;
    }
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    return true;
}

bool OutlineFont::HasFace() const
{
    return m_pFaceData && m_pFaceData->IsFaceAlive();
}

void OutlineFont::SetOption(int option, int value)
{
    switch (option) {
    case kOptionLoadOTF:
        m_bLoadOTF = value != 0;
        break;
    case kOptionDPI:
        // The DPI is truncated to 16 bits, and options not listed here are ignored.
        m_dpi = static_cast<int16_t>(value);
        break;
    case kOptionReserved:
        m_bReservedOption = value != 0;
        break;
    case kOptionForceAutoHint:
        m_bForceAutoHint = value != 0;
        break;
    case kOptionLcd:
        m_bLcd = value != 0;
        break;
    default:
        break;
    }
}

uint32_t OutlineFont::GetBitmapFormat() const
{
    // Any effect forces 32-bit bitmaps whatever the smoothing. Otherwise only kSmoothEnabled gives
    // 8-bit output, and every other value gives mono.
    if (m_description.mEffect != 0) {
        return kBitmapFormat32;
    }
    return m_description.mSmooth == kSmoothEnabled ? kBitmapFormat8 : kBitmapFormatMono;
}

FontType OutlineFont::GetFontType()
{
    return m_bOpen ? kFontTypeOutline : kFontTypeNone;
}

bool OutlineFont::GetFontDescription(FontDescription& description)
{
    if (!m_bOpen) {
        return false;
    }
    description = m_description;
    return true;
}

float OutlineFont::GetSize() const
{
    return m_description.mSize;
}

void OutlineFont::SetSmoothing(Smooth smooth)
{
    m_description.mSmooth = static_cast<uint32_t>(smooth);
}

OTF* OutlineFont::GetOTF()
{
    return &m_otf;
}

} // namespace Qorv::Text
