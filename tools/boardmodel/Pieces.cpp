#include "Pieces.h"

#include <numbers>
#include <vector>

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4;
// The board stands buildings and the jail bars this high above its top:
// their models reach down to the board by as much.
constexpr float kStandHeight = 0.317f;

struct Shape {
    Vec3f body; // width along the colour band, height, depth across it
    Vec3f wall;
    Vec3f roof;
};

// The walls of a gabled body, standing on the origin.
Json::Value WallsMesh(const Shape& s)
{
    return BoxesMesh({{{0, s.body[1] / 2, 0}, s.body}}, "Walls");
}

// Its roof: a box turned a quarter on its ridge, half sunk into the walls.
Json::Value RoofMesh(const Shape& s)
{
    const float side = s.body[2] / 1.3f;
    return BoxesMesh({{{0, s.body[1], 0}, {s.body[0] * 1.06f, side, side}, kQuarterTurn}}, "Roof");
}

Shape ShapeOf(const std::string& kind)
{
    if (kind == "house")
        return {{0.78f, 0.52f, 0.72f}, {0.88f, 0.71f, 0.29f}, {0.7f, 0.35f, 0.18f}};
    if (kind == "hotel")
        return {{2.0f, 0.8f, 0.95f}, {0.35f, 0.44f, 0.66f}, {0.23f, 0.29f, 0.35f}};
    const int level = kind.back() - '0';
    return {
        {1.3f, 0.45f + 0.3f * float(level), 1.0f}, {0.35f, 0.44f, 0.66f}, {0.23f, 0.29f, 0.35f}};
}

// Node names of the building at rest and of the animated group.
std::string RestName(const std::string& kind)
{
    return kind == "house" ? "housebuild"
        : kind == "hotel"  ? "hotelbuild"
                           : "hotelbuild_" + kind.substr(6);
}

std::string GroupName(const std::string& kind)
{
    return kind == "house" ? "housebuild_group"
        : kind == "hotel"  ? "hotelbuild_group"
                           : "hotelbuild_group_" + kind.substr(6);
}

Json::Value NewModel()
{
    Json::Value v;
    v["textures"] = Json::Value(Json::arrayValue);
    v["materials"] = Json::Value(Json::arrayValue);
    v["nodes"] = Json::Value(Json::arrayValue);
    return v;
}

// A clip of `frames` frames on one node: (frame, position, scale) keys.
struct Key {
    int frame;
    Vec3f position;
    Vec3f scale;
};
Json::Value Clip(const std::string& node, int frames, const std::vector<Key>& keys)
{
    Json::Value a;
    a["node"] = node;
    a["frames"] = frames;
    for (const Key& k : keys) {
        Json::Value key;
        key["frame"] = k.frame;
        key["position"] = Vec(k.position);
        key["scale"] = Vec(k.scale);
        a["keys"].append(key);
    }
    return a;
}

} // namespace

// Texture names in the models go without their extension: the game adds it.
Json::Value SlotModel()
{
    Json::Value v = NewModel();
    Json::Value texture;
    texture["file"] = "slot_marker";
    v["textures"].append(texture);
    v["materials"].append(Material("SlotMarker", {1, 1, 1}, "slot_marker", true));
    Json::Value& n = v["nodes"];
    n.append(BoxNode("HouseSlotModel", {0, 0, 0}, {0.8f, 0.02f, 0.8f}, "SlotMarker"));
    n.append(GroupNode("HotelSlotGroup", {0, 0, 0}));
    n.append(
        BoxNode("HotelSlotPad", {0, 0, 0}, {2.2f, 0.02f, 1.1f}, "SlotMarker", "HotelSlotGroup"));
    return v;
}

