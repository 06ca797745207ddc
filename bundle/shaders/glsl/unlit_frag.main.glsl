    gl_FragColor = surfaceColor;
