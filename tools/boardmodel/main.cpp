// boardmodel SOURCES_DIR BUNDLE_DIR
// Writes the model sources of the board, its elements, dice, buildings,
// jail bars, camera flights and the galley environment as modeltool JSON into
// SOURCES_DIR, and their textures (PVR) into the bundle's asset sets. The
// shapes are simple boxes; the node names are the ones the game looks up.

#include "DiceArt.h"
#include "Pieces.h"
#include "Shapes.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

// A board box whose top face shows the printed art the right way round: the
// art's top edge (texture v = 1) lies on the far (-z) side, where the squares
// the art prints there lie.
Json::Value BoardFaceNode(
    const std::string& name, const Vec3f& position, const Vec3f& size, const std::string& material)
{
    // BoxNode builds the node and its mesh; only the top face's texture coordinates change
    // afterwards, so the sides and bottom keep BoxMesh's mapping.
    Json::Value node = BoxNode(name, position, size, material);
    Json::Value& uvs = node["mesh"]["uvs"];
    constexpr Json::ArrayIndex kTopFace = 2 * 4; // BoxesMesh's +y face, four corners
    // Mirrors v on the four top-face corners only: a corner at v = 0 goes to 1 and one at 0.25 to
    // 0.75, turning the art end over end while u is kept.
    for (Json::ArrayIndex k = kTopFace; k < kTopFace + 4; ++k)
        uvs[k][1] = 1.0f - uvs[k][1].asFloat();
    return node;
}

constexpr float kPi = std::numbers::pi_v<float>;
// Folders under the bundle: Textures writes the board's textures below the first and the galley's
// below the second.
const char* const kElements = "ResourceFolder/BoardElements/Devavor";
const char* const kEnvironment = "ResourceFolder/Environments/Kitchen";

// Squares with a title deed on the classic board.
bool HasDeed(int s)
{
    // True for 28 of the squares 0 to 39: the four corners (multiples of 10) and the eight listed
    // squares are excluded, so 5 gives true and 7 or 20 false.
    return s % 10 != 0 && s != 2 && s != 4 && s != 7 && s != 17 && s != 22 && s != 33 && s != 36
        && s != 38;
}

