// Transform shared by the bundled programs: positions, normals and tangents
// in view space, two texture-coordinate sets, the vertex colour (the
// material colour while the mesh has none) and the distance to the eye.
uniform highp mat4 u_modelView;
uniform highp mat4 u_modelViewProjection;
uniform highp mat4 u_textureMat[1];
attribute highp vec4 a_position;
attribute highp vec3 a_normal;
attribute highp vec4 a_tangent;
attribute lowp vec4 a_color;
attribute highp vec2 a_texcoord0;
attribute highp vec2 a_texcoord1;
varying highp vec3 v_eyePosition;
varying highp vec3 v_normal;
varying highp vec3 v_tangent;
varying lowp vec4 v_color;
varying highp vec2 v_texcoord0;
varying highp vec2 v_texcoord1;
varying highp float v_distToEye;
highp vec3 toView(highp vec3 v)
{
    return mat3(u_modelView[0].xyz, u_modelView[1].xyz, u_modelView[2].xyz) * v;
}
