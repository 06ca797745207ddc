    if (gl_FragColor.a < u_alphaTestValue)
        discard;
