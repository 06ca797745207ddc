    surfaceGloss *= 1.5;
