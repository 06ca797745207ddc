#pragma once
// The uniforms through which the render state reaches the programs, in the
// order of TXGLES20Renderer::s_aFFPUniformNames. A program that declares a
// uniform of one of these names receives its value.

namespace tarnex {

enum FFPUniform : int {
    kUniformModel = 0,
    kUniformView,
    kUniformInvView,
    kUniformProjection,
    kUniformModelView,
    kUniformInvModelView,
    kUniformModelViewProjection,
    kUniformEnableLighting,
    kUniformEnableLightingFloat,
    kUniformAmbientLightColor,
    kUniformEnableLight0, // to 3
    kUniformEnableLightFloat0 = kUniformEnableLight0 + 4,
    kUniformLightDiffuse0 = kUniformEnableLightFloat0 + 4,
    kUniformLightSpecular0 = kUniformLightDiffuse0 + 4,
    kUniformLightPosition0 = kUniformLightSpecular0 + 4,
    kUniformMaterialBase = kUniformLightPosition0 + 4,
    kUniformMaterialSpecular,
    kUniformMaterialEmission,
    kUniformMaterialShininess,
    kUniformEnableTex0, // to 3
    kUniformEnableTexFloat0 = kUniformEnableTex0 + 4,
    kUniformTextureMat0 = kUniformEnableTexFloat0 + 4,
    kUniformTexture0 = kUniformTextureMat0 + 4,
    kUniformAlphaTestEnabled = kUniformTexture0 + 4,
    kUniformAlphaTestValue,
    kUniformFogEnable,
    kUniformFogEnableFloat,
    kUniformFogStart,
    kUniformFogEnd,
    kUniformFogColor,
    kUniformFogMode,
    kUniformFogDensity,
    kFFPUniformCount
};
static_assert(kFFPUniformCount == 59);

} // namespace tarnex
