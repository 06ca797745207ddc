    highp vec3 worldNormal = (vec4(surfaceNormal, 0.0) * u_view).xyz;
    highp vec3 worldReflection
        = (vec4(reflect(normalize(v_eyePosition), surfaceNormal), 0.0) * u_view).xyz;
    gl_FragColor.rgb = gl_FragColor.rgb * (0.55 + 0.6 * textureCube(ENV_DIFFUSE, worldNormal).rgb)
        + 0.2 * surfaceGloss * textureCube(ENV_SPECULAR, worldReflection).rgb;
