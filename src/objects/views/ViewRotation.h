#pragma once
// The rotation of a view on screen: the transforms of the view and all its
// superviews multiplied, read as acos(a) when the integer part of a is not 0
// and as asin(b) otherwise, in whole degrees (0, 90, -90 or 180 for the
// quarter turns the game uses).

class MPP_UIView;

int ViewRotationInDegrees(MPP_UIView* view);
