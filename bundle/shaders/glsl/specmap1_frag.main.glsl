    surfaceGloss = texture2D(u_texture1, v_texcoord0).rgb;
