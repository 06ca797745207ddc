// The PNG importer. libpng reports errors by a long jump back to the
// setjmp in the function that called it: those functions hold nothing
// with a destructor, so the jump skips no clean-up.
#include "objects/imvar/PngImport.h"

#include "core/trace/TracePoint.h"
#include "files/io/IStream.h"
#include "objects/imvar/ImvarMemory.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace Qorv::Imvar {

namespace {

constexpr uint32_t kPngTag = MakeTag('P', 'N', 'G');
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The largest frame side: at 32 bits per pixel its size stays well inside
// the 32-bit image size of an Info.
constexpr uint32_t kMaxSide = 16384;
// The largest block libpng may allocate for a file is the file's size, but
// at least this much: it holds the row buffers of the widest frame at 64
// bits per pixel and lets a short compressed text inflate.
constexpr uint32_t kMinBlockLimit = 256 * 1024;
// Text and other ancillary chunks kept at once.
constexpr uint32_t kMaxCachedChunks = 64;

struct PngHandle {
    uint32_t tag;
    uint32_t size;
    uint32_t frameCount;
    IO::IStream* stream;
    png_structp png;
    png_infop info;
};

void OnError(png_structp png, png_const_charp message)
{
    QORV_TRACE("Objects", Trace::kLevelInfo, "PNG: %s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) { }

// The largest block a read of `stream` may allocate.
uint32_t BlockLimit(IO::IStream* stream)
{
    const uint32_t size = stream->GetSize();
    return size == IO::kSizeTypeError ? kMinBlockLimit : std::max(size, kMinBlockLimit);
}

// libpng's allocations for a read of the stream its memory pointer names. A
// block beyond the read's limit is refused: libpng reads a text chunk whole
// into a block of its declared length, before the chunk's bytes are there.
png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    auto* stream = static_cast<IO::IStream*>(png_get_mem_ptr(png));
    if (size > BlockLimit(stream)) {
        return nullptr;
    }
    return galloc(static_cast<long>(size));
}

void Free(png_structp, png_voidp block)
{
    gfree(block);
}

void ReadFromStream(png_structp png, png_bytep data, png_size_t size)
{
    auto* stream = static_cast<IO::IStream*>(png_get_io_ptr(png));
    if (gread(stream, data, static_cast<long>(size)) != static_cast<long>(size)) {
        png_error(png, "Read Error");
    }
}

// Bounds what a file can make libpng do beyond the block limit: a text that
// would inflate past it is dropped, the frame's sides are bounded, and so
// is the number of kept ancillary chunks.
void SetLimits(png_structp png, IO::IStream* stream)
{
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, BlockLimit(stream));
    png_set_chunk_cache_max(png, kMaxCachedChunks);
}

// A read and info pair over the stream, or false (nothing left allocated).
bool CreatePair(IO::IStream* stream, png_structp& png, png_infop& info)
{
    png = png_create_read_struct_2(
        PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, stream, Allocate, Free);
    info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(png == nullptr ? nullptr : &png, nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, stream, ReadFromStream);
    SetLimits(png, stream);
    return true;
}

// Seeks to the start and reads the header; false after a libpng error.
bool ReadHeader(png_structp png, png_infop info, IO::IStream* stream)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    if (!gseek(stream, 0)) {
        png_error(png, "Read Error");
    }
    png_read_info(png, info);
    return true;
}

void SetEntry(uint8_t* entry, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
{
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = alpha;
}

int Channels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1; // grey, palette
    }
}

// True for a grey or RGB image whose transparency chunk names one colour.
bool HasKeyColour(png_structp png, png_infop pngInfo)
{
    const int colourType = png_get_color_type(png, pngInfo);
    return (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB)
        && png_get_valid(png, pngInfo, PNG_INFO_tRNS) != 0;
}

// The grey level that a grey image's transparency chunk makes transparent,
// as delivered at 8 bits per pixel (unscaled below 8 bits); -1 for none.
int TransparentGrey(png_structp png, png_infop pngInfo)
{
    png_color_16p key = nullptr;
    if (!HasKeyColour(png, pngInfo) || png_get_bit_depth(png, pngInfo) > 8
        || png_get_tRNS(png, pngInfo, nullptr, nullptr, &key) == 0 || key == nullptr) {
        return -1;
    }
    return key->gray & ((1 << png_get_bit_depth(png, pngInfo)) - 1);
}

