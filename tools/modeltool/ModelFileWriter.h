#pragma once
// A model as the bytes of a model file ("TX3D", version 1): textures,
// materials, nodes (plain, mesh, light, camera), skins and animations, each
// record with its 12-byte prefix and sizes filled in, little-endian.
//
// Vertex data types used: float 8, unsigned byte 3, unsigned short 5,
// unsigned int 7. A light's node record has tag 0x01101001, a camera's
// 0x01201001, a mesh's 0x00A01001.

#include "ModelSource.h"

#include <cstdint>
#include <vector>

namespace ModelTool {

std::vector<uint8_t> WriteModelFile(const Model& model);

} // namespace ModelTool
