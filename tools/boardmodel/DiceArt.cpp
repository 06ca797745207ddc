#include "DiceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kCell = 128;
constexpr unsigned kColumns = 4, kRows = 2;
constexpr float kPipRadius = 0.095f;
constexpr float kBevel = 0.08f; // share of a face that curves over the edge

// Face order of BoxesMesh (+x, -x, +y, -y, +z, -z) and the value each shows.
constexpr int kFaceValue[6] = {5, 2, 1, 6, 3, 4};

struct Pip {
    float x, y;
};

std::vector<Pip> PipsOf(int count)
{
    const float l = 0.27f, m = 0.5f, h = 0.73f;
    switch (count) {
    case 1:
        return {{m, m}};
    case 2:
        return {{l, l}, {h, h}};
    case 3:
        return {{l, l}, {m, m}, {h, h}};
    case 4:
        return {{l, l}, {h, l}, {l, h}, {h, h}};
    case 5:
        return {{l, l}, {h, l}, {m, m}, {l, h}, {h, h}};
    default:
        return {{l, l}, {h, l}, {l, m}, {h, m}, {l, h}, {h, h}};
    }
}

// Pips a face shows: the plain die shows its value; the speed die's number
// faces show the squares they add, its other faces no pips.
int PipCount(int value, bool speed)
{
    if (!speed)
        return value;
    return value == 1 ? 3 : value == 2 ? 2 : value == 5 ? 1 : 0;
}

// Symbols of the speed die's event faces, as "inside" tests in cell units
// (0 to 1, y down): a ferry's hull, cabin and funnel; a lighthouse's tower,
// lamp room and beams.
bool Ferry(float x, float y)
{
    const bool hull = y > 0.55f && y < 0.7f && x > 0.18f + (y - 0.55f) && x < 0.82f - (y - 0.55f);
    const bool cabin = y > 0.42f && y <= 0.55f && x > 0.3f && x < 0.68f;
    const bool funnel = y > 0.3f && y <= 0.42f && x > 0.52f && x < 0.6f;
    const bool wave = y > 0.76f && y < 0.8f && x > 0.15f && x < 0.85f;
    return hull || cabin || funnel || wave;
}

bool Lighthouse(float x, float y)
{
    const float half = 0.07f + 0.06f * (y - 0.38f) / 0.42f;
    const bool tower = y > 0.38f && y < 0.8f && std::fabs(x - 0.5f) < half;
    const bool lamp = y > 0.26f && y <= 0.38f && std::fabs(x - 0.5f) < 0.06f;
    const bool roof = y > 0.18f && y <= 0.26f && std::fabs(x - 0.5f) < (y - 0.18f) * 1.1f;
    const float dy = y - 0.32f;
    const bool beam = std::fabs(x - 0.5f) > 0.1f && std::fabs(x - 0.5f) < 0.36f
        && std::fabs(dy) < 0.02f + 0.08f * (std::fabs(x - 0.5f) - 0.1f);
    const bool ground = y >= 0.8f && y < 0.84f && x > 0.25f && x < 0.75f;
    return tower || lamp || roof || beam || ground;
}

using Symbol = std::function<bool(float, float)>;

Symbol SymbolOf(int value, bool speed)
{
    if (speed && (value == 3 || value == 4))
        return Ferry;
    if (speed && value == 6)
        return Lighthouse;
    return nullptr;
}

// Distance from (x, y) to the nearest pip centre of a face, in cell units.
float PipDistance(const std::vector<Pip>& pips, float x, float y, float& dx, float& dy)
{
    float best = 10.0f;
    for (const Pip& p : pips) {
        const float d = std::hypot(x - p.x, y - p.y);
        if (d < best) {
            best = d;
            dx = x - p.x;
            dy = y - p.y;
        }
    }
    return best;
}

