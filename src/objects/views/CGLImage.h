#pragma once
// An image as an engine texture, painted scaled, tinted and with an opacity
// through the engine's 2-D drawing. The texture is made from a file at
// construction (retried at each paint while the file could not be read) or
// from pixels given by the caller; its size is rounded up to powers of two
// with the image in the last rows. Main thread, with the GL context current.

#include "objects/runtime/CGGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnex {
class TXTexture;
}
class UImageIO;

struct CPoint {
    int x;
    int y;
};

struct CRectangle {
    int x;
    int y;
    int width;
    int height;
};

class CGLImage {
public:
    // Filter modes (bits 4 to 7 of the flags).
    static constexpr int kFilterNearest = 1;
    static constexpr int kFilterDefault = 2;

    // Loads the file and makes the texture at once.
    CGLImage(
        const char* path, bool flag9, bool keepPixels, unsigned pixelFormat, unsigned reserved);
    // Makes the texture from the pixels (rows bottom first) when given.
    CGLImage(const unsigned char* pixels, int width, int height, int components, bool flag9,
        bool keepPixels, unsigned pixelFormat, unsigned reserved);
    virtual ~CGLImage();
    CGLImage(const CGLImage&) = delete;
    CGLImage& operator=(const CGLImage&) = delete;

    // Width and height in pixels (0 x 0 without an image).
    virtual CGSize getImageSize() const;
    virtual int getImageComponents() const { return m_uFlags & 0xF; }
    virtual CGSize getDrawableSize() const { return getImageSize(); }
    // The GL texture name, 0 without a texture.
    virtual unsigned handle() const;
    // Components 2 (luminance-alpha), 3 (RGB) or 4 (RGBA); other counts
    // make no texture.
    virtual void createGLTexture(
        const unsigned char* pixels, int components, unsigned pixelFormat, unsigned reserved);

    // The pixels in a zero-filled buffer of the power-of-two size: the
    // image's last row on the buffer's last row, each row in the first columns.
    static std::vector<unsigned char> PaddedPixels(
        const unsigned char* pixels, int width, int height, int components);

    // Loads the file and makes the texture when there is none yet.
    void ensureImage();
    CGSize getSize() { return getImageSize(); }
    // At p with the image's size, opacity 1 and the current colour.
    void paint(void* graphics, CPoint p);
    // Over r; a negative red, green or blue keeps the current component.
    void paint(void* graphics, CRectangle r, float alpha, float red, float green, float blue);
    // The source rectangle (image pixels; null: the sub-rectangle) over dest.
    void paintSubImage(void* graphics, CRectangle dest, const CRectangle* source, float alpha,
        float red, float green, float blue);
    // Paints a white pixel stretched over r with the opacity and colour.
    static void FillRectangle(CRectangle r, float alpha, float red, float green, float blue);
    // Deletes the white pixel.
    static void shutdown();

    void setFilterMode(int mode);
    int filterMode() const { return (m_uFlags >> 4) & 0xF; }
    bool hasTexture() const { return (m_uFlags & kTextureCreated) != 0; }
    // Power-of-two texture size.
    int textureWidth() const { return m_iTextureWidth; }
    int textureHeight() const { return m_iTextureHeight; }
    tarnex::TXTexture* texture() const { return m_pTexture; }

    // The painted part: (left, top) to (width + right, height + bottom).
    int subLeft = 0;
    int subTop = 0;
    int subRight = 0;
    int subBottom = 0;

private:
    static constexpr uint16_t kTextureCreated = 1 << 8;
    static constexpr uint16_t kFirstConstruction = 1 << 9;
    static constexpr uint16_t kKeepPixels = 1 << 10;

    CGLImage(bool flag9, bool keepPixels, unsigned pixelFormat, unsigned reserved);

    tarnex::TXTexture* m_pTexture = nullptr;
    unsigned m_uPixelFormat = 0;
    unsigned m_uReserved = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    uint16_t m_uFlags = 0;
    std::string m_Path;
    UImageIO* m_pLoader = nullptr;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;

    static CGLImage* _cEmptyImage;
};

// A text-drawing entry of this layer; text is drawn by the label classes.
class CFont {
public:
    static void RenderText(const char*, int, int, int, int) { }
};