// Centre (x, z) of a square's tile and the unit vector towards the board's
// centre, classic layout: corners at (+-21.61, +-21.6), sides of nine tiles.
void TileOf(int s, float& x, float& z, float& ix, float& iz)
{
    // e is the distance from a corner point to the first side tile's centre and w the step between
    // tiles; for s = 13 (side 1, k = 3) along = 5.36125 + 2 × 4.0929 = 13.54705, so x = -21.61 and
    // z = 21.6 - 13.54705 = 8.05295.
    const float e = 2.02775f + 3.3335f, w = 4.0929f;
    const int side = s / 10, k = s % 10;
    const float along = k == 0 ? 0.0f : e + w * float(k - 1);
    // s must lie in 0 to 39, since side indexes these four-row tables; the rows go round from the
    // (+x, +z) corner, side 0 running towards -x.
    const float corner[4][2]
        = {{21.61f, 21.6f}, {-21.61f, 21.6f}, {-21.61f, -21.6f}, {21.61f, -21.6f}};
    const float dir[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    x = corner[side][0] + dir[side][0] * along;
    z = corner[side][1] + dir[side][1] * along;
    // The inward vector is perpendicular to the side and points against the corner's sign: for
    // side 1 (dir (0, -1), corner x negative) it is (1, 0). A corner square (k = 0) gets its
    // side's vector, not a diagonal.
    ix = -(corner[side][0] > 0 ? 1.0f : -1.0f) * (dir[side][0] == 0 ? 1.0f : 0.0f);
    iz = -(corner[side][1] > 0 ? 1.0f : -1.0f) * (dir[side][1] == 0 ? 1.0f : 0.0f);
}

std::string Numbered(const char* prefix, int n)
{
    char name[64];
    // %02d pads to two digits, so Numbered("card", 5) gives "card05" and 12 gives "card12";
    // results longer than 63 characters are cut.
    std::snprintf(name, sizeof name, "%s%02d", prefix, n);
    return name;
}

// Collects the outcome of every write: sources is the folder for model JSON, bundle the root for
// textures, and ok turns false once any write fails.
struct Writer {
    std::string sources;
    std::string bundle;
    bool ok = true;

    void model(const std::string& name, const Json::Value& source)
    {
        // The write comes before && ok so it still runs after an earlier failure; ok && WriteJson
        // would skip every later file.
        ok = WriteJson(sources + "/" + name + ".json", source) && ok;
    }
    void texture(const std::string& relative, const std::vector<RgbaImage>& faces)
    {
        const std::string path = bundle + "/" + relative;
        // Makes missing folders such as a textures subfolder; without an error_code argument this
        // throws if it cannot.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ok = WriteTexture(path, faces) && ok;
    }
};

Json::Value NewSource()
{
    // The three arrays start empty so they appear as [] even when nothing is appended, as in the
    // camera flights, which add only nodes and an animation.
    Json::Value v;
    v["textures"] = Json::Value(Json::arrayValue);
    v["materials"] = Json::Value(Json::arrayValue);
    v["nodes"] = Json::Value(Json::arrayValue);
    return v;
}

// `name` goes without its extension: the game adds ".pvr" (or ".png") and
// looks in the texture folder the model is loaded with, then by the name
// alone in the sets' folders.
void AddTexture(Json::Value& source, const std::string& name)
{
    // The same names are passed to Material as its texture argument.
    Json::Value t;
    t["file"] = name;
    source["textures"].append(t);
}

void SquareNodes(Json::Value& nodes)
{
    // Each of the 40 squares gets five nodes stacked by height, from the shadow at 0.03 through
    // probability 0.04, highlight 0.05 and marker 0.06 to mortgage 0.07; deed squares also get a
    // card.
    for (int s = 0; s < 40; ++s) {
        float x, z, ix, iz;
        TileOf(s, x, z, ix, iz);
        // Marker and shadow sit 2.3 units inward of the tile centre: for s = 13, inward (1, 0),
        // that is (-19.31, 8.05295).
        const float mx = x + ix * 2.3f, mz = z + iz * 2.3f;
        nodes.append(
            BoxNode(Numbered("propertymarker", s), {mx, 0.06f, mz}, {1.2f, 0.04f, 1.2f}, "Marker"));
        nodes.append(BoxNode(
            Numbered("propertymarkerShadow", s), {mx, 0.03f, mz}, {1.6f, 0.01f, 1.6f}, "Shadow"));
        nodes.append(BoxNode(
            Numbered("probability_", s), {x, 0.04f, z}, {1.0f, 0.01f, 1.0f}, "Probability"));
        // The highlights hang under property_hili_group, which BoardElements appends before
        // calling this function.
        nodes.append(BoxNode(Numbered("property_hili", s), {x, 0.05f, z}, {3.9f, 0.01f, 6.4f},
            "Highlight", "property_hili_group"));
        nodes.append(
            BoxNode(Numbered("property_mort", s), {x, 0.07f, z}, {3.0f, 0.01f, 3.0f}, "Mortgage"));
        if (HasDeed(s)) {
            // Deed cards pile off the board at (-40, 50), each 0.02 above the last, matching the
            // card thickness: square 1 at y 0.02, square 39 at 0.78.
            nodes.append(BoxNode(Numbered("card", s), {-40.0f, 0.02f * float(s), 50.0f},
                {2.85f, 0.02f, 4.31f}, "Card"));
        }
    }
}

void MoneyAndCards(Json::Value& nodes)
{
    for (int seat = 0; seat < 4; ++seat) {
        // Seat n sits 32 units out at n quarter turns: seat 0 at (0, 32), 1 at (32, 0), 2 at (0,
        // -32), 3 at (-32, 0), up to float rounding.
        const float angle = kPi / 2 * float(seat);
        const float x = 32.0f * std::sin(angle), z = 32.0f * std::cos(angle);
        // Each money box's centre height is half its height, so its bottom rests at y = 0;
        // moneystart repeats moneylg's box.
        nodes.append(BoxNode(Numbered("moneysm", seat), {x, 0.3f, z}, {3, 0.6f, 1.5f}, "Money"));
        nodes.append(BoxNode(Numbered("moneymed", seat), {x, 0.6f, z}, {3, 1.2f, 1.5f}, "Money"));
        nodes.append(BoxNode(Numbered("moneylg", seat), {x, 1.0f, z}, {3, 2.0f, 1.5f}, "Money"));
        nodes.append(BoxNode(Numbered("moneystart", seat), {x, 1.0f, z}, {3, 2.0f, 1.5f}, "Money"));
        nodes.append(
            BoxNode(Numbered("moneyshadow", seat), {x, 0.01f, z}, {4, 0.01f, 2.5f}, "Shadow"));
    }
    for (int k = 0; k < 2; ++k) {
        // The two jail cards lie at z 47.871 and 53.171, the second 0.1 higher.
        nodes.append(BoxNode(Numbered("card_getoutofjail", k),
            {-20.96f, 0.1f * float(k + 1), 47.871f + 5.3f * float(k)}, {2.85f, 0.02f, 4.31f},
            "Card"));
    }
    nodes.append(BoxNode("fortune_stack", {-6, 0.4f, 6}, {5, 0.8f, 3}, "Fortune"));
    nodes.append(BoxNode("fortune_stackshadow", {-6, 0.02f, 6}, {6, 0.01f, 4}, "Shadow"));
    nodes.append(BoxNode("treasury_stack01", {6, 0.4f, -6}, {5, 0.8f, 3}, "Treasury"));
    nodes.append(BoxNode("treasury_stackshadow01", {6, 0.02f, -6}, {6, 0.01f, 4}, "Shadow"));
    // The three die shadows fall at x = -2, 0 and 2.
    for (int k = 1; k <= 3; ++k)
        nodes.append(BoxNode(Numbered("dieshadow", k), {float(k) * 2.0f - 4.0f, 0.02f, 0},
            {1.6f, 0.01f, 1.6f}, "Shadow"));
}

Json::Value BoardElements()
{
    Json::Value v = NewSource();
    for (const char* t : {"board_base", "board_rush_base", "card_blank"})
        AddTexture(v, t);
    // Shadow, Highlight and Plane are the materials made with alpha on.
    Json::Value& m = v["materials"];
    m.append(Material("Board", {1, 1, 1}, "board_base"));
    m.append(Material("BoardRush", {1, 1, 1}, "board_rush_base"));
    m.append(Material("Card", {1, 1, 1}, "card_blank"));
    m.append(Material("Marker", {0.9f, 0.9f, 0.9f}));
    m.append(Material("Shadow", {0, 0, 0}, "", true));
    m.append(Material("Probability", {0.95f, 0.8f, 0.2f}));
    m.append(Material("Highlight", {1, 1, 0.6f}, "", true));
    m.append(Material("Mortgage", {0.8f, 0.1f, 0.1f}));
    m.append(Material("Money", {0.55f, 0.75f, 0.5f}));
    m.append(Material("Fortune", {0.95f, 0.6f, 0.2f}));
    m.append(Material("Treasury", {0.3f, 0.55f, 0.9f}));
    m.append(Material("Bars", {0.3f, 0.3f, 0.35f}));
    m.append(Material("Plane", {1, 1, 1}, "", true));
    Json::Value& n = v["nodes"];
    n.append(GroupNode("lightgroup", {0, 0, 0}));
    Json::Value light = GroupNode("boardlight", {10, 80, 30}, "lightgroup");
    // The light points from its own position at the origin, the board's centre.
    light["rotation"] = LookRotation({10, 80, 30}, {0, 0, 0});
    light["light"]["type"] = "directional";
    light["light"]["color"] = Vec({0.95f, 0.93f, 0.88f});
    n.append(light);
    // The boards stay out of the light group: the game draws that group's
    // meshes (the buildings) with an environment-map program that samples no
    // texture of theirs, and a board shows its printed art through its own
    // material.
    n.append(BoardFaceNode("board", {0, -0.1f, 0}, {50, 0.2f, 50}, "Board"));
    n.append(BoardFaceNode("board_rush", {0, -0.12f, 0}, {42.4f, 0.2f, 42.4f}, "BoardRush"));
    n.append(BoxNode("boardShadow", {0, -0.21f, 0}, {56, 0.01f, 56}, "Shadow"));
    // The bars stand on (-21.61, 21.6), the point TileOf gives square 10, their 2.4 height centred
    // at 1.2 so they start at y = 0.
    n.append(BoxNode("jailbars", {-21.61f, 1.2f, 21.6f}, {5, 2.4f, 0.3f}, "Bars"));
    n.append(GroupNode("property_hili_group", {0, 0, 0}));
    n.append(GroupNode("property_hili_group_jp", {0, 0, 0}));
    n.append(GroupNode("unlitgroup", {0, 0, 0}));
    n.append(GroupNode("hiliplanegroup", {0, 0, 0}));
    n.append(BoxNode("hiliplane", {0, 0.01f, 0}, {50, 0.01f, 50}, "Plane", "hiliplanegroup"));
    SquareNodes(n);
    MoneyAndCards(n);
    // The tabletop intro flight ends at this camera's eye (0, 160, 2), and CameraIntro and
    // CameraResume end at CameraOverhead's (0, 55, 48).
    n.append(CameraNode("CameraTabletop", {0, 160, 2}, {0, 0, 0}, 22.5f));
    n.append(CameraNode("CameraTabletopCloser", {0, 70, 1}, {0, 0, 0}, 22.5f));
    n.append(CameraNode("CameraOverhead", {0, 55, 48}, {0, 0, 4}, 22.5f));
    return v;
}

Json::Value CommonElements()
{
    Json::Value v = NewSource();
    AddTexture(v, "stamphead");
    v["materials"].append(Material("Stamp", {0.7f, 0.15f, 0.15f}, "stamphead"));
    v["nodes"].append(BoxNode("stamphead", {0, 10, 0}, {3, 1, 3}, "Stamp"));
    v["nodes"].append(BoxNode("stampshaft", {0, 2, 0}, {0.6f, 3, 0.6f}, "Stamp", "stamphead"));
    return v;
}

// Dice wearing the skin `texture`, laid side by side.
Json::Value Dice(const std::vector<std::string>& names, const std::string& texture)
{
    Json::Value v = NewSource();
    AddTexture(v, texture);
    // One material serves all the dice; specular colour and shininess are added to what Material
    // builds.
    Json::Value material = Material("Die", {1, 1, 1}, texture);
    material["specular"] = Vec({0.5f, 0.5f, 0.5f});
    material["shininess"] = 40;
    v["materials"].append(material);
    // Dice go 2 units apart from x = -2 at z = 30, so main's two names land at x = -2 and 0; y =
    // 0.6 is half the 1.2 size given to DieMesh.
    float x = -2.0f;
    for (const std::string& name : names) {
        Json::Value node = GroupNode(name, {x, 0.6f, 30});
        node["mesh"] = DieMesh(1.2f, "Die");
        v["nodes"].append(node);
        x += 2.0f;
    }
    return v;
}

// A camera flight over `frames` frames along eye positions, each looking at
// the board's centre.
Json::Value Flight(const std::string& node, int frames, const std::vector<Vec3f>& eyes)
{
    Json::Value v = NewSource();
    // eyes needs at least two entries: front() reads the first and the key formula divides by size
    // - 1; every call in main passes two or more.
    v["nodes"].append(CameraNode(node, eyes.front(), {0, 0, 0}, 22.5f));
    Json::Value a;
    a["node"] = node;
    a["frames"] = frames;
    for (size_t k = 0; k < eyes.size(); ++k) {
        Json::Value key;
        // Keys spread evenly over frames 0 to frames - 1, truncated: 90 frames and three eyes give
        // 0, 44 and 89; 501 frames and Orbit's 13 eyes give 0, 41, 83 up to 500.
        key["frame"] = int(float(frames - 1) * float(k) / float(eyes.size() - 1));
        key["position"] = Vec(eyes[k]);
        key["rotation"] = FlightRotation(eyes[k], {0, 0, 0});
        a["keys"].append(key);
    }
    // NewSource does not create animations or keys; jsoncpp's append turns a null member into an
    // array.
    v["animations"].append(a);
    return v;
}

// A loop around the board at one height, starting over square 0's side.
std::vector<Vec3f> Orbit(float radius, float height, int points)
{
    std::vector<Vec3f> eyes;
    // k runs to points inclusive, so there are points + 1 eyes and the last repeats the first at
    // 2π, closing the loop; k = 0 gives (0, height, radius) on the +z side, square 0's row.
    for (int k = 0; k <= points; ++k) {
        const float a = 2 * kPi * float(k) / float(points);
        eyes.push_back({radius * std::sin(a), height, radius * std::cos(a)});
    }
    return eyes;
}

Json::Value Galley()
{
    Json::Value v = NewSource();
    AddTexture(v, "wood");
    Json::Value& m = v["materials"];
    m.append(Material("Wood", {1, 1, 1}, "wood"));
    m.append(Material("Floor", {0.55f, 0.5f, 0.45f}));
    m.append(Material("Wall", {0.85f, 0.82f, 0.74f}));
    m.append(Material("Plane", {1, 1, 1}, "", true));
    Json::Value& n = v["nodes"];
    n.append(GroupNode("lightmapgroup", {0, 0, 0}));
    // Square, and wide enough for the four seats' card piles and the bank's.
    Json::Value table = BoxNode("table", {0, -2.5f, 0}, {116, 4.6f, 116}, "Wood", "lightmapgroup");
    // The second set of texture coordinates copies the first; the table's top lies at -2.5 + 2.3 =
    // -0.2, the board's underside.
    table["mesh"]["uvs2"] = table["mesh"]["uvs"];
    n.append(table);
    // The floor's top is at -59; the wall, 280 tall centred at 80, spans -60 to 220 and stands at
    // z = -300, the floor's far edge.
    n.append(BoxNode("floor", {0, -60, 0}, {600, 2, 600}, "Floor"));
    n.append(BoxNode("walls", {0, 80, -300}, {600, 280, 2}, "Wall"));
    n.append(GroupNode("lightgrouptokens", {0, 0, 0}));
    // Two directional lights: tokenlight under lightgrouptokens, and roomlight, which is in no
    // group.
    Json::Value light = GroupNode("tokenlight", {20, 80, 40}, "lightgrouptokens");
    light["rotation"] = LookRotation({20, 80, 40}, {0, 0, 0});
    light["light"]["type"] = "directional";
    light["light"]["color"] = Vec({0.9f, 0.88f, 0.8f});
    n.append(light);
    Json::Value room = GroupNode("roomlight", {-40, 120, 60});
    room["rotation"] = LookRotation({-40, 120, 60}, {0, 0, 0});
    room["light"]["type"] = "directional";
    room["light"]["color"] = Vec({0.8f, 0.8f, 0.78f});
    n.append(room);
    n.append(GroupNode("hiliplanegroup", {0, 0, 0}));
    // The highlight plane matches the table's 116-unit square.
    n.append(BoxNode("hiliplane", {0, 0.02f, 0}, {116, 0.01f, 116}, "Plane", "hiliplanegroup"));
    return v;
}

void Textures(Writer& w)
{
    const std::string e = std::string(kElements) + "/";
    // seats and owners pair by index, so red takes (0.87, 0.16, 0.02).
    const Vec3f seats[4]
        = {{0.87f, 0.16f, 0.02f}, {1, 0.85f, 0.03f}, {0.27f, 0.69f, 0.2f}, {0.01f, 0.73f, 1}};
    const char* owners[4] = {"red", "yellow", "green", "blue"};
    for (int i = 0; i < 4; ++i)
        w.texture(e + "prop_owner_" + owners[i] + ".pvr", {Solid(16, seats[i])});
    w.texture(e + "prop_owner_group.pvr", {Solid(16, {1, 0.85f, 0.3f}, 0.8f)});
    for (const char* name :
        {"shadow_board", "shadow_card", "shadow_die", "shadow_money", "shadow_prop"})
        w.texture(e + name + ".pvr", {SoftDisc(64, 0.6f)});
    w.texture(e + "propertyhili.pvr", {Solid(16, {1, 1, 0.7f}, 0.5f)});
    w.texture(e + "propertyhili_dark.pvr", {Solid(16, {0.2f, 0.2f, 0.1f}, 0.5f)});
    // The localised model's textures are the same in every language: they
    // sit in the set's folder, where the game looks when the language's
    // folder ("LocaleTextureDir") does not have them.
    w.texture(e + "board_base.pvr", {Framed(256, 256, {0.86f, 0.9f, 0.82f}, {0.2f, 0.45f, 0.3f})});
    w.texture(
        e + "board_rush_base.pvr", {Framed(256, 256, {0.9f, 0.86f, 0.78f}, {0.6f, 0.3f, 0.1f})});
    w.texture(e + "card_blank.pvr", {Framed(64, 128, {1, 1, 0.96f}, {0.3f, 0.3f, 0.3f})});
    w.texture(e + "textures/stamphead.pvr", {Solid(16, {0.7f, 0.15f, 0.15f})});
    w.texture(e + "textures/stampbase.pvr", {Solid(16, {0.45f, 0.3f, 0.18f})});
    std::vector<std::pair<std::string, RgbaImage>> pieces;
    PieceTextures(pieces);
    // PieceTextures fills pieces with file names relative to the elements folder and their images.
    for (const auto& [file, image] : pieces)
        w.texture(e + file, {image});
    // The dice skins and normal maps by the names the game loads them with.
    w.texture(e + "textures/dice.pvr", {DiceSkin(false)});
    w.texture(e + "textures/dice_normalmap.pvr", {DiceNormalMap(false)});
    w.texture(e + "textures/dice_rush.pvr", {DiceSkin(true)});
    w.texture(e + "textures/dice_rushnormalmap.pvr", {DiceNormalMap(true)});
    const std::string g = std::string(kEnvironment) + "/";
    w.texture(
        g + "textures/wood.pvr", {Framed(128, 128, {0.55f, 0.36f, 0.2f}, {0.45f, 0.28f, 0.15f})});
    w.texture(g + "textures/tablelightingmap.pvr", {LightPool(64, 0.6f, 0.4f)});
    std::vector<RgbaImage> diffuse, specular;
    // The six colours become the cube map's faces in array order; each specular face is its colour
    // scaled by 0.6, so (0.95, 0.95, 0.9) becomes (0.57, 0.57, 0.54).
    const Vec3f sky[6] = {{0.8f, 0.78f, 0.7f}, {0.8f, 0.78f, 0.7f}, {0.95f, 0.95f, 0.9f},
        {0.4f, 0.35f, 0.3f}, {0.75f, 0.75f, 0.7f}, {0.75f, 0.75f, 0.7f}};
    for (const Vec3f& c : sky) {
        diffuse.push_back(Solid(16, c));
        specular.push_back(Solid(16, {c[0] * 0.6f, c[1] * 0.6f, c[2] * 0.6f}));
    }
    w.texture(g + "galley_diffuse_cube.pvr", diffuse);
    w.texture(g + "galley_specular_cube.pvr", specular);
}

} // namespace