Json::Value BuildingModel(const std::string& kind, int motion)
{
    const Shape shape = ShapeOf(kind);
    Json::Value v = NewModel();
    v["materials"].append(Material("Walls", shape.wall));
    v["materials"].append(Material("Roof", shape.roof));
    Json::Value& n = v["nodes"];
    // The body's node sits on the board: its base is the model's origin.
    const std::string body = motion == 0 ? RestName(kind) : GroupName(kind) + "_body";
    if (motion != 0)
        n.append(GroupNode(GroupName(kind), {0, 0, 0}));
    Json::Value node = GroupNode(body, {0, -kStandHeight, 0}, motion != 0 ? GroupName(kind) : "");
    node["mesh"] = WallsMesh(shape);
    n.append(node);
    Json::Value roof = GroupNode(body + "_roof", {0, 0, 0}, body);
    roof["mesh"] = RoofMesh(shape);
    n.append(roof);
    if (motion == 0)
        return v;
    // Rising, the body overshoots a little and settles; sinking, it goes.
    const Vec3f at {0, -kStandHeight, 0};
    const std::vector<Key> keys = motion > 0
        ? std::vector<Key> {{0, at, {1, 0.01f, 1}}, {10, at, {1, 1.12f, 1}}, {14, at, {1, 1, 1}}}
        : std::vector<Key> {{0, at, {1, 1, 1}}, {4, at, {1, 1.08f, 1}}, {14, at, {1, 0.01f, 1}}};
    v["animations"].append(Clip(body, 15, keys));
    return v;
}

Json::Value JailBarsModel(int clip)
{
    Json::Value v = NewModel();
    Json::Value texture;
    texture["file"] = "jail_bars_color";
    v["textures"].append(texture);
    v["materials"].append(Material("Iron", {1, 1, 1}, "jail_bars_color"));
    // Seven bars a side round a square that leaves the jail tile's edges
    // free, tied by a rail at the top and one at the foot.
    const float half = 2.2f, height = 2.6f, bar = 0.12f;
    std::vector<Box> boxes;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 7; ++k) {
            const float along = -half + 2 * half * float(k) / 7.0f;
            const float x = side == 0 ? along : side == 1 ? half : side == 2 ? -along : -half;
            const float z = side == 0 ? -half : side == 1 ? along : side == 2 ? half : -along;
            boxes.push_back({{x, height / 2, z}, {bar, height, bar}});
        }
    }
    for (float y : {0.08f, height - 0.08f}) {
        boxes.push_back({{0, y, -half}, {2 * half + bar, 0.16f, 0.16f}});
        boxes.push_back({{0, y, half}, {2 * half + bar, 0.16f, 0.16f}});
        boxes.push_back({{-half, y, 0}, {0.16f, 0.16f, 2 * half + bar}});
        boxes.push_back({{half, y, 0}, {0.16f, 0.16f, 2 * half + bar}});
    }
    Json::Value& n = v["nodes"];
    Json::Value iron = GroupNode("jailbars_iron", {0, 0, 0}, "jailbars_cage");
    iron["mesh"] = BoxesMesh(boxes, "Iron");
    n.append(iron);
    // The cage comes last: the game takes the last node of the model as the
    // bars it shows, hides and animates.
    const Vec3f rest {0, -kStandHeight, 0}, raised {0, 5.0f, 0}, one {1, 1, 1};
    n.append(GroupNode("jailbars_cage", rest));
    const std::vector<Key> keys = clip == 0 ? std::vector<Key> {{0, rest, one}, {29, rest, one}}
        : clip == 1 ? std::vector<Key> {{0, raised, one}, {14, rest, one}, {17, {0, 0.05f, 0}, one},
              {20, rest, one}}
                    : std::vector<Key> {{0, rest, one}, {20, raised, one}};
    v["animations"].append(Clip("jailbars_cage", keys.back().frame + 1, keys));
    return v;
}

void PieceTextures(std::vector<std::pair<std::string, RgbaImage>>& textures)
{
    // The paper colour, half see-through, for the empty slots.
    textures.push_back({"textures/slot_marker.pvr", Solid(16, {0.96f, 0.94f, 0.89f}, 0.55f)});
    // Dark iron, a little lighter at the edges where light catches it: the
    // model's own texture and the set's colour texture of the bars' material.
    const RgbaImage iron = Framed(32, 32, {0.17f, 0.19f, 0.22f}, {0.3f, 0.33f, 0.37f});
    textures.push_back({"textures/jail_bars_color.pvr", iron});
    textures.push_back({"jail_bars_color.pvr", iron});
}
