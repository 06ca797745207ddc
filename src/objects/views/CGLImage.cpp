/*
 * Builds an engine texture from decoded file pixels or from caller pixels, and draws it through
 * the engine's 2-D graphics. ensureImage runs before size queries and paints. While no texture
 * exists, it loads through UImageIO, records the size and component count, and passes them to
 * createGLTexture, which pads to powers of two and uploads. The 16-bit flags pack the component
 * count in bits 0 to 3, the filter mode in bits 4 to 7, and state bits above those. A shared
 * one-pixel white image serves FillRectangle until shutdown deletes it.
 */
#include "objects/views/CGLImage.h"

#include "engine/tx2d/TXGraphics.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txtexture/TXTexture.h"
#include "objects/runtime/dObject.h"
#include "objects/views/UImageIO.h"

#include <cmath>
#include <cstring>
#include <vector>

CGLImage* CGLImage::_cEmptyImage = nullptr;

namespace {

constexpr unsigned kGlRgb = 0x1907;
constexpr unsigned kGlRgba = 0x1908;
constexpr unsigned kGlLuminanceAlpha = 0x190A;
constexpr unsigned kGlBgr = 0x80E0;
constexpr unsigned kGlBgra = 0x80E1;
constexpr int kMaxTextureSide = 65535;

// Smallest power of two not below n: 1 for 0 or 1, 8 for 5, and 8 for 8.
int NextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n) {
        power <<= 1;
    }
    return power;
}

} // namespace

// Starts with the default filter in bits 4 to 7 and no components. The public constructors make
// the texture.
CGLImage::CGLImage(bool flag9, bool keepPixels, unsigned pixelFormat, unsigned reserved)
    : m_uPixelFormat(pixelFormat)
    , m_uReserved(reserved)
    , m_uFlags(static_cast<uint16_t>((kFilterDefault << 4) | (flag9 ? kFirstConstruction : 0)
          | (keepPixels ? kKeepPixels : 0)))
{
}

CGLImage::CGLImage(
    const char* path, bool flag9, bool keepPixels, unsigned pixelFormat, unsigned reserved)
    : CGLImage(flag9, keepPixels, pixelFormat, reserved)
{
    // A null path becomes empty, which ensureImage treats as no file to load.
    m_Path = path == nullptr ? "" : path;
    ensureImage();
}

CGLImage::CGLImage(const unsigned char* pixels, int width, int height, int components, bool flag9,
    bool keepPixels, unsigned pixelFormat, unsigned reserved)
    : CGLImage(flag9, keepPixels, pixelFormat, reserved)
{
    if (pixels != nullptr) {
        m_iWidth = width;
        m_iHeight = height;
        // Replaces only bits 0 to 3 with the component count, keeping the filter and state bits.
        m_uFlags = static_cast<uint16_t>((m_uFlags & ~0xF) | (components & 0xF));
        createGLTexture(pixels, components, pixelFormat, reserved);
    }
}

CGLImage::~CGLImage()
{
    // Drops the reference taken by addRef in createGLTexture.
    if (m_pTexture != nullptr) {
        m_pTexture->release();
    }
    delete m_pLoader;
}

CGSize CGLImage::getImageSize() const
{
    // Loads even from a const query, so the size is known before the first paint.
    const_cast<CGLImage*>(this)->ensureImage();
    return {static_cast<float>(m_iWidth), static_cast<float>(m_iHeight)};
}

unsigned CGLImage::handle() const
{
    return m_pTexture == nullptr ? 0 : m_pTexture->getTextureId();
}

void CGLImage::setFilterMode(int mode)
{
    // Only bits 4 to 7 change, with mode cut to 4 bits. An existing texture keeps its filter,
    // except that paintSubImage reapplies nearest filtering at each draw.
    m_uFlags = static_cast<uint16_t>((m_uFlags & ~0xF0) | ((mode & 0xF) << 4));
}

