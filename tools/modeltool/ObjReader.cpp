/*
 * Parses OBJ text line by line into one Mesh. "v", "vt" and "vn" lines fill file-wide lists, "o"
 * and "g" lines switch whether later faces are taken, and each taken "f" line turns its corners
 * into vertex indices. A map from each distinct position/texture/normal index triple to its output
 * index lets faces share vertices. Each new triple appends its data to the mesh, so the mesh's
 * arrays stay parallel. Polygons become triangle fans, and the first error stops reading with the
 * line number in `error`.
 */
#include "ObjReader.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace ModelTool {

namespace {

// An OBJ index (1-based, or negative from the end) to 0-based; -1 when absent
// or out of range (`bad` set for out of range).
long resolve(const std::string& text, size_t count, bool& bad)
{
    // An empty part, as the texture slot in "3//5", is absent rather than bad.
    if (text.empty())
        return -1;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Trailing text such as "3x" is an error, and so is index 0, which OBJ never uses.
    if (*end != '\0' || v == 0) {
        bad = true;
        return -1;
    }
    // Positive indices count from 1 and negative ones back from the end: with 10 entries, 3 gives
    // 2 and -1 gives 9.
    const long index = v > 0 ? v - 1 : static_cast<long>(count) + v;
    if (index < 0 || index >= static_cast<long>(count)) {
        bad = true;
        return -1;
    }
    return index;
}

} // namespace

bool ReadObj(std::istream& in, const std::string& object, Mesh& mesh, std::string& error)
{
    std::vector<Vec3> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::map<std::tuple<long, long, long>, uint32_t> vertices;
    // With no object named, every face is taken; otherwise faces are skipped until an "o" or "g"
    // line matches.
    bool selected = object.empty();
    bool hasNormals = false, hasUVs = false, first = true;
    std::string line;
    int lineNumber = 0;
    mesh = Mesh {};
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // Vertex lines are stored whatever the selection, because face indices count over the
        // whole file.
        if (kind == "v" || kind == "vn") {
            Vec3 v {};
            if (!(fields >> v[0] >> v[1] >> v[2]))
                return fail("needs three numbers");
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            std::array<float, 2> t {};
            if (!(fields >> t[0] >> t[1]))
                return fail("needs two numbers");
            uvs.push_back({t[0], 1.0f - t[1]});
        } else if (kind == "o" || kind == "g") {
            std::string name;
            // The rest of the line, with leading spaces dropped, is the name, so names may contain
            // spaces.
            std::getline(fields >> std::ws, name);
            if (!object.empty())
                selected = name == object;
        } else if (kind == "f" && selected) {
            std::vector<uint32_t> polygon;
            std::string corner;
            while (fields >> corner) {
                std::string parts[3];
                std::istringstream split(corner);
                // A corner "p", "p/t", "p//n" or "p/t/n" leaves its missing parts empty, which
                // resolve treats as absent.
                for (std::string& part : parts) {
                    if (!std::getline(split, part, '/'))
                        break;
                }
                bool bad = false;
                const long p = resolve(parts[0], positions.size(), bad);
                const long t = resolve(parts[1], uvs.size(), bad);
                const long n = resolve(parts[2], normals.size(), bad);
                if (bad || p < 0)
                    return fail("bad vertex reference " + corner);
                // The first corner of the mesh fixes whether every vertex carries texture
                // coordinates and normals. A later corner that differs would leave mesh.uvs[0] or
                // mesh.normals out of step with the positions, so it is rejected.
                if (first) {
                    hasUVs = t >= 0;
                    hasNormals = n >= 0;
                    first = false;
                } else if (hasUVs != (t >= 0) || hasNormals != (n >= 0)) {
                    return fail("every corner must name the same parts (" + corner + ")");
                }
                const auto key = std::make_tuple(p, t, n);
                auto found = vertices.find(key);
                if (found == vertices.end()) {
                    // Checked before adding, so at most 65536 vertices exist and every index from
                    // 0 to 65535 fits the 16-bit faces below.
                    if (vertices.size() >= 65536)
                        return fail("more than 65536 vertices");
                    const auto index = static_cast<uint32_t>(vertices.size());
                    found = vertices.emplace(key, index).first;
                    const Vec3& position = positions[static_cast<size_t>(p)];
                    mesh.positions.insert(mesh.positions.end(), position.begin(), position.end());
                    if (hasUVs) {
                        const auto& uv = uvs[static_cast<size_t>(t)];
                        mesh.uvs[0].insert(mesh.uvs[0].end(), uv.begin(), uv.end());
                    }
                    if (hasNormals) {
                        const Vec3& normal = normals[static_cast<size_t>(n)];
                        mesh.normals.insert(mesh.normals.end(), normal.begin(), normal.end());
                    }
                }
                polygon.push_back(found->second);
            }
            if (polygon.size() < 3)
                return fail("a face needs three corners");
            // Fans around the first corner: a pentagon 0..4 gives triangles (0,1,2), (0,2,3) and
            // (0,3,4).
            for (size_t k = 1; k + 1 < polygon.size(); ++k) {
                mesh.faces.push_back(static_cast<uint16_t>(polygon[0]));
                mesh.faces.push_back(static_cast<uint16_t>(polygon[k]));
                mesh.faces.push_back(static_cast<uint16_t>(polygon[k + 1]));
            }
        }
    }
    // A selection that matched no faces ends here, including a named object that never appears in
    // the file.
    if (mesh.faces.empty()) {
        error = object.empty() ? "no faces" : "no faces in object " + object;
        return false;
    }
    return true;
}

} // namespace ModelTool
