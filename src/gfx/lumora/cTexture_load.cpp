// Picking the loader of a texture file by its extension, and the upload of
// the loaders that only read (TGA and ".BIN").

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/ImageLoaders.h"
#include "gfx/lumora/cTexture.h"

#include <cctype>
#include <new>
#include <strings.h>

namespace Lumora {
namespace {

enum class Loader { kPng, kPvr, kCustom, kTga };

std::string UpperExtension(const std::string& name)
{
    // The extension runs from the last '.' to the end, dot included, and is empty without a dot;
    // "ui/icon.pvr" gives ".PVR", while "dir.v2/file" gives ".V2/FILE".
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (char& c : extension)
        c = char(std::toupper(uint8_t(c)));
    return extension;
}

Loader PickLoader(const std::string& name)
{
    const std::string extension = UpperExtension(name);
    if (strcasecmp(extension.c_str(), ".PNG") == 0)
        return Loader::kPng;
    if (strcasecmp(extension.c_str(), ".PVR") == 0)
        return Loader::kPvr;
    // These are substring matches, so ".ETC1" or ".RGBA" also pick the PVR loader.
    for (const char* compressed : {".PTC", ".ATI", ".DXT", ".RGB", ".ETC"}) {
        if (extension.find(compressed) != std::string::npos)
            return Loader::kPvr;
    }
    // Every other extension goes to TGA, including an empty one; the exact compare works because
    // the extension is already upper-cased.
    return extension == ".BIN" ? Loader::kCustom : Loader::kTga;
}

struct UploadFormat {
    GLenum format;
    GLenum type;
};

// Pixel-format indices 1 to 6; the compressed indices 7 to 14 and unknown
// ones have no uncompressed upload (format 0).
UploadFormat FormatOfIndex(uint32_t index)
{
    // The table is indexed by pixelFormat - 1, so it must stay in the order of the indices 1 to 6.
    static const UploadFormat kFormats[] = {
        {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
        {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_RGB, GL_UNSIGNED_BYTE},
    };
    // Index 0 also falls through to format 0.
    if (index >= 1 && index <= 6)
        return kFormats[index - 1];
    return {0, GL_UNSIGNED_BYTE};
}

} // namespace

void cTexture::Upload(unsigned& glName, unsigned flags)
{
    const UploadFormat upload = FormatOfIndex(m_image->pixelFormat);
    // A GL name is generated and its filters are set even when no image is uploaded.
    m_gl->glGenTextures(1, &glName);
    m_gl->glBindTexture(GL_TEXTURE_2D, glName);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        (flags & kFlagMipmapFilter) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A format without an uncompressed upload leaves the texture without an image.
    if (upload.format != 0) {
        // Rows of the pixel buffer are packed; GL's default 4-byte row
        // alignment would read past the end of 3-byte rows.
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(upload.format), GLsizei(m_image->width),
            GLsizei(m_image->height), 0, upload.format, upload.type, m_image->pixels);
        // Resets the alignment to GL's default of 4 for uploads made elsewhere.
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
}

bool cTexture::LoadUncompressed(
    unsigned& glName, const char* folder, const std::string& name, unsigned flags, bool tga)
{
    if (tga) {
        int width = 0;
        int height = 0;
        int bytesPerPixel = 0;
        if (!TgaLoader(
                folder, name.c_str(), &m_image->pixels, width, height, bytesPerPixel, nullptr, 1))
            return false;
        m_image->width = uint32_t(width);
        m_image->height = uint32_t(height);
        m_image->bitsPerTexel = uint32_t(bytesPerPixel) * 8;
        // A 4-byte TGA maps to index 5 (RGBA bytes) and any other size to index 6 (RGB bytes); for
        // example, 3 bytes per pixel gives 24 bits and GL_RGB/GL_UNSIGNED_BYTE.
        m_image->pixelFormat = bytesPerPixel == 4 ? 5 : 6;
    } else if (!CustomLoader(folder, name.c_str(), m_image)) {
        return false;
    }
    // Without a GL interface the pixels stay in memory, glName is left untouched, and the load
    // still counts as a success.
    if (m_gl) {
        Upload(glName, flags);
        // Pixels are freed after the upload unless kFlagKeepPixels asks to keep them.
        if (!(flags & kFlagKeepPixels))
            m_image->FreePixels();
    }
    return true;
}

bool cTexture::LoadInternal(
    unsigned& glName, const char* folder, const std::string& name, unsigned flags)
{
    // The image is allocated with nothrow, so an allocation failure shows up as a null m_image and
    // the load fails.
    ReplaceImage(new (std::nothrow) ImageData());
    if (m_image == nullptr)
        return false;
    bool loaded = false;
    switch (PickLoader(name)) {
    case Loader::kPng:
        // PNG and PVR decode straight into GL, so without m_gl the loader is never called and the
        // load fails.
        loaded = m_gl && PngLoader(folder, name.c_str(), m_image, glName, m_gl);
        break;
    case Loader::kPvr:
        loaded = m_gl && PvrLoader(folder, name.c_str(), m_image, glName, m_gl);
        break;
    case Loader::kCustom:
        loaded = LoadUncompressed(glName, folder, name, flags, false);
        break;
    case Loader::kTga:
        loaded = LoadUncompressed(glName, folder, name, flags, true);
        break;
    }
    // A failed load drops the image, so no half-filled ImageData stays behind.
    if (!loaded)
        ReplaceImage(nullptr);
    return loaded;
}

} // namespace Lumora
