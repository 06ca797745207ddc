/*
 * Holds one GL ES texture name together with its image description, and loads, creates or wraps
 * that texture. Load turns the requested name into the file to try and hands it to LoadInternal.
 * Create makes an empty texture of a listed sized format, and CreateForExternal wraps a texture
 * made elsewhere. Delete respects m_callerOwnsGLTexture, while the destructor frees only the name
 * and the description.
 */
#include "gfx/lumora/cTexture.h"

#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ImageData.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Lumora {

unsigned TextureKey(const char* name)
{
    uint32_t hash = 2166136261u;
    // The hash is case-sensitive, unlike HashPathComponent; a null name gives the starting value
    // 2166136261.
    for (const char* p = name; p && *p; ++p)
        hash = (hash * 16777619u) ^ uint8_t(*p);
    return hash;
}

cTexture::cTexture(Qorv::Graphics::IOpenGLES20* gl)
    : m_gl(gl)
{
}

cTexture::~cTexture()
{
    std::free(m_name);
    delete m_image;
}

void cTexture::SetName(const char* name)
{
    std::free(m_name);
    // strdup matches the std::free calls above and in the destructor.
    m_name = name ? strdup(name) : nullptr;
}

void cTexture::ReplaceImage(ImageData* image)
{
    delete m_image;
    m_image = image;
}

bool cTexture::Load(const char* folder, const char* name, unsigned flags, bool keepExtension)
{
    m_callerOwnsGLTexture = (flags & kFlagCallerOwnsGLTexture) != 0;
    std::string copy = name ? name : "";
    if (!keepExtension) {
        const size_t dot = copy.rfind('.');
        // "hero.png" becomes "hero.pvr", "a.b.c" becomes "a.b.pvr", and "hero" becomes "hero.pvr".
        if (dot != std::string::npos)
            copy.resize(dot);
        copy += ".pvr";
    }
    return LoadInternal(m_glName, folder, copy, flags);
}

bool cTexture::CreateForExternal(unsigned glName, unsigned width, unsigned height)
{
    auto* image = new (std::nothrow) ImageData();
    if (image == nullptr)
        return false;
    image->width = width;
    image->height = height;
    ReplaceImage(image);
    m_glName = glName;
    m_callerOwnsGLTexture = true;
    return true;
}

void cTexture::Delete()
{
    if (m_gl && !m_callerOwnsGLTexture) {
        if (m_glName != 0)
            m_gl->glDeleteTextures(1, &m_glName);
        if (m_glAlphaName != 0)
            m_gl->glDeleteTextures(1, &m_glAlphaName);
    }
    if (m_image)
        m_image->FreePixels();
}

namespace {

struct SizedFormat {
    unsigned sized;
    GLenum format;
    GLenum type;
};

const SizedFormat kSizedFormats[] = {
    {0x8051, GL_RGB, GL_UNSIGNED_BYTE},
    {0x8056, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {0x8057, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {0x8058, GL_RGBA, GL_UNSIGNED_BYTE},
    {0x8D62, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
};

} // namespace

bool cTexture::Create(unsigned width, unsigned height, unsigned format, unsigned)
{
    const SizedFormat* chosen = nullptr;
    for (const SizedFormat& f : kSizedFormats) {
        if (f.sized == format)
            chosen = &f;
    }
    // An unknown format returns false before any GL call or any change to the image.
    auto* image = chosen ? new (std::nothrow) ImageData() : nullptr;
    if (image == nullptr)
        return false;
    if (m_gl) {
        m_gl->glGenTextures(1, &m_glName);
        m_gl->glBindTexture(GL_TEXTURE_2D, m_glName);
        // GL ES 2.0 requires the internal format to equal the format, so the unsized format is
        // passed; no pixels are uploaded.
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(chosen->format), GLsizei(width), GLsizei(height),
            0, chosen->format, chosen->type, nullptr);
        m_gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, float(GL_LINEAR));
        m_gl->glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, float(GL_LINEAR));
    }
    image->width = width;
    image->height = height;
    ReplaceImage(image);
    return true;
}

} // namespace Lumora
