// A tangent-space normal map in the second texture.
uniform sampler2D u_texture1;
highp vec3 mappedNormal(highp vec3 n)
{
    highp vec3 t = v_tangent - n * dot(n, v_tangent);
    if (dot(t, t) < 1e-6)
        return n;
    t = normalize(t);
    highp vec3 b = cross(n, t);
    highp vec3 m = texture2D(u_texture1, v_texcoord0).xyz * 2.0 - 1.0;
    return normalize(t * m.x + b * m.y + n * m.z);
}
