// Highlight strength from the second texture.
uniform sampler2D u_texture1;
