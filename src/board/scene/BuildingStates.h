#pragma once
// What each house and hotel slot of a property square shows, and how the
// slots of a square hand over to each other while buildings animate in and
// out. The rules here only decide states; the board applies them to its
// `Building` objects (models, materials, animations).
//
// A classic square has house-limit + 1 slots: houses in slots 0 to limit - 1,
// the hotel in slot `limit`. A speed-board square has four slots.

#include <cstdint>
#include <span>

enum BuildingState : uint8_t {
    kBuildingEmpty = 0, // hidden
    kBuildingPreviewAdd = 1, // to be added (build screen preview)
    kBuildingPreviewRemove = 2, // to be removed (build screen preview)
    kBuildingBuilt = 3,
    kBuildingBuilding = 4, // build animation
    kBuildingWaitBuild = 5, // hidden until its turn to build
    kBuildingDestroying = 6, // destroy animation
    kBuildingWaitDestroy = 7, // standing until its turn to go
};

struct BuildingRules {
    bool rushBoard = false;
    int houseLimit = 4; // houses on a square before a hotel
};

// Slots of a square: 4 on the speed board, houseLimit + 1 on the classic
// board, none for a negative house limit.
int BuildingSlotCount(const BuildingRules& rules);
bool IsHotelSlot(const BuildingRules& rules, int slot);

// The state of a slot from the rules model: `houses` built on the square,
// `target` the count the player is building it to. Slots that are animating
// or waiting (states 4 to 7) are left alone by the caller.
BuildingState PlannedSlotState(const BuildingRules& rules, int houses, int target, int slot);
// Whether the slot's empty-slot marker shows while its owner manages the
// square's group (the caller checks the build screen, seat and group).
bool PlannedSlotMarker(const BuildingRules& rules, int target, int slot);
// Whether the slot's marker shows in the group's slot layer.
bool SlotLayerMarker(const BuildingRules& rules, int houses, bool hotelSlot, bool show);

// The player committed the previews of a square: previews become
// animations, or waits for a neighbour's. `states` holds every slot.
void CommitBuildingPreviews(const BuildingRules& rules, std::span<BuildingState> states);

struct BuildingChange {
    int slot;
    BuildingState state;
};
// The changes of one slot's step: at most its own and one neighbour's.
struct BuildingChanges {
    BuildingChange items[2];
    int count = 0;
    void add(int slot, BuildingState state) { items[count++] = {slot, state}; }
    const BuildingChange* begin() const { return items; }
    const BuildingChange* end() const { return items + count; }
};
// The frame step of one slot: the state changes it makes, in order (its own
// and its neighbours'). `animating` tells whether the slot's build or destroy
// animation still runs; `houses` and `pending` are the square's houses and
// the houses being built on it in the rules model.
BuildingChanges StepBuildingSlot(const BuildingRules& rules, std::span<const BuildingState> states,
    int slot, bool animating, int houses, int pending);

// Where a slot's building stands on its square: the square's rectangle
// (x0, z0, width, depth) and its side of the board (1 to 4); `yaw` is the
// turn about the vertical axis in radians.
struct BuildingPlacement {
    float x;
    float y;
    float z;
    float yaw;
};
BuildingPlacement PlaceBuildingSlot(const BuildingRules& rules, int side, float x0, float z0,
    float width, float depth, int slot, bool hotel);