int main(int argc, char** argv)
{
    // Exits 2 on wrong usage, 1 if any file failed, 0 otherwise.
    if (argc != 3) {
        std::fprintf(stderr, "usage: boardmodel SOURCES_DIR BUNDLE_DIR\n");
        return 2;
    }
    Writer w {argv[1], argv[2]};
    // Only the sources folder is made here; texture folders are made per file by Writer::texture.
    std::filesystem::create_directories(w.sources);
    w.model("board_elements", BoardElements());
    w.model("board_elements_common", CommonElements());
    w.model("dice", Dice({"die01", "die02"}, "dice"));
    w.model("speed_die", Dice({"die03", "die04"}, "dice_rush"));
    w.model("house_slot", SlotModel());
    // Each building kind yields three models: the plain one with 0, _build with 1 and _destroy
    // with -1.
    const auto building = [&w](const std::string& file, const std::string& kind) {
        w.model(file, BuildingModel(kind, 0));
        w.model(file + "_build", BuildingModel(kind, 1));
        w.model(file + "_destroy", BuildingModel(kind, -1));
    };
    building("house", "house");
    building("hotel", "hotel");
    for (int level = 1; level <= 4; ++level)
        building("rush_hotel" + std::to_string(level), "hotel_0" + std::to_string(level));
    // Jail bars take 0, 1 and 2 for plain, build and destroy, where BuildingModel takes -1 for
    // destroy.
    w.model("jail_bars", JailBarsModel(0));
    w.model("jail_bars_build", JailBarsModel(1));
    w.model("jail_bars_destroy", JailBarsModel(2));
    w.model("camera_tabletop_intro",
        Flight("CameraTabletop", 90, {{0, 120, 120}, {60, 100, 60}, {0, 160, 2}}));
    w.model("camera_go_to_jail",
        Flight("CameraGoToJail", 60, {{0, 60, 60}, {-30, 20, 40}, {-30, 12, 30}}));
    // Both manage flights circle the board in 12 steps, the vertical one at radius 40 and height
    // 30, the horizontal one at 48 and 22.
    w.model("camera_manage_vertical", Flight("CameraManageVert", 501, Orbit(40, 30, 12)));
    w.model("camera_manage_horizontal", Flight("CameraManageHoriz", 501, Orbit(48, 22, 12)));
    w.model("galley", Galley());
    w.model(
        "camera_intro", Flight("CameraIntro", 120, {{150, 120, 150}, {-40, 80, 110}, {0, 55, 48}}));
    w.model("camera_resume", Flight("CameraResume", 60, {{60, 70, 90}, {0, 55, 48}}));
    Textures(w);
    // Every file has been attempted by now; ok is false if any one failed.
    if (!w.ok) {
        std::fprintf(stderr, "boardmodel: could not write every file\n");
        return 1;
    }
    return 0;
}
