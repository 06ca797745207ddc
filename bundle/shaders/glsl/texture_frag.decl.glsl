uniform sampler2D u_texture0;
uniform bool u_enableTex[1];
