// The environment's diffuse cube map on unit 1 and its specular one on unit 2.
uniform samplerCube u_texture1;
uniform samplerCube u_texture2;
#define ENV_DIFFUSE u_texture1
#define ENV_SPECULAR u_texture2