uint8_t Byte(float v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Calls `pixel(value, x, y, out)` for every texel of the skin's six cells,
// with x and y in cell units; texels of the unused cells stay as `blank`.
RgbaImage Paint(
    const std::function<void(int, float, float, float (&)[3])>& pixel, const float (&blank)[3])
{
    RgbaImage image;
    image.width = kCell * kColumns;
    image.height = kCell * kRows;
    image.pixels.resize(size_t(image.width) * image.height * 4);
    for (unsigned py = 0; py < image.height; ++py) {
        for (unsigned px = 0; px < image.width; ++px) {
            const int value = int(py / kCell * kColumns + px / kCell) + 1;
            float rgb[3] = {blank[0], blank[1], blank[2]};
            if (value <= 6) {
                const float x = (float(px % kCell) + 0.5f) / kCell;
                const float y = (float(py % kCell) + 0.5f) / kCell;
                pixel(value, x, y, rgb);
            }
            uint8_t* out = &image.pixels[(size_t(py) * image.width + px) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = Byte(rgb[c]);
            out[3] = 255;
        }
    }
    return image;
}

// How far into the edge's rounding (x, y) lies: 0 on the flat face, 1 at the
// edge; `nx`, `ny` point outwards.
float Rounding(float x, float y, float& nx, float& ny)
{
    const float ex = std::min(x, 1 - x), ey = std::min(y, 1 - y);
    const float rx = std::max(0.0f, 1 - ex / kBevel), ry = std::max(0.0f, 1 - ey / kBevel);
    nx = x < 0.5f ? -rx : rx;
    ny = y < 0.5f ? -ry : ry;
    return std::max(rx, ry);
}

} // namespace

Json::Value DieMesh(float size, const std::string& material)
{
    Json::Value mesh = BoxMesh({size, size, size}, material);
    Json::Value& uvs = mesh["uvs"];
    for (Json::ArrayIndex i = 0; i < uvs.size(); ++i) {
        const int cell = kFaceValue[i / 4] - 1;
        const float column = float(cell % kColumns), row = float(cell / kColumns);
        uvs[i][0] = (column + uvs[i][0].asFloat()) / float(kColumns);
        uvs[i][1] = (row + uvs[i][1].asFloat()) / float(kRows);
    }
    mesh["tangents"] = true;
    return mesh;
}

RgbaImage DiceSkin(bool speed)
{
    // Ivory and ink for the plain dice, sea blue and paper for the speed die.
    const float ivory[3] = {0xF4 / 255.0f, 0xEF / 255.0f, 0xE3 / 255.0f};
    const float ink[3] = {0x1E / 255.0f, 0x26 / 255.0f, 0x30 / 255.0f};
    const float sea[3] = {0x2F / 255.0f, 0x6F / 255.0f, 0x8F / 255.0f};
    const float(&body)[3] = speed ? sea : ivory;
    const float(&mark)[3] = speed ? ivory : ink;
    return Paint(
        [&](int value, float x, float y, float(&rgb)[3]) {
            float nx, ny, dx = 0, dy = 0;
            const float edge = Rounding(x, y, nx, ny);
            const std::vector<Pip> pips = PipsOf(PipCount(value, speed));
            const bool pip
                = PipCount(value, speed) > 0 && PipDistance(pips, x, y, dx, dy) < kPipRadius;
            const Symbol symbol = SymbolOf(value, speed);
            const bool marked = pip || (symbol && symbol(x, y));
            for (int c = 0; c < 3; ++c)
                rgb[c] = (marked ? mark[c] : body[c]) * (1.0f - 0.12f * edge * edge);
        },
        body);
}

RgbaImage DiceNormalMap(bool speed)
{
    const float flat[3] = {0.5f, 0.5f, 1.0f};
    return Paint(
        [&](int value, float x, float y, float(&rgb)[3]) {
            float nx, ny, dx = 0, dy = 0;
            Rounding(x, y, nx, ny);
            nx *= 0.7f;
            ny *= 0.7f;
            // A pip is a shallow cup: its rim slopes towards its centre.
            const int count = PipCount(value, speed);
            const float d = count > 0 ? PipDistance(PipsOf(count), x, y, dx, dy) : 10.0f;
            if (d < kPipRadius && d > kPipRadius * 0.55f) {
                nx -= 0.6f * dx / d;
                ny -= 0.6f * dy / d;
            }
            // Texture y runs down the image, tangent-space y up it.
            const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
            rgb[0] = 0.5f + 0.5f * nx / len;
            rgb[1] = 0.5f - 0.5f * ny / len;
            rgb[2] = 0.5f + 0.5f / len;
        },
        flat);
}
