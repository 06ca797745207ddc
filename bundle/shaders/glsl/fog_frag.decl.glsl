uniform bool u_fogEnable;
uniform highp float u_fogStart;
uniform highp float u_fogEnd;
uniform lowp vec4 u_fogColor;
uniform int u_fogMode;
uniform highp float u_fogDensity;
highp float fogFactor()
{
    highp float d = v_distToEye;
    highp float f;
    if (u_fogMode == 0)
        f = (u_fogEnd - d) / max(u_fogEnd - u_fogStart, 1e-4);
    else if (u_fogMode == 1)
        f = exp(-d * u_fogDensity);
    else
        f = exp(-(d * u_fogDensity) * (d * u_fogDensity));
    return clamp(f, 0.0, 1.0);
}
