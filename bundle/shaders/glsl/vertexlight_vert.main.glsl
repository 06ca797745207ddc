    highp vec3 litNormal = normalize(v_normal);
    lowp vec3 lit = v_color.rgb * u_ambientLightColor.rgb + u_materialEmission.rgb
        + vertexLight(0, v_color.rgb, litNormal) + vertexLight(1, v_color.rgb, litNormal)
        + vertexLight(2, v_color.rgb, litNormal) + vertexLight(3, v_color.rgb, litNormal);
    v_color.rgb = mix(v_color.rgb, clamp(lit, 0.0, 1.0), u_enableLightingFloat);
