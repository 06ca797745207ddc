// The environment's diffuse cube map on unit 2 and its specular one on unit 3.
uniform samplerCube u_texture2;
uniform samplerCube u_texture3;
#define ENV_DIFFUSE u_texture2
#define ENV_SPECULAR u_texture3
