    gl_FragColor = shade(surfaceColor, surfaceNormal, surfaceGloss);
