// The environment's diffuse cube map on unit 0 and its specular one on unit 1.
uniform samplerCube u_texture0;
uniform samplerCube u_texture1;
#define ENV_DIFFUSE u_texture0
#define ENV_SPECULAR u_texture1
