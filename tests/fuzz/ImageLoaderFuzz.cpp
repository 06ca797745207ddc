// Feeds the input to the PNG decoder and, as a file, to each image loader
// (PNG, PVR, TGA and ".BIN", the last also with an image index), over a GL
// interface whose functions do nothing. The decoder's outputs are walked.
#include "gfx/gles/OpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/ImageLoaders.h"
#include "gfx/lumora/cResourceManager.h"

#include "FuzzScratchFile.h"

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

// Takes any arguments and discards them, so each generated stub uses its parameters.
template <class... Arguments> void Ignore(const Arguments&...) { }

// Gives a value-initialized Result, or returns nothing when Result is void, so one macro body fits
// every function's return type.
template <class Result> Result Nothing()
{
    if constexpr (!std::is_void_v<Result>)
        return Result {};
}

// Builds, once, a table where each function listed by QORV_GLES20_CORE_FUNCTIONS does nothing and
// returns a zero value; glGenTextures alone writes 1 into every requested slot.
const Qorv::Graphics::GlesCoreTable& NullGl()
{
    static const Qorv::Graphics::GlesCoreTable table = [] {
        Qorv::Graphics::GlesCoreTable t;
#define NOTHING(result, name, parameters, arguments)                                               \
    t.name = [] parameters -> result {                                                             \
        Ignore arguments;                                                                          \
        return Nothing<result>();                                                                  \
    };
        QORV_GLES20_CORE_FUNCTIONS(NOTHING, NOTHING, NOTHING)
#undef NOTHING
        t.glGenTextures = [](GLsizei n, GLuint* names) {
            for (GLsizei i = 0; i < n; ++i)
                names[i] = 1;
        };
        return t;
    }();
    return table;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Decode(uint8_t* data, size_t size)
{
    unsigned* pixels = nullptr;
    unsigned paddedWidth = 0, paddedHeight = 0, width = 0, height = 0, bits = 0;
    // A nonzero result means failure and no buffer to free; on success the pixel buffer passes to
    // owned, which frees it with delete[].
    if (Lumora::png2native(
            data, int(size), &pixels, &paddedWidth, &paddedHeight, &width, &height, &bits)
        != 0)
        return;
    std::unique_ptr<unsigned[]> owned(pixels);
    // Padding may only enlarge the image, and the padded width is capped by kMaxImageSide.
    Check(width <= paddedWidth && height <= paddedHeight && paddedWidth <= Lumora::kMaxImageSide);
    volatile unsigned sum = 0;
    // Reads every padded pixel into a volatile sum, so a buffer shorter than paddedWidth *
    // paddedHeight is read out of bounds and caught.
    for (size_t i = 0; i < size_t(paddedWidth) * paddedHeight; ++i)
        sum = sum + pixels[i];
}

void LoadAsFiles(const uint8_t* data, size_t size, Qorv::Graphics::IOpenGLES20* gl)
{
    // The same bytes go out under four extensions; a failed write is ignored and that loader
    // simply finds no file.
    for (const char* name : {"image.png", "image.pvr", "image.tga", "image.bin"})
        FuzzSupport::WriteScratchFile(name, data, size);
    // Each pass of loaders runs between its own CreateInstance and DeleteInstance.
    Lumora::cResourceManager::CreateInstance(nullptr);
    const std::string folder = FuzzSupport::ScratchFolder();
    unsigned glName = 0;
    Lumora::ImageData png, pvr, bin, second;
    Lumora::PngLoader("", (folder + "image.png").c_str(), &png, glName, gl);
    Lumora::PvrLoader("", (folder + "image.pvr").c_str(), &pvr, glName, gl);
    Lumora::CustomLoader("", (folder + "image.bin").c_str(), &bin);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, bytes = 0;
    if (Lumora::TgaLoader(
            "", (folder + "image.tga").c_str(), &pixels, width, height, bytes, nullptr, 1)) {
        // Touches the last byte the dimensions claim; for example 4 by 2 pixels at 3 bytes reads
        // index 23.
        volatile unsigned char last = pixels[size_t(width) * size_t(height) * size_t(bytes) - 1];
        (void)last;
        delete[] pixels;
    }
    Lumora::cResourceManager::DeleteInstance();
    FuzzSupport::WriteScratchFile("image.bin", data, size);
    Lumora::cResourceManager::CreateInstance(nullptr);
    Lumora::CustomLoader("", ("1" + folder + "image.bin").c_str(), &second); // image 1
    Lumora::cResourceManager::DeleteInstance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 1 MiB are skipped.
    if (size > 1u << 20)
        return 0;
    // The decoder takes a non-const pointer, so it gets its own copy rather than the fuzzer's
    // buffer.
    std::vector<uint8_t> copy(data, data + size);
    Decode(copy.data(), copy.size());
    // Wraps the no-op table as a GLES 3.0 interface for the loaders.
    Qorv::Graphics::OpenGLES20 gl(nullptr, Qorv::Graphics::kGLESVersion30, &NullGl());
    LoadAsFiles(data, size, &gl);
    return 0;
}
