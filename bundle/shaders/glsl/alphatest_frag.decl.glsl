// The reference while alpha testing is on, the reference - 1 while it is off.
uniform lowp float u_alphaTestValue;
