#pragma once
// Enumerations of the engine renderer's fixed-function vocabulary.

namespace tarnex {

struct TXRendererDefs {
    enum BufferClearType : int {
        kClearColor = 0,
        kClearDepth = 1,
        kClearStencil = 2,
        kClearColorDepth = 3,
        kClearColorStencil = 4,
        kClearDepthStencil = 5,
        kClearAll = 6
    };
    enum BufferTarget : int { kVertexBuffer = 0, kIndexBuffer = 1 };
    enum UsageHint : int { kStaticDraw = 0, kDynamicDraw = 1 };
    enum DrawMode : int {
        kPoints = 0,
        kLineStrip = 1,
        kLineLoop = 2,
        kLines = 3,
        kTriangles = 4,
        kTriangleStrip = 5,
        kTriangleFan = 6
    };
    // Values 0, 1, 6 and 7 have no GL type.
    enum VertexAttribDataType : int {
        kTypeNone = 0,
        kTypeByte = 2,
        kTypeUnsignedByte = 3,
        kTypeShort = 4,
        kTypeUnsignedShort = 5,
        kTypeUnsignedInt = 7,
        kTypeFloat = 8
    };
    // Also the GL attribute locations of every program.
    enum VertexAttrib : int {
        kAttribPosition = 0,
        kAttribNormal = 1,
        kAttribTangent = 2,
        kAttribColor = 3,
        kAttribTexCoord0 = 4,
        kAttribTexCoord1 = 5,
        kAttribTexCoord2 = 6,
        kAttribTexCoord3 = 7
    };
    static constexpr int kMaxVertexAttribs = 8;
    enum MatrixMode : int { kModel = 0, kView = 1, kProjection = 2, kTexture = 3 };
    // Other values are accepted and ignored.
    enum CapType : int {
        kCapAlphaTest = 0,
        kCapBlend = 1,
        kCapDepthTest = 5,
        kCapFog = 7,
        kCapLighting = 8,
        kCapScissorTest = 19
    };
    enum CompareFunc : int {
        kNever = 0,
        kLess = 1,
        kEqual = 2,
        kLessEqual = 3,
        kGreater = 4,
        kNotEqual = 5,
        kGreaterEqual = 6,
        kAlways = 7
    };
    enum BlendFunc : int {
        kBlendZero = 0,
        kBlendOne = 1,
        kBlendSrcColor = 2,
        kBlendOneMinusSrcColor = 3,
        kBlendDstColor = 4,
        kBlendOneMinusDstColor = 5,
        kBlendSrcAlpha = 6,
        kBlendOneMinusSrcAlpha = 7,
        kBlendDstAlpha = 8,
        kBlendOneMinusDstAlpha = 9,
        kBlendSrcAlphaSaturate = 10
    };
    enum FrontFace : int { kClockwise = 0, kCounterClockwise = 1 };
    enum CullingMode : int { kCullNone = 0, kCullBack = 1, kCullFront = 2, kCullBoth = 3 };
    enum ShadeModel : int { kFlat = 0, kSmooth = 1 };
    // Other values (ambient) are accepted and ignored.
    enum LightParam : int {
        kLightAmbient = 0,
        kLightDiffuse = 1,
        kLightSpecular = 2,
        kLightPosition = 3
    };
    // Other values are accepted and ignored.
    enum MaterialParam : int { kMaterialSpecular = 2, kMaterialEmission = 3 };
    enum FogMode : int { kFogLinear = 0, kFogExp = 1, kFogExp2 = 2 };
    // Recorded per unit; the programs always multiply texture and colour.
    enum TextureEnvMode : int { kTexEnvModulate = 0 };
    enum ApplyType : int {
        kApplyAll = 0,
        kApplyBuffers = 1, // the buffer bindings (and a marked program choice)
        kApplyActiveTexture = 2, // the program, the active unit and its settings
        kApplyMatrices = 3 // sends nothing; clears the matrix marks
    };
    enum TextureUsageType : int { kUsage2D = 0, kUsageCubeMap = 1 };

    // Element sizes in bytes by VertexAttribDataType value 0 to 8.
    static constexpr int kDataTypeSizes[9] = {0, 1, 1, 1, 2, 2, 4, 4, 4};
};

} // namespace tarnex
