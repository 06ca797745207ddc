/*
 * Turns the rules model's house counts into slot states, and moves committed previews through
 * their build and destroy animations one slot at a time. PlannedSlotState and the two marker tests
 * give the resting picture. CommitBuildingPreviews turns a square's previews into animations or
 * waits. StepBuildingSlot, run for one slot at a time, ends a finished animation and starts the
 * neighbour waiting on it: houses chain upward when built and downward when sold.
 * PlaceBuildingSlot puts a slot's building on its square.
 */
#include "board/scene/BuildingStates.h"

namespace {

// A speed-board square has these four slots whatever houseLimit says.
constexpr int kRushSlots = 4;
// Width of a side square's colour band, shared by the house slots.
constexpr float kBandWidth = 4.0928998f;
// Classic buildings sit a little along the band; speed-board ones do not.
constexpr float kClassicOffset = 0.11f;
constexpr float kInset = 0.85f; // from the square's outer edge
constexpr float kHeight = 0.317f;

bool InRow(std::span<const BuildingState> states, int slot)
{
    return slot >= 0 && slot < static_cast<int>(states.size());
}

// Classic plan, with limit the houses before a hotel. With limit 4, selling from 2 houses to 1
// leaves slot 0 Built, slot 1 PreviewRemove and slots 2 to 4 Empty. Buying from 4 to 5 hides slots
// 0 to 3 and makes slot 4 PreviewAdd, since slot 4 is not below houses but is below target.
BuildingState ClassicPlan(int limit, int houses, int target, int slot)
{
    if (target < houses) { // selling
        if (slot < target)
            return limit < houses ? kBuildingPreviewAdd : kBuildingBuilt;
        return slot < houses ? kBuildingPreviewRemove : kBuildingEmpty;
    }
    if (houses < target) { // buying; building to a hotel shows only the hotel slot
        if (target > limit && slot < limit)
            return kBuildingEmpty;
        return slot < houses ? kBuildingBuilt
            : slot < target  ? kBuildingPreviewAdd
                             : kBuildingEmpty;
    }
    if (houses > limit) // a hotel stands alone
        return slot == limit ? kBuildingBuilt : kBuildingEmpty;
    return slot < houses ? kBuildingBuilt : kBuildingEmpty;
}

} // namespace

int BuildingSlotCount(const BuildingRules& rules)
{
    if (rules.rushBoard)
        return kRushSlots;
    return rules.houseLimit < 0 ? 0 : rules.houseLimit + 1;
}

bool IsHotelSlot(const BuildingRules& rules, int slot)
{
    // Every speed-board slot counts as a hotel slot, which sends those squares down the hotel
    // branches of the marker and step rules.
    return rules.rushBoard || slot == rules.houseLimit;
}

BuildingState PlannedSlotState(const BuildingRules& rules, int houses, int target, int slot)
{
    // Only slot target - 1 shows, so a target of 0 shows nothing; with houses 1 and target 2, slot
    // 1 is PreviewAdd.
    if (rules.rushBoard) {
        if (target != slot + 1)
            return kBuildingEmpty;
        return target == houses ? kBuildingBuilt : kBuildingPreviewAdd;
    }
    return ClassicPlan(rules.houseLimit, houses, target, slot);
}

bool PlannedSlotMarker(const BuildingRules& rules, int target, int slot)
{
    if (rules.rushBoard)
        return slot == target - 1;
    // The two tests split on target: with limit 4, target 3 marks slots 0 to 3 and target 4 marks
    // only slot 4, never both groups.
    if (IsHotelSlot(rules, slot))
        return target > rules.houseLimit - 1;
    return target <= rules.houseLimit - 1;
}

bool SlotLayerMarker(const BuildingRules& rules, int houses, bool hotelSlot, bool show)
{
    if (!show)
        return false;
    if (hotelSlot)
        return houses > rules.houseLimit - 1 || rules.rushBoard;
    return houses <= rules.houseLimit - 1 && !rules.rushBoard;
}

void CommitBuildingPreviews(const BuildingRules& rules, std::span<BuildingState> states)
{
    const int limit = rules.houseLimit;
    if (rules.rushBoard) {
        for (BuildingState& s : states) {
            if (s == kBuildingPreviewRemove)
                s = kBuildingDestroying;
            else if (s == kBuildingPreviewAdd)
                s = kBuildingBuilding;
        }
        return;
    }
    // The hotel and any other removals vanish without an animation; StepBuildingSlot then starts
    // slot 0 once the hotel slot is Empty, and each later house once the one below is Built.
    if (limit > 0 && InRow(states, limit) && states[limit] == kBuildingPreviewRemove) {
        // Selling the hotel: it goes at once and the houses come back one
        // after the other.
        for (BuildingState& s : states) {
            if (s == kBuildingPreviewRemove)
                s = kBuildingEmpty;
            else if (s == kBuildingPreviewAdd)
                s = kBuildingWaitBuild;
        }
        return;
    }
    // Walks upward, so states[i - 1] is already converted when slot i is read and states[i + 1] is
    // not. With limit 4, [Built, PreviewAdd, PreviewAdd, Empty, Empty] becomes [Built, Building,
    // WaitBuild, Empty, Empty], and [Built, PreviewRemove, PreviewRemove, Empty, Empty] becomes
    // [Built, WaitDestroy, Destroying, Empty, Empty], so the highest house goes first.
    for (int i = 0; i <= limit && InRow(states, i); ++i) {
        BuildingState& s = states[i];
        if (s == kBuildingPreviewRemove) {
            const bool nextStands = i < limit - 1 && states[i + 1] != kBuildingEmpty;
            s = nextStands ? kBuildingWaitDestroy : kBuildingDestroying;
        } else if (s == kBuildingPreviewAdd) {
            const bool first = i == 0 || i == limit;
            s = first || states[i - 1] == kBuildingBuilt ? kBuildingBuilding : kBuildingWaitBuild;
        }
    }
}

