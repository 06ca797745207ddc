#pragma once
// Model-source pieces for the board's generated models: boxes as inline
// meshes, nodes, camera orientations and solid or drawn textures.

#include "PngImage.h"

#include <json/json.h>

#include <array>
#include <string>
#include <vector>

using Vec3f = std::array<float, 3>;

// A box mesh of the given size centred on the node, with texture
// coordinates over each face.
Json::Value BoxMesh(const Vec3f& size, const std::string& material);
// One box of a mesh made of several: its centre and size in the node's
// space, turned by `tiltX` radians about the x axis (a roof's ridge).
struct Box {
    Vec3f centre;
    Vec3f size;
    float tiltX = 0.0f;
};
Json::Value BoxesMesh(const std::vector<Box>& boxes, const std::string& material);
// A node with a box mesh.
Json::Value BoxNode(const std::string& name, const Vec3f& position, const Vec3f& size,
    const std::string& material, const std::string& parent = "");
Json::Value GroupNode(
    const std::string& name, const Vec3f& position, const std::string& parent = "");
Json::Value Vec(const Vec3f& v);
// The rotation (x, y, z, w) of a node that looks from `eye` at `target`.
Json::Value LookRotation(const Vec3f& eye, const Vec3f& target);
// As LookRotation, for a camera whose clip the game turns by a quarter turn
// about Y and then a quarter turn back about Z.
Json::Value FlightRotation(const Vec3f& eye, const Vec3f& target);
// A camera node looking from `eye` at `target`.
Json::Value CameraNode(const std::string& name, const Vec3f& eye, const Vec3f& target, float fov,
    const std::string& parent = "");
Json::Value Material(const std::string& name, const Vec3f& colour, const std::string& texture = "",
    bool alpha = false);

// Images: one colour; a soft round shadow; a framed card.
RgbaImage Solid(unsigned size, const Vec3f& colour, float alpha = 1.0f);
RgbaImage SoftDisc(unsigned size, float strength);
// A light map: grey light brightest in the middle, `rim` in the corners; the
// game doubles it, so 0.5 leaves a surface as its colour shows it.
RgbaImage LightPool(unsigned size, float centre, float rim);
RgbaImage Framed(unsigned width, unsigned height, const Vec3f& fill, const Vec3f& frame);
// Writes an RGBA PVR texture (six images make a cube map); false on failure.
bool WriteTexture(const std::string& path, const std::vector<RgbaImage>& faces);
bool WriteJson(const std::string& path, const Json::Value& value);
