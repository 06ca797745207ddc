    surfaceColor = v_color;
    surfaceNormal = normalize(v_normal);
    surfaceGloss = vec3(1.0);
