#pragma once
// Model sources of the playing pieces: every piece is a turned figure (a
// profile swept round the upright axis, then stretched across) skinned on a
// three-joint skeleton, a near and a far version, and the clips the token
// definition names, all as modeltool JSON.

#include <json/json.h>

#include <string>
#include <vector>

namespace TokenModel {

// One point of a turned profile: distance from the axis and height.
struct ProfilePoint {
    float radius;
    float height;
};

struct Shape {
    std::string name; // file prefix, e.g. "lantern"
    std::vector<ProfilePoint> profile; // from the foot up, radius 0 at both ends
    float stretchX = 1.0f; // across the figure
    float stretchZ = 1.0f; // along its heading
    int sides = 24; // sides of the near version
    float colour[3] = {1, 1, 1}; // enamel
};

// A JSON list of three numbers.
Json::Value Vec(float x, float y, float z);

// The six pieces; `level2` gives their grown speed-board versions.
std::vector<Shape> Shapes(bool level2);

// Joints of every piece, root first; their link ids are the same in every
// file so that clips and skins of any piece drive any skeleton.
Json::Value SkeletonSource();
// The figure with `sides` sides (at least 3), skinned on the skeleton.
Json::Value FigureSource(const Shape& shape, int sides);
// Names of the clips, in the order of the animation slots.
const std::vector<std::string>& ClipNames();
// The clip of that name (one of ClipNames()) on the skeleton's joints.
Json::Value ClipSource(const std::string& clip);
// The flat shadow under a piece and the pulsing ring round it.
Json::Value ShadowSource();
Json::Value HighlightSource();

} // namespace TokenModel
