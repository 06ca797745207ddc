// Per-fragment light: a sky-and-ground ambient term, the four lights of
// the renderer's slots (positions in eye space, w 0 for directional) with
// Blinn highlights, and the material's emission.
uniform highp mat4 u_view;
uniform lowp float u_enableLightingFloat;
uniform lowp vec4 u_ambientLightColor;
uniform lowp vec4 u_lightDiffuse[4];
uniform lowp vec4 u_lightSpecular[4];
uniform highp vec4 u_lightPosition[4];
uniform lowp float u_enableLightFloat[4];
uniform lowp vec4 u_materialSpecular;
uniform lowp vec4 u_materialEmission;
uniform highp float u_materialShininess;
lowp vec3 highlight;
lowp vec3 lightFrom(int i, highp vec3 n, highp vec3 toEye)
{
    highp vec3 toLight = normalize(u_lightPosition[i].xyz - v_eyePosition * u_lightPosition[i].w);
    highp float nDotL = max(dot(n, toLight), 0.0);
    highp float nDotH = max(dot(n, normalize(toLight + toEye)), 0.0);
    highp float power = nDotL > 0.0 && nDotH > 0.0 ? pow(nDotH, max(u_materialShininess, 1.0)) : 0.0;
    highlight += power * u_lightSpecular[i].rgb * u_enableLightFloat[i];
    return nDotL * u_lightDiffuse[i].rgb * u_enableLightFloat[i];
}
lowp vec4 shade(lowp vec4 albedo, highp vec3 n, lowp vec3 gloss)
{
    highp vec3 up = normalize((u_view * vec4(0.0, 1.0, 0.0, 0.0)).xyz);
    lowp vec3 ambient = u_ambientLightColor.rgb * mix(0.55, 1.0, 0.5 + 0.5 * dot(n, up));
    highp vec3 toEye = normalize(-v_eyePosition);
    highlight = vec3(0.0);
    lowp vec3 diffuse = lightFrom(0, n, toEye) + lightFrom(1, n, toEye) + lightFrom(2, n, toEye)
        + lightFrom(3, n, toEye);
    lowp vec3 rgb = albedo.rgb * (ambient + diffuse)
        + highlight * u_materialSpecular.rgb * gloss + u_materialEmission.rgb;
    return vec4(mix(albedo.rgb, rgb, u_enableLightingFloat), albedo.a);
}
