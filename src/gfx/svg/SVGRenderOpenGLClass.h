#pragma once
// Draws a document into a texture whose sides are powers of two, through a
// framebuffer object: rects (fill and outline) and lines as solid quads,
// images as textured quads; texts are left to a subclass. The whole document
// is stretched over the whole texture. The GL state it changes (framebuffer,
// viewport, blending, scissor, clear colour, program, active unit) is put back
// as it found it when the document is done.
//
// A subclass loads images (LoadImageIntoTexture: a GL texture and, through
// `alphaTexture`, 0 or a texture whose red channel is the alpha) and takes
// them back (FinishedWithTexture). The render texture of the last document
// belongs to the owner; a further document on the same renderer deletes it.

#include "gfx/svg/SVGRenderCommandsClass.h"

#include <map>
#include <string>
#include <utility>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Qorv::SVG {

class SVGRenderOpenGLClass : public SVGRenderCommandsClass {
public:
    SVGRenderOpenGLClass(Allocator::ICoreAllocator* allocator, Graphics::IOpenGLES20* gl);

    void OnBeginDocument(const Vector2& size) override;
    void OnRenderRect(COM::AutoRefCount<SVGConstClass>& node) override;
    void OnRenderImage(COM::AutoRefCount<SVGConstClass>& node) override;
    void OnRenderLine(COM::AutoRefCount<SVGConstClass>& node) override;
    void OnEndDocument() override;

    virtual unsigned LoadImageIntoTexture(const std::string& reference, unsigned* alphaTexture) = 0;
    virtual void FinishedWithTexture(unsigned texture) = 0;

    // The outline of a rect: four bars of `width` centred on its edges.
    void DrawBoundingBox(
        COM::AutoRefCount<SVGConstClass>& node, const Vector4& colour, float width) const;
    // Hands every cached image texture back through FinishedWithTexture.
    void FreeCachedTextures();

    // Texture size to use instead of the document's (less than 1: none).
    void SetRequestedSize(int width, int height);
    int DocumentWidth() const { return m_documentWidth; }
    int DocumentHeight() const { return m_documentHeight; }
    int TextureWidth() const { return m_textureWidth; }
    int TextureHeight() const { return m_textureHeight; }
    unsigned RenderTexture() const { return m_renderTexture; }
    unsigned Framebuffer() const { return m_framebuffer; }

    // The next power of two not below `value` (0 stays 0).
    static int RoundUpToPowerOfTwo(int value);

protected:
    Graphics::IOpenGLES20* m_gl;

private:
    Vector2 DocumentSize() const { return {float(m_documentWidth), float(m_documentHeight)}; }
    Vector2 TextureSize() const { return {float(m_textureWidth), float(m_textureHeight)}; }
    void SaveState();
    void RestoreState();

    int m_documentWidth = 0;
    int m_documentHeight = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    unsigned m_framebuffer = 0;
    unsigned m_renderTexture = 0;
    int m_requestedWidth = -1;
    int m_requestedHeight = -1;
    std::map<std::string, std::pair<unsigned, unsigned>> m_imageCache;
    struct Saved {
        int framebuffer = 0;
        int viewport[4] = {};
        bool blend = false;
        int blendSource = 0;
        int blendDestination = 0;
        bool scissor = false;
        float clearColour[4] = {};
        int program = 0;
        int activeUnit = 0;
        bool valid = false;
    } m_saved;
};

} // namespace Qorv::SVG
