#pragma once
// Wavefront OBJ text to a mesh: positions, texture coordinates and normals
// of the faces (polygons split into fans), one vertex per distinct
// position / texture / normal triple. Texture coordinates are turned so
// that t = 0 is the image's top row, as the engine's textures are stored.

#include "ModelSource.h"

#include <istream>
#include <string>

namespace ModelTool {

// Reads the faces of the named object or group ("o" or "g" lines), or of
// the whole file when `object` is empty. False with `error` set when the
// text is malformed, an index is out of range, the selection has no faces,
// or the mesh needs more vertices than 16-bit indices address.
bool ReadObj(std::istream& in, const std::string& object, Mesh& mesh, std::string& error);

} // namespace ModelTool
