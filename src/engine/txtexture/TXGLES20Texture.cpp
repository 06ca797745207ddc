/*
 * Implements a texture on OpenGL ES 2.0. init records the format, size, usage and requested
 * sampler state, and creates a GL name when none is given. Uploads bind the texture through the
 * renderer on unit 0 and then call glTexImage2D or its compressed or copy variants. Each update
 * method sends one sampler parameter from m_requested to GL and returns the value it applied.
 * Engine enum values index the static GL tables, clamped to each table's range, and every GL call
 * is skipped when construction found no GL interface.
 */
#include "engine/txtexture/TXGLES20Texture.h"

#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txrender/TXRenderer.h"
#include "gfx/gles/IOpenGLES20.h"

#include <algorithm>

namespace tarnex {

// Indexed directly by the format value after clamping to 0 to 5.
const unsigned TXGLES20Texture::s_aGLFormats[6]
    = {GL_RGB, GL_RGBA, GL_BGRA_EXT, GL_ALPHA, GL_LUMINANCE, GL_LUMINANCE_ALPHA};
const unsigned TXGLES20Texture::s_aGLDataTypes[4] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT_4_4_4_4,
    GL_UNSIGNED_SHORT_5_5_5_1, GL_UNSIGNED_SHORT_5_6_5};
// Entry 0 is 2D and entries 1 to 6 are cube faces; imageTarget indexes this table by the image
// type.
const unsigned TXGLES20Texture::s_aTextureImageTypes[7] = {GL_TEXTURE_2D,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
    GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_TEXTURE_CUBE_MAP_POSITIVE_Z};
const unsigned TXGLES20Texture::s_aTextureUsageTypes[2] = {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP};

namespace {
const GLint kMagFilters[2] = {GL_NEAREST, GL_LINEAR};
const GLint kMinFilters[2] = {GL_NEAREST, GL_LINEAR};
// Indexed min * 2 + mipmap.
const GLint kMinMipmapFilters[4] = {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
const GLint kWraps[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};

// Example: 256 at level 3 gives 32; at level 9 the shift gives 0, which is clamped to 1.
int levelSize(int size, int level)
{
    return std::max(size >> level, 1);
}
unsigned imageTarget(int image)
{
    // An image value outside 0 to 6 falls back to 2D.
    return image >= 0 && image < 7 ? TXGLES20Texture::s_aTextureImageTypes[image] : GL_TEXTURE_2D;
}
template <typename T> int index(T value, int count)
{
    // Clamps into the table: value 7 with count 3 gives 2, and a negative value gives 0.
    return std::clamp(static_cast<int>(value), 0, count - 1);
}
} // namespace

TXGLES20Texture::TXGLES20Texture()
    : m_pGL(lookupOpenGLES20())
{
}

TXGLES20Texture::~TXGLES20Texture()
{
    // A name of 0 means no GL texture exists.
    if (m_uGLName != 0 && m_pGL != nullptr)
        m_pGL->glDeleteTextures(1, &m_uGLName);
}

unsigned TXGLES20Texture::usageTarget() const
{
    // Every usage except cube map binds as 2D.
    return s_aTextureUsageTypes[m_eUsage == TXRendererDefs::kUsageCubeMap ? 1 : 0];
}

unsigned TXGLES20Texture::glFormat() const
{
    return s_aGLFormats[index(m_eFormat, 6)];
}

unsigned TXGLES20Texture::glDataType() const
{
    return s_aGLDataTypes[index(m_eDataType, 4)];
}

void TXGLES20Texture::init(const InitParam& p)
{
    m_eFormat = p.format;
    m_eUsage = p.usage;
    m_eDataType = p.dataType;
    m_uWidth = p.width;
    m_uHeight = p.height;
    m_uMipmapCount = p.mipmapCount;
    m_requested = p.state;
    // Every dirty bit is set, so each piece of state counts as changed.
    m_uDirty = 0xFFFFFFFFu;
    // A zero dimension gives an inverse of 0 rather than infinity.
    m_fWidthInv = p.width != 0 ? 1.0f / p.width : 0.0f;
    m_fHeightInv = p.height != 0 ? 1.0f / p.height : 0.0f;
    m_uGLName = p.glName;
    m_bSamplerSent = false;
    // A name passed in is adopted, and the destructor deletes it like a generated one.
    if (m_uGLName == 0 && m_pGL != nullptr)
        m_pGL->glGenTextures(1, &m_uGLName);
}

bool TXGLES20Texture::prepareUpload()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (m_pGL == nullptr || renderer == nullptr)
        return false;
    // Binding on unit 0 and flushing makes the following GL calls act on this texture.
    renderer->activateTexture(0);
    renderer->bindTexture(0, this);
    renderer->flushState(TXRendererDefs::kApplyActiveTexture);
    return true;
}

