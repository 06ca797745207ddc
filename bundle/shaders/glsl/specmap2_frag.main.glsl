    surfaceGloss = texture2D(u_texture2, v_texcoord0).rgb;
