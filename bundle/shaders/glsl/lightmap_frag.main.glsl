    surfaceColor.rgb *= 2.0 * texture2D(u_texture1, v_texcoord1).rgb;
