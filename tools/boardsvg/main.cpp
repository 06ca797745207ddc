// boardsvg RULEPACK.json OUTPUT.svg
// Draws the board of a rule pack as a vector document: forty squares around
// the edge (corners 131 units, sides 82 units wide, 1000 x 1000 in all), a
// colour band on each street, and the texts that change with the language or
// the rules as dynamic groups whose text is a key: "name.N" for a square's
// name and "cost.N" for its price. The board-art renderer translates the keys.

#include "ToolFiles.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

constexpr int kCorner = 131;
constexpr int kSide = 82;
constexpr int kBoard = 2 * kCorner + 9 * kSide; // 1000

// Our own palette for the eight street groups.
const char* const kGroupColours[]
    = {"#7A4B2A", "#8FD3F0", "#C8449A", "#F08A24", "#D7262E", "#F2D21B", "#2E9E4F", "#2D4FA3"};

struct Frame {
    int ox, oy; // the square's inner-edge origin
    int ax, ay; // its width direction; depth runs outwards, a quarter turn clockwise from it
};

// The local frame of side square k (1 to 9) on side 0 (bottom) to 3 (right),
// upright for a player sitting at that side.
Frame SideFrame(int side, int k)
{
    const int near = kBoard - kCorner;
    switch (side) {
    case 0:
        return {near - k * kSide, near, 1, 0};
    case 1:
        return {kCorner, near - k * kSide, 0, 1};
    case 2:
        return {kCorner + k * kSide, kCorner, -1, 0};
    default:
        return {near, kCorner + k * kSide, 0, -1};
    }
}

std::string Matrix(const Frame& f)
{
    std::ostringstream out;
    out << "matrix(" << f.ax << " " << f.ay << " " << -f.ay << " " << f.ax << " " << f.ox << " "
        << f.oy << ")";
    return out.str();
}

void Square(std::ostringstream& out, std::ostringstream& texts, int index,
    const Json::Value& square, const Frame& f)
{
    const int group = square["group"].isInt() ? square["group"].asInt() : -1;
    const int cost = square["cost"].isInt() ? square["cost"].asInt() : 0;
    // Each shape carries its square's frame: a group's transform does not move its children.
    out << "  <rect transform=\"" << Matrix(f) << "\" width=\"" << kSide << "\" height=\""
        << kCorner << "\" fill=\"#F4EEDC\" stroke=\"#1E1E1E\" stroke-width=\"2\"/>\n";
    if (group >= 1 && group <= 8)
        out << "  <rect transform=\"" << Matrix(f) << "\" width=\"" << kSide
            << "\" height=\"26\" fill=\"" << kGroupColours[group - 1]
            << "\" stroke=\"#1E1E1E\" stroke-width=\"2\"/>\n";
    texts << "    <g id=\"name:" << index << ":_\" transform=\"" << Matrix(f) << "\">\n"
          << "      <rect id=\"center.middle:box\" y=\"30\" width=\"" << kSide
          << "\" height=\"44\" fill=\"none\"/>\n"
          << "      <text font-family=\"DejaVu Sans\" font-size=\"11\">name." << index
          << "</text>\n"
          << "    </g>\n";
    if (cost > 0)
        texts << "    <g id=\"cost:" << index << ":_\" transform=\"" << Matrix(f) << "\">\n"
              << "      <rect id=\"center.bottom:box\" y=\"100\" width=\"" << kSide
              << "\" height=\"26\" fill=\"none\"/>\n"
              << "      <text font-family=\"DejaVu Sans\" font-size=\"11\">cost." << index
              << "</text>\n"
              << "    </g>\n";
}

void Corner(std::ostringstream& out, std::ostringstream& texts, int index, int x, int y)
{
    out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << kCorner << "\" height=\""
        << kCorner << "\" fill=\"#E9DFC4\" stroke=\"#1E1E1E\" stroke-width=\"2\"/>\n";
    texts << "    <g id=\"name:" << index << ":_\">\n"
          << "      <rect id=\"center.middle:box\" x=\"" << x << "\" y=\"" << y << "\" width=\""
          << kCorner << "\" height=\"" << kCorner << "\" fill=\"none\"/>\n"
          << "      <text font-family=\"DejaVu Sans\" font-size=\"14\">name." << index
          << "</text>\n"
          << "    </g>\n";
}

std::string Document(const Json::Value& squares)
{
    std::ostringstream out, texts;
    const int near = kBoard - kCorner;
    const int corners[4][2] = {{near, near}, {0, near}, {0, 0}, {near, 0}};
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\""
        << kBoard << "\" height=\"" << kBoard << "\">\n"
        << "  <rect width=\"" << kBoard << "\" height=\"" << kBoard << "\" fill=\"#CFE3C8\"/>\n"
        << "  <rect x=\"" << kCorner << "\" y=\"" << kCorner << "\" width=\"" << 9 * kSide
        << "\" height=\"" << 9 * kSide
        << "\" fill=\"#B9D7B0\" stroke=\"#1E1E1E\" stroke-width=\"3\"/>\n"
        << "  <line x1=\"260\" y1=\"740\" x2=\"740\" y2=\"260\" stroke=\"#8FB886\" "
           "stroke-width=\"24\"/>\n"
        << "  <rect id=\"drafting:grid\" width=\"" << kBoard << "\" height=\"" << kBoard
        << "\" fill=\"#FF00FF\"/>\n";
    for (int side = 0; side < 4; ++side) {
        Corner(out, texts, side * 10, corners[side][0], corners[side][1]);
        for (int k = 1; k <= 9; ++k)
            Square(out, texts, side * 10 + k, squares[side * 10 + k], SideFrame(side, k));
    }
    out << "  <g id=\"dynamic:texts\">\n"
        << texts.str()
        << "    <g id=\"title:_\" transform=\"matrix(0.7071 -0.7071 0.7071 0.7071 0 0)\">\n"
        << "      <rect id=\"center.middle:box\" x=\"-150\" y=\"640\" width=\"300\" height=\"80\" "
           "fill=\"none\"/>\n"
        << "      <text font-family=\"DejaVu Sans\" font-size=\"48\">board.title</text>\n"
        << "    </g>\n  </g>\n</svg>\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: boardsvg RULEPACK.json OUTPUT.svg\n");
        return 2;
    }
    Json::Value root;
    std::string error;
    if (!ToolFiles::ReadJsonObject(argv[1], root, error)) {
        std::fprintf(stderr, "boardsvg: cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const Json::Value& rules = root["rules"];
    const Json::Value& squares = rules.isObject() ? rules["squares"] : rules;
    if (!squares.isArray() || squares.size() != 40) {
        std::fprintf(stderr, "boardsvg: %s has no board of 40 squares\n", argv[1]);
        return 1;
    }
    if (!ToolFiles::WriteAtomically(argv[2], Document(squares))) {
        std::fprintf(stderr, "boardsvg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
