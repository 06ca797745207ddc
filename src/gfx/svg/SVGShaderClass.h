#pragma once
// The two GL programs of the document renderer, made on first use and kept
// until the process ends: a solid-colour quad and an image quad whose alpha
// comes from the image or from a separate alpha texture's red channel.

#include "gfx/svg/VectorMath.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace Qorv::SVG {

using tq::math::vpu::Matrix44;
using tq::math::vpu::Vector2;
using tq::math::vpu::Vector4;

class SVGShaderClass {
public:
    explicit SVGShaderClass(Graphics::IOpenGLES20* gl)
        : m_gl(gl)
    {
    }
    // Compiles both stages and links the program.
    virtual void init();
    virtual const char* fragmentShaderSource() = 0;
    virtual const char* vertexShaderSource() = 0;

    unsigned Generation() const { return m_generation; }
    void SetGl(Graphics::IOpenGLES20* gl) { m_gl = gl; }

protected:
    ~SVGShaderClass() = default; // instances live until the process ends

    Graphics::IOpenGLES20* m_gl;
    unsigned m_program = 0;
    unsigned m_generation = 0; // of the context the program was made in
};

class SVGSolidShaderClass : public SVGShaderClass {
public:
    // The single instance, made from `allocator` on the first call; null when
    // that allocation fails. Later calls ignore their arguments.
    static SVGSolidShaderClass* GetInstance(
        Graphics::IOpenGLES20* gl, Allocator::ICoreAllocator* allocator);

    using SVGShaderClass::SVGShaderClass;
    void init() override;
    const char* fragmentShaderSource() override;
    const char* vertexShaderSource() override;

    // A quad at `position` of `size` in document units, transformed by
    // `transform`, snapped to whole pixels of the texture; colour on 0 to 255.
    // A colour whose alpha is below 0.01 draws nothing.
    void Render(const Matrix44& transform, const Vector2& position, const Vector2& size,
        const Vector4& colour, const Vector2& documentSize, const Vector2& textureSize);

private:
    int m_colour = 0;
    int m_mvpMatrix = 0;
    int m_attrPos = 0;
    static SVGSolidShaderClass* m_instance;
};

class SVGImageShaderClass : public SVGShaderClass {
public:
    static SVGImageShaderClass* GetInstance(
        Graphics::IOpenGLES20* gl, Allocator::ICoreAllocator* allocator);

    using SVGShaderClass::SVGShaderClass;
    void init() override;
    const char* fragmentShaderSource() override;
    const char* vertexShaderSource() override;

    // The image of `texture` on a quad of `size` from the origin, transformed;
    // its alpha from `alphaTexture`'s red channel, or its own when that is 0.
    void Render(const Matrix44& transform, unsigned texture, unsigned alphaTexture,
        const Vector2& size, const Vector2& documentSize);

private:
    int m_mvpMatrix = 0;
    int m_attrPos = 0;
    int m_attrTex = 0;
    int m_image = 0;
    int m_alpha = 0;
    int m_alphaIsInImage = 0;
    static SVGImageShaderClass* m_instance;
};

// Document units to clip space: x 0..Dx to -1..1, y 0..Dy to 1..-1.
Matrix44 DocumentProjection(const Vector2& documentSize);

} // namespace Qorv::SVG
