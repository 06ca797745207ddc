    surfaceGloss *= 0.35;
