    if (u_enableTex[0])
        surfaceColor *= texture2D(u_texture0, v_texcoord0);