void CGLImage::ensureImage()
{
    if (hasTexture()) {
        return;
    }
    // A loader is created only when none is kept. A file that yields no pixels leaves it null, so
    // the next call tries again.
    if (!m_Path.empty() && m_pLoader == nullptr) {
        m_pLoader = new UImageIO(m_Path.c_str());
        if (m_pLoader->getPixels() == nullptr) {
            delete m_pLoader;
            m_pLoader = nullptr;
        }
    }
    if (m_pLoader != nullptr) {
        m_iWidth = m_pLoader->getSize()[0];
        m_iHeight = m_pLoader->getSize()[1];
        const int components = m_pLoader->getImageComponents();
        m_uFlags = static_cast<uint16_t>((m_uFlags & ~0xF) | (components & 0xF));
        createGLTexture(m_pLoader->getPixels(), components, m_uPixelFormat, m_uReserved);
    }
    // Without kKeepPixels the loader and its pixels are freed after the upload. With it, the
    // loader stays.
    if ((m_uFlags & kKeepPixels) == 0) {
        delete m_pLoader;
        m_pLoader = nullptr;
    }
}

void CGLImage::createGLTexture(
    const unsigned char* pixels, int components, unsigned pixelFormat, unsigned reserved)
{
    // The requested format is recorded first, then overwritten by the branch for the component
    // count.
    m_uPixelFormat = pixelFormat;
    m_uReserved = reserved;
    tarnex::TXTexture::TextureFormat format;
    if (components == 2) {
        format = tarnex::TXTexture::kFormatLuminanceAlpha;
        m_uPixelFormat = kGlLuminanceAlpha;
    } else if (components == 3) {
        format = tarnex::TXTexture::kFormatRGB;
        // BGR order is kept only when asked for, otherwise RGB. The engine format is RGB either
        // way.
        m_uPixelFormat = pixelFormat == kGlBgr ? kGlBgr : kGlRgb;
    } else if (components == 4) {
        format = pixelFormat == kGlBgra ? tarnex::TXTexture::kFormatBGRA
                                        : tarnex::TXTexture::kFormatRGBA;
        m_uPixelFormat = pixelFormat == kGlBgra ? kGlBgra : kGlRgba;
    } else {
        // Asserts and returns without a texture, so hasTexture stays false.
        dCocoa::__TheConsoleAssert(false, "unsupported number of image components");
        return;
    }
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    // No texture is made without pixels or a renderer, or when a side is zero, negative or above
    // 65535.
    if (pixels == nullptr || renderer == nullptr || m_iWidth <= 0 || m_iHeight <= 0
        || m_iWidth > kMaxTextureSide || m_iHeight > kMaxTextureSide) {
        return;
    }
    // Example: a 100 x 60 image gets a 128 x 64 texture.
    m_iTextureWidth = NextPowerOfTwo(m_iWidth);
    m_iTextureHeight = NextPowerOfTwo(m_iHeight);
    std::vector<unsigned char> padded;
    // Padding is skipped when both sides are already powers of two. Otherwise pixels points into
    // `padded`, which lives until the upload below is done.
    if (m_iTextureWidth != m_iWidth || m_iTextureHeight != m_iHeight) {
        padded = PaddedPixels(pixels, m_iWidth, m_iHeight, components);
        pixels = padded.data();
    }
    m_pTexture = renderer->createTextureInstance();
    // This extra reference is the one the destructor releases.
    m_pTexture->addRef();
    tarnex::TXTexture::InitParam param;
    param.format = format;
    param.width = static_cast<uint16_t>(m_iTextureWidth);
    param.height = static_cast<uint16_t>(m_iTextureHeight);
    const bool nearest = filterMode() == kFilterNearest;
    param.state.magFilter
        = nearest ? tarnex::TXTexture::kMagNearest : tarnex::TXTexture::kMagLinear;
    param.state.minFilter
        = nearest ? tarnex::TXTexture::kMinNearest : tarnex::TXTexture::kMinLinear;
    // Clamping stops sampling at the edges from wrapping round to the opposite side.
    param.state.wrapS = tarnex::TXTexture::kWrapClamp;
    param.state.wrapT = tarnex::TXTexture::kWrapClamp;
    m_pTexture->init(param);
    m_pTexture->load(tarnex::TXTexture::kImage2D, const_cast<unsigned char*>(pixels), 0, false);
    // Set only on this path, so hasTexture gates all drawing.
    m_uFlags |= kTextureCreated;
}

