#pragma once
// The built-in components that emulate the fixed-function pipeline:
// transform, lighting, texture coordinates, texturing, alpha test and fog.

#include "engine/txrender/TXShaderComponent.h"

namespace tarnex {

class TXGLES20ShaderCode {
public:
    // In creation order; also the order of the renderer's component table.
    enum Component : int {
        kVertMVP = 0,
        kVertNoLights,
        kVertLights2,
        kVertLightsAll,
        kVertTexOneCoords,
        kVertTexAllCoords,
        kFragTexNone,
        kFragTexOne,
        kFragTexAll,
        kFragAlphaTest,
        kFog,
        kComponentCount
    };

    // A new component (count 0) with its GLSL and uniforms.
    static TXShaderComponent* createComponent(Component which);
    static const char* componentName(Component which);

    // The built-in programs, as lists of components ending with -1.
    static constexpr int kProgramCount = 8;
    static const int s_programComponents[kProgramCount][7];
};

} // namespace tarnex
