// Lighting at the vertices, as a fixed-function pipeline does it: ambient,
// four lights of the renderer's slots (eye space; w 0 for directional) with
// Blinn highlights, and the material's emission.
uniform lowp float u_enableLightingFloat;
uniform lowp vec4 u_ambientLightColor;
uniform lowp vec4 u_lightDiffuse[4];
uniform lowp vec4 u_lightSpecular[4];
uniform highp vec4 u_lightPosition[4];
uniform lowp float u_enableLightFloat[4];
uniform lowp vec4 u_materialSpecular;
uniform lowp vec4 u_materialEmission;
uniform highp float u_materialShininess;
lowp vec3 vertexLight(int i, lowp vec3 color, highp vec3 n)
{
    highp vec3 toLight = normalize(u_lightPosition[i].xyz - v_eyePosition * u_lightPosition[i].w);
    highp float nDotL = max(dot(n, toLight), 0.0);
    highp float nDotH = max(dot(n, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0);
    highp float power = nDotL > 0.0 && nDotH > 0.0 ? pow(nDotH, max(u_materialShininess, 1.0)) : 0.0;
    lowp vec3 light = nDotL * u_lightDiffuse[i].rgb * color + power * u_lightSpecular[i].rgb
        * u_materialSpecular.rgb;
    return light * u_enableLightFloat[i];
}
