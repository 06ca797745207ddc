#pragma once
// The dice's look: a box whose six faces map onto the cells of one skin, the
// skins (ivory with dark pips; the speed die in sea blue with its symbols) and
// the normal maps that round the edges and sink the pips.

#include "Shapes.h"

#include <string>

// A die of edge `size` whose faces show the values the game reads from them:
// +x 5, -x 2, +y 1, -y 6, +z 3, -z 4. Value v lies in cell v - 1 of a skin of
// four columns and two rows.
Json::Value DieMesh(float size, const std::string& material);

// The skin of the two plain dice (`speed` false) or of the speed die: its
// faces 1, 2 and 5 move three, two and one squares, 3 and 4 show the ferry,
// 6 the lighthouse.
RgbaImage DiceSkin(bool speed);
// The matching tangent-space normal map.
RgbaImage DiceNormalMap(bool speed);
