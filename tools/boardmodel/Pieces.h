#pragma once
// Model sources of the pieces that stand on the board's squares: the empty
// building slot, houses and hotels (at rest, rising and sinking) and the jail
// bars (idle, dropping in, lifting out), with the node names the game looks
// up in them.

#include "Shapes.h"

#include <string>

// The slot markers: "HouseSlotModel" and the group "HotelSlotGroup".
Json::Value SlotModel();

// A house or hotel model. `kind` is "house", "hotel" or "hotel_01" to
// "hotel_04" (the speed board's levels); `motion` 0 gives the building at
// rest, 1 the one rising out of the board, -1 the one sinking into it.
Json::Value BuildingModel(const std::string& kind, int motion);

// The jail bars' cage; `clip` 0 idle, 1 dropping in, 2 lifting out.
Json::Value JailBarsModel(int clip);

// Textures of the pieces, as (file name, image) for the board-elements set.
void PieceTextures(std::vector<std::pair<std::string, RgbaImage>>& textures);