bool FillPalette(png_structp png, png_infop pngInfo, int colourType, Info* info)
{
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        const int transparent = TransparentGrey(png, pngInfo);
        for (int i = 0; i < 256; ++i) {
            const auto level = static_cast<uint8_t>(i);
            SetEntry(info->palette[i], level, level, level, i == transparent ? 0 : 255);
        }
        info->paletteCount = 256;
        return true;
    }
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, pngInfo, &entries, &count) == 0 || count <= 0) {
        return false;
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, pngInfo, &alphas, &alphaCount, nullptr);
    count = std::min(count, 256);
    for (int i = 0; i < count; ++i) {
        const uint8_t alpha = alphas != nullptr && i < alphaCount ? alphas[i] : 255;
        SetEntry(info->palette[i], entries[i].blue, entries[i].green, entries[i].red, alpha);
    }
    info->paletteCount = static_cast<uint32_t>(count);
    return true;
}

void FillTexts(png_structp png, png_infop pngInfo, Info* info)
{
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, pngInfo, &texts, &count);
    count = std::min(count, kMaxTextChunks);
    for (int i = 0; i < count; ++i) {
        TextChunk& chunk = info->texts[i];
        std::strncpy(chunk.key, texts[i].key, sizeof(chunk.key) - 1);
        if (texts[i].text != nullptr) {
            std::strncpy(chunk.text, texts[i].text, sizeof(chunk.text) - 1);
        }
    }
    info->textCount = static_cast<uint32_t>(std::max(count, 0));
}

// The transformations that deliver `bitsPerPixel` for the file's colour type.
void SetTransformations(png_structp png, png_infop pngInfo, const Info* info)
{
    const int depth = png_get_bit_depth(png, pngInfo);
    const int colourType = png_get_color_type(png, pngInfo);
    const uint32_t bpp = info->bitsPerPixel;
    if (depth == 16) {
        if (bpp == 16 || bpp == 64) {
            png_set_swap(png);
        } else {
            png_set_strip_16(png);
        }
    }
    if (depth < 8) {
        png_set_packing(png);
    }
    bool rgb = colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    bool alpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (colourType == PNG_COLOR_TYPE_GRAY && bpp >= 32) {
        png_set_gray_to_rgb(png);
        rgb = true;
    }
    if (bpp >= 32 && HasKeyColour(png, pngInfo)) {
        // The colour the transparency chunk names becomes alpha 0.
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bpp > 16) {
            png_set_gray_to_rgb(png);
            rgb = true;
        } else {
            png_set_strip_alpha(png);
            alpha = false;
        }
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE && bpp >= 32) {
        // Whole colours at 32 bits: indices would not fill the pixels.
        png_set_palette_to_rgb(png);
        alpha = png_get_valid(png, pngInfo, PNG_INFO_tRNS) != 0;
        if (alpha) {
            png_set_tRNS_to_alpha(png);
        }
        rgb = true;
    }
    if (colourType == PNG_COLOR_TYPE_RGB_ALPHA && info->alphaBits == 0) {
        png_set_strip_alpha(png);
        alpha = false;
    }
    if ((colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA) && bpp <= 16) {
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
        rgb = false;
    }
    if (bpp == 32 && rgb) {
        if (!alpha) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_bgr(png);
    } else if (bpp == 64 && rgb && !alpha) {
        png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
    }
}

// Decodes every row into `rows` (one pointer per row); false after a
// libpng error or when a row would not fit in `pitch`.
bool DecodeRows(png_structp png, png_infop pngInfo, const Info* info, png_bytepp rows,
    IO::IStream* stream, int pitch)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    if (!gseek(stream, 0)) {
        png_error(png, "Read Error");
    }
    png_read_info(png, pngInfo);
    SetTransformations(png, pngInfo, info);
    png_read_update_info(png, pngInfo);
    if (png_get_rowbytes(png, pngInfo) > static_cast<png_size_t>(pitch)
        || png_get_image_height(png, pngInfo) != info->height) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

} // namespace

About* PNG_about()
{
    auto* about = static_cast<About*>(galloc(sizeof(About)));
    if (about == nullptr) {
        return nullptr;
    }
    std::memset(about, 0, sizeof(About));
    about->tag = kPngTag;
    about->size = sizeof(About);
    about->version = kLibraryVersion;
    about->maxScore = 100;
    std::strcpy(about->extensions[0], ".png");
    std::strcpy(about->versionText, "1.11");
    std::strcpy(about->shortName, "PNG");
    std::strcpy(about->longName, "Portable Network Graphics");
    std::strcpy(about->author, "Davivov image import");
    return about;
}

int PNG_is(IO::IStream* stream)
{
    unsigned char head[8] = {};
    if (!gseek(stream, 0) || gread(stream, head, 8) < 4) {
        return 0;
    }
    if (std::memcmp(head, kSignature, 8) == 0) {
        return 100;
    }
    return std::memcmp(head, kSignature, 4) == 0 ? 50 : 0;
}