BuildingChanges StepBuildingSlot(const BuildingRules& rules, std::span<const BuildingState> states,
    int slot, bool animating, int houses, int pending)
{
    BuildingChanges changes;
    if (!InRow(states, slot))
        return changes;
    const int limit = rules.houseLimit;
    const bool hotel = IsHotelSlot(rules, slot);
    switch (states[slot]) {
    case kBuildingEmpty:
        // A house the model has but the slot does not show appears at once, unless houses plus
        // pending pass the limit; with limit 4, houses 2 and pending 3, slot 1 stays Empty.
        if (!rules.rushBoard && slot < houses && (hotel || limit >= pending + houses))
            changes.add(slot, kBuildingBuilt);
        break;
    case kBuildingBuilt:
        if (slot >= houses)
            changes.add(slot, kBuildingEmpty);
        break;
    case kBuildingBuilding:
        if (animating)
            break;
        // The neighbour's change comes before the slot's own; a build never hands on to the hotel
        // slot.
        if (!rules.rushBoard && slot + 1 < limit && states[slot + 1] == kBuildingWaitBuild)
            changes.add(slot + 1, kBuildingBuilding);
        changes.add(slot, kBuildingBuilt);
        break;
    case kBuildingDestroying:
        if (animating)
            break;
        // As the higher speed-board slot goes, the one below it starts building.
        if (rules.rushBoard) {
            if (slot > 0)
                changes.add(slot - 1, kBuildingBuilding);
        } else if (hotel) {
            if (states[0] == kBuildingWaitBuild)
                changes.add(0, kBuildingBuilding);
        } else if (slot > 0 && states[slot - 1] == kBuildingWaitDestroy) {
            changes.add(slot - 1, kBuildingDestroying);
        }
        changes.add(slot, kBuildingEmpty);
        break;
    case kBuildingWaitBuild:
        if (hotel) {
            if (rules.rushBoard)
                changes.add(slot, kBuildingBuilding);
        } else if (slot == 0) {
            // The houses come back only once the hotel is gone.
            if (!InRow(states, limit) || states[limit] == kBuildingEmpty)
                changes.add(slot, kBuildingBuilding);
        } else if (states[slot - 1] == kBuildingBuilt) {
            changes.add(slot, kBuildingBuilding);
        }
        break;
    case kBuildingWaitDestroy:
        if (hotel) {
            if (rules.rushBoard)
                changes.add(slot, kBuildingDestroying);
        } else if (!InRow(states, slot + 1) || states[slot + 1] == kBuildingEmpty) {
            changes.add(slot, kBuildingDestroying);
        }
        break;
    default:
        break;
    }
    return changes;
}

BuildingPlacement PlaceBuildingSlot(const BuildingRules& rules, int side, float x0, float z0,
    float width, float depth, int slot, bool hotel)
{
    const int limit = rules.houseLimit;
    const float offset = rules.rushBoard ? 0.0f : kClassicOffset;
    // With limit 4 the spacing is about 1.023, so slot 0 stands about 0.512 along the band on side
    // 1, and about 3.581 on side 3, where its place counts back to 3.
    const float spacing = limit > 0 ? kBandWidth / static_cast<float>(limit) : 0.0f;
    // Distance along the band: the middle for a hotel, else the slot's
    // place, counted from the band's other end on sides 3 and 4.
    const int place = side >= 3 ? limit - 1 - slot : slot;
    auto along = [&](float length) {
        // A hotel stands in the middle of the square's own width or depth, not of the band.
        return hotel ? length / 2 : spacing / 2 + static_cast<float>(place) * spacing;
    };
    switch (side) {
    case 1:
        return {offset + x0 + along(width), kHeight, z0 + kInset, 0.0f};
    case 2:
        return {x0 + width - kInset, kHeight, offset + z0 + along(depth), 4.712389f};
    case 3:
        return {x0 + along(width) - offset, kHeight, z0 + depth - kInset, 3.14159265f};
    default:
        return {x0 + kInset, kHeight, z0 + along(depth) - offset, 1.5707964f};
    }
}
