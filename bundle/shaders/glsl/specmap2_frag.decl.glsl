// Highlight strength from the third texture.
uniform sampler2D u_texture2;
