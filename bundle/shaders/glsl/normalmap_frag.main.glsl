    surfaceNormal = mappedNormal(surfaceNormal);