int PNG_open(void** handle, IO::IStream* stream)
{
    *handle = nullptr;
    auto* png = static_cast<PngHandle*>(galloc(sizeof(PngHandle)));
    if (png == nullptr) {
        return 0;
    }
    *png = PngHandle {kPngTag, sizeof(PngHandle), 1, stream, nullptr, nullptr};
    if (!CreatePair(stream, png->png, png->info)) {
        gfree(png);
        return 0;
    }
    if (!ReadHeader(png->png, png->info, stream)) {
        png_destroy_read_struct(&png->png, &png->info, nullptr);
        gfree(png);
        return 0;
    }
    *handle = png;
    return 1;
}

Info* PNG_info(void* handle, int frame)
{
    auto* png = static_cast<PngHandle*>(handle);
    if (png == nullptr || frame != 0) {
        return nullptr;
    }
    auto* info = static_cast<Info*>(galloc(sizeof(Info)));
    if (info == nullptr) {
        return nullptr;
    }
    std::memset(info, 0, sizeof(Info));
    const int depth = png_get_bit_depth(png->png, png->info);
    const int colourType = png_get_color_type(png->png, png->info);
    const bool grey = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool palette = colourType == PNG_COLOR_TYPE_PALETTE;
    info->tag = kPngTag;
    info->size = sizeof(Info);
    info->version = kLibraryVersion;
    info->width = png_get_image_width(png->png, png->info);
    info->height = png_get_image_height(png->png, png->info);
    info->bitsPerPixel = colourType == PNG_COLOR_TYPE_GRAY || palette ? 8 : 32;
    info->fileBitsPerPixel = static_cast<uint32_t>(depth * Channels(colourType));
    if (info->bitsPerPixel <= 8 && !FillPalette(png->png, png->info, colourType, info)) {
        gfree(info);
        return nullptr;
    }
    info->hundred = 100;
    info->imageSize = static_cast<uint32_t>(
        static_cast<uint64_t>(info->width) * info->height * info->bitsPerPixel / 8);
    const bool hasAlpha = palette || colourType == PNG_COLOR_TYPE_GRAY_ALPHA
        || colourType == PNG_COLOR_TYPE_RGB_ALPHA;
    info->alphaBits = hasAlpha ? static_cast<uint32_t>(depth) : 0;
    if (png_get_valid(png->png, png->info, PNG_INFO_tRNS) != 0) {
        info->alphaBits = 8;
    }
    info->redBits = static_cast<uint32_t>(depth);
    info->greenBits = grey ? 0 : static_cast<uint32_t>(depth);
    info->blueBits = info->greenBits;
    FillTexts(png->png, png->info, info);
    info->dotsPerInch
        = static_cast<float>(png_get_x_pixels_per_meter(png->png, png->info)) * 0.03937008f;
    info->colourModel = grey || palette ? 1 : 9;
    return info;
}

int PNG_read(void* handle, Info* info, void* pixels, int pitch)
{
    auto* png = static_cast<PngHandle*>(handle);
    if (png == nullptr || info == nullptr || pixels == nullptr || pitch <= 0) {
        return 0;
    }
    auto* rows
        = static_cast<png_bytepp>(galloc(static_cast<long>(sizeof(png_bytep)) * info->height));
    if (rows == nullptr && info->height > 0) {
        return 0;
    }
    for (uint32_t i = 0; i < info->height; ++i) {
        rows[i]
            = static_cast<png_bytep>(pixels) + static_cast<size_t>(i) * static_cast<size_t>(pitch);
    }
    png_structp read = nullptr;
    png_infop readInfo = nullptr;
    bool decoded = false;
    if (CreatePair(png->stream, read, readInfo)) {
        decoded = DecodeRows(read, readInfo, info, rows, png->stream, pitch);
        png_destroy_read_struct(&read, &readInfo, nullptr);
    }
    gfree(rows);
    return decoded ? 1 : 0;
}

void PNG_close(void* handle)
{
    auto* png = static_cast<PngHandle*>(handle);
    if (png == nullptr) {
        return;
    }
    png_destroy_read_struct(&png->png, &png->info, nullptr);
    gfree(png);
}

void AddPNGImport()
{
    static Importer entry {
        nullptr, kPngImporterId, PNG_about, PNG_is, PNG_open, PNG_info, PNG_read, PNG_close};
    static bool added = false;
    if (!added) {
        added = true;
        AddImportFormat(&entry);
    }
}

} // namespace Qorv::Imvar