void TXGLES20Texture::allocateEmpty(bool withMipmaps, const void* pixels)
{
    m_uMipmapCount = 0;
    // Counts the levels below the base. Example: 256 x 64 stops at k = 8, when the width shifts
    // down to 1, so levels 0 to 8 are allocated.
    if (withMipmaps && (m_uWidth > 1 || m_uHeight > 1)) {
        uint16_t k = 1;
        while ((m_uWidth >> k) > 1 || (m_uHeight >> k) > 1)
            ++k;
        m_uMipmapCount = k;
    }
    // The mipmap change is marked even when the upload cannot happen.
    m_uDirty |= kDirtyMipmapsChanged;
    if (!prepareUpload())
        return;
    // Tight row packing during the upload; afterwards the GL default of 4 is restored.
    m_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every level uses the 2D target and the same pixels pointer; with null pixels GL allocates
    // each level without contents.
    for (int level = 0; level <= m_uMipmapCount; ++level)
        m_pGL->glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(glFormat()),
            levelSize(m_uWidth, level), levelSize(m_uHeight, level), 0, glFormat(), glDataType(),
            pixels);
    m_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void TXGLES20Texture::load(TextureImageType image, void* pixels, int level, bool generateMipmaps)
{
    // Levels outside 0 to 15 and empty textures are rejected before anything is bound.
    if (m_uWidth == 0 || m_uHeight == 0 || level < 0 || level > 15 || !prepareUpload())
        return;
    const unsigned target = imageTarget(image);
    // Rows are tightly packed (an RGB level 1 or 2 pixels wide has no padding).
    m_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_pGL->glTexImage2D(target, level, static_cast<GLint>(glFormat()), levelSize(m_uWidth, level),
        levelSize(m_uHeight, level), 0, glFormat(), glDataType(), pixels);
    m_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!generateMipmaps)
        return;
    // Mipmaps are made for the whole texture object, whatever face was given.
    m_pGL->glGenerateMipmap(usageTarget());
    // A texture that had no mipmaps is now counted as having them, and the min filter is sent
    // again so that the mipmap filter takes effect.
    if (m_uMipmapCount == 0) {
        m_uMipmapCount = 1;
        updateMinFilter();
        updateMipmapFilter();
        commitState();
    }
}

void TXGLES20Texture::loadCompressed(
    TextureImageType image, int internalFormat, int dataSize, void* data, int level)
{
    // Only 2D images are accepted; the data size is passed to GL unchanged.
    if (image != kImage2D || m_uWidth == 0 || m_uHeight == 0 || !prepareUpload())
        return;
    m_pGL->glCompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(internalFormat),
        levelSize(m_uWidth, level), levelSize(m_uHeight, level), 0, dataSize, data);
}