std::vector<unsigned char> CGLImage::PaddedPixels(
    const unsigned char* pixels, int width, int height, int components)
{
    const int paddedWidth = NextPowerOfTwo(width);
    const int paddedHeight = NextPowerOfTwo(height);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    const size_t paddedRowBytes = static_cast<size_t>(paddedWidth) * components;
    std::vector<unsigned char> padded(paddedRowBytes * paddedHeight, 0);
    // Image rows go to the bottom of the buffer. For height 60 in 64, they land on rows 4 to 63,
    // and rows 0 to 3 stay zero.
    const int firstRow = paddedHeight - height;
    for (int row = 0; row < height; ++row) {
        // Each row fills the first width * components bytes, and the rest stays zero. With width
        // 100 and 4 components, 400 of 512 bytes are copied.
        std::memcpy(
            padded.data() + (firstRow + row) * paddedRowBytes, pixels + row * rowBytes, rowBytes);
    }
    return padded;
}

void CGLImage::paint(void* graphics, CPoint p)
{
    ensureImage();
    // Colour components of -1 keep the current colour.
    paintSubImage(graphics, {p.x, p.y, m_iWidth, m_iHeight}, nullptr, 1.0f, -1, -1, -1);
}

void CGLImage::paint(void* graphics, CRectangle r, float alpha, float red, float green, float blue)
{
    paintSubImage(graphics, r, nullptr, alpha, red, green, blue);
}

void CGLImage::paintSubImage(void*, CRectangle dest, const CRectangle* source, float alpha,
    float red, float green, float blue)
{
    ensureImage();
    tarnex::TXGraphics* g = tarnex::TXGraphics::getInstance();
    if (!hasTexture() || g == nullptr) {
        return;
    }
    // Opacity is pushed and set only when it differs from 1 by more than 0.001. It is popped at
    // the end under the same test.
    const bool ownAlpha = std::fabs(1.0f - alpha) > 0.001f;
    if (ownAlpha) {
        g->pushAlpha();
        tarnex::TXColor colour = g->getColor();
        colour.alpha = alpha;
        g->setColor(colour);
    }
    // The default source is the sub-rectangle. For example, subLeft 2 and subRight -2 on a
    // 20-pixel width give x 2 and width 16.
    const CRectangle from = source != nullptr
        ? *source
        : CRectangle {
            subLeft, subTop, m_iWidth + subRight - subLeft, m_iHeight + subBottom - subTop};
    // Scale maps the source size to dest: a 16-wide source drawn 32 wide gives 2. A zero-sized
    // source leaves the scale as it was.
    if (from.width != 0 && from.height != 0) {
        g->setScale(static_cast<float>(dest.width) / static_cast<float>(from.width),
            static_cast<float>(dest.height) / static_cast<float>(from.height));
    }
    // Colour is pushed separately from alpha and always popped, so the caller's colour is back
    // after the draw.
    g->pushColor();
    tarnex::TXColor colour = g->getColor();
    colour.red = red >= 0 ? red : colour.red;
    colour.green = green >= 0 ? green : colour.green;
    colour.blue = blue >= 0 ? blue : colour.blue;
    g->setColor(colour);
    if (filterMode() == kFilterNearest) {
        m_pTexture->setFiltering(tarnex::TXTexture::kMagNearest, tarnex::TXTexture::kMinNearest,
            tarnex::TXTexture::kMipNearest);
    }
    tarnex::TXRectF rect {static_cast<float>(from.x), static_cast<float>(from.y),
        static_cast<float>(from.width), static_cast<float>(from.height)};
    g->drawImage(m_pTexture, static_cast<float>(dest.x), static_cast<float>(dest.y), rect);
    g->popColor();
    // The scale is set back to 1 after the draw, not restored to an earlier value.
    g->setScale(1.0f, 1.0f);
    if (ownAlpha) {
        g->popAlpha();
    }
}

void CGLImage::FillRectangle(CRectangle r, float alpha, float red, float green, float blue)
{
    // The pixel is rebuilt when it is missing or has no texture, so a fill made before the
    // renderer existed does not leave later fills blank.
    if (_cEmptyImage == nullptr || !_cEmptyImage->hasTexture()) {
        delete _cEmptyImage; // made before the renderer existed
        const unsigned char white[4] = {255, 255, 255, 255};
        _cEmptyImage = new CGLImage(white, 1, 1, 4, true, false, 0, 0);
    }
    _cEmptyImage->paint(nullptr, r, alpha, red, green, blue);
}

void CGLImage::shutdown()
{
    delete _cEmptyImage;
    // Cleared so that a later FillRectangle makes a new pixel.
    _cEmptyImage = nullptr;
}
