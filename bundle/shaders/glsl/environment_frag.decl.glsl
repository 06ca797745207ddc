// Light from the environment's cube maps, looked up in world space (the view
// matrix turns back by its transpose): the diffuse map by the normal shades
// the colour, the specular map by the reflected view adds a sheen.