void TXGLES20Texture::copyFromRenderer(const TXRect& rect, int level, TextureImageType image)
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (m_pGL == nullptr || renderer == nullptr)
        return;
    renderer->enableTexture(0);
    renderer->bindTexture(0, this);
    renderer->flushState(TXRendererDefs::kApplyActiveTexture);
    // Copies the given rectangle of the current framebuffer into the chosen level, replacing its
    // storage.
    m_pGL->glCopyTexImage2D(
        imageTarget(image), level, glFormat(), rect.x, rect.y, rect.width, rect.height, 0);
}

void TXGLES20Texture::copyFromRenderer(
    const TXRect& rect, const TXPoint& at, int level, TextureImageType image)
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    if (m_pGL == nullptr || renderer == nullptr)
        return;
    renderer->enableTexture(0);
    renderer->bindTexture(0, this);
    renderer->flushState(TXRendererDefs::kApplyActiveTexture);
    // Copies into the existing level at offset `at`, without reallocating it.
    m_pGL->glCopyTexSubImage2D(
        imageTarget(image), level, at.x, at.y, rect.x, rect.y, rect.width, rect.height);
}

bool TXGLES20Texture::isUsageSupported(TXRendererDefs::TextureUsageType usage)
{
    return usage == TXRendererDefs::kUsage2D || usage == TXRendererDefs::kUsageCubeMap;
}

void TXGLES20Texture::localBind()
{
    if (m_pGL != nullptr)
        m_pGL->glBindTexture(usageTarget(), m_uGLName);
}

TXTexture::TextureMagFilter TXGLES20Texture::updateMagFilter()
{
    if (m_pGL != nullptr)
        m_pGL->glTexParameteri(
            usageTarget(), GL_TEXTURE_MAG_FILTER, kMagFilters[index(m_requested.magFilter, 2)]);
    return m_requested.magFilter;
}

void TXGLES20Texture::setMinification()
{
    if (m_pGL == nullptr)
        return;
    const int min = index(m_requested.minFilter, 2);
    // With mipmaps the table is indexed as min * 2 + mipmap: linear min (1) and nearest mipmap (0)
    // give index 2, GL_LINEAR_MIPMAP_NEAREST.
    const GLint filter = m_uMipmapCount != 0
        ? kMinMipmapFilters[min * 2 + index(m_requested.mipmapFilter, 2)]
        : kMinFilters[min];
    m_pGL->glTexParameteri(usageTarget(), GL_TEXTURE_MIN_FILTER, filter);
}

TXTexture::TextureMinFilter TXGLES20Texture::updateMinFilter()
{
    // The min and mipmap filters share one GL parameter, so both update methods resend the
    // combined value.
    setMinification();
    return m_requested.minFilter;
}

TXTexture::TextureMipmapFilter TXGLES20Texture::updateMipmapFilter()
{
    setMinification();
    return m_requested.mipmapFilter;
}

TXTexture::TextureWrapping TXGLES20Texture::updateWrapS()
{
    if (m_pGL != nullptr)
        m_pGL->glTexParameteri(
            usageTarget(), GL_TEXTURE_WRAP_S, kWraps[index(m_requested.wrapS, 3)]);
    return m_requested.wrapS;
}

TXTexture::TextureWrapping TXGLES20Texture::updateWrapT()
{
    if (m_pGL != nullptr)
        m_pGL->glTexParameteri(
            usageTarget(), GL_TEXTURE_WRAP_T, kWraps[index(m_requested.wrapT, 3)]);
    return m_requested.wrapT;
}

float TXGLES20Texture::updateMaxAnisotropy()
{
    TXRenderer* renderer = TXRenderer::s_pInstance;
    // Without a renderer or anisotropic support, nothing is sent and 1 is returned.
    if (renderer == nullptr || !renderer->hasAnisotropicFiltering())
        return 1.0f;
    // The request is capped at the renderer's maximum: a request of 16 with a maximum of 8 applies
    // 8.
    const float value = std::min(m_requested.maxAnisotropy, renderer->getMaxAnisotropy());
    if (m_pGL != nullptr)
        m_pGL->glTexParameterf(usageTarget(), GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
    return value;
}

} // namespace tarnex
