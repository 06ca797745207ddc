// Baked light in the second texture, read with the second coordinate set.
uniform sampler2D u_texture1;
