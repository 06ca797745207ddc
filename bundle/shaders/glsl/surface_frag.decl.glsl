// The surface of a fragment before lighting: its colour, normal and the
// strength of its highlights. Components after this one refine them.
varying highp vec3 v_eyePosition;
varying highp vec3 v_normal;
varying highp vec3 v_tangent;
varying lowp vec4 v_color;
varying highp vec2 v_texcoord0;
varying highp vec2 v_texcoord1;
varying highp float v_distToEye;
lowp vec4 surfaceColor;
highp vec3 surfaceNormal;
lowp vec3 surfaceGloss;
