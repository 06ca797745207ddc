/*
 * Turns a JSON model description into a Model, checking each entry and reporting the first problem
 * as "where: what" in m_error. read resets the model, then reads textures, materials, nodes, skins
 * and animations in that order. The order matters because each later list refers to earlier ones
 * by name: passes to texture files, meshes to material names, skins and animations to node names.
 * Nodes are read in two rounds, first their own data and then their parents by name. Animation
 * keys are resampled into one value per frame, and ComputeNormals and ComputeTangents derive
 * vertex data for meshes built here or read from OBJ files.
 */
#include "SourceReader.h"

#include "ObjReader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace ModelTool {

namespace {

// True only for an array of exactly `n` elements, each of them a number.
bool isNumberArray(const Json::Value& v, Json::ArrayIndex n)
{
    if (!v.isArray() || v.size() != n)
        return false;
    for (const Json::Value& e : v) {
        if (!e.isNumeric())
            return false;
    }
    return true;
}

// Numbers given flat or as groups of `per` (such as [[x, y, z], ...]).
bool readGroups(const Json::Value& v, unsigned per, std::vector<float>& out)
{
    out.clear();
    if (!v.isArray())
        return false;
    // Flat numbers and groups may be mixed, as in [1, 2, 3, [4, 5, 6]]. The total must still be a
    // multiple of `per`, so [1, 2] with per 3 fails.
    for (const Json::Value& e : v) {
        if (e.isNumeric()) {
            out.push_back(e.asFloat());
        } else if (isNumberArray(e, per)) {
            for (const Json::Value& x : e)
                out.push_back(x.asFloat());
        } else {
            return false;
        }
    }
    return out.size() % per == 0;
}

// Fills `out` only when `v` is exactly three numbers; otherwise `out` is left as it was.
bool readVec3(const Json::Value& v, Vec3& out)
{
    if (!isNumberArray(v, 3))
        return false;
    for (Json::ArrayIndex i = 0; i < 3; ++i)
        out[i] = v[i].asFloat();
    return true;
}

// The game adds the image extension to a texture's name when it loads it,
// so a name that already carries one names a file that is never there.
bool hasImageExtension(const std::string& name)
{
    // Compares the last four characters ignoring case, so "stone.PNG" is caught; a name shorter
    // than four characters never is.
    std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pvr" || tail == ".png";
}

// Each channel must lie in 0 to 1 and is scaled to a byte rounded to nearest: 0.5 gives
// lround(127.5) = 128. The negated test also rejects NaN.
bool readColor(const Json::Value& v, std::array<uint8_t, 3>& out)
{
    if (!isNumberArray(v, 3))
        return false;
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        const float c = v[i].asFloat();
        if (!(c >= 0.0f && c <= 1.0f))
            return false;
        out[i] = static_cast<uint8_t>(std::lround(c * 255.0f));
    }
    return true;
}

// One number for all three axes, or three numbers.
bool readScale(const Json::Value& v, Vec3& out)
{
    if (v.isNumeric()) {
        out = {v.asFloat(), v.asFloat(), v.asFloat()};
        return true;
    }
    return readVec3(v, out);
}

// 3 numbers: degrees about X, then Y, then Z; 4 numbers: a quaternion.
bool readRotation(const Json::Value& v, Quat& out)
{
    Vec3 degrees;
    if (readVec3(v, degrees)) {
        out = FromEulerDegrees(degrees);
        return true;
    }
    if (!isNumberArray(v, 4))
        return false;
    float length = 0.0f;
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        out[i] = v[i].asFloat();
        length += out[i] * out[i];
    }
    // A quaternion of near-zero length cannot be normalised and is rejected. Otherwise each part
    // is divided by the length, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (!(length > 1e-12f))
        return false;
    for (float& c : out)
        c /= std::sqrt(length);
    return true;
}

bool readMatrix(const Json::Value& v, Mat4& out)
{
    // The sixteen numbers are copied in the order given, which the callers' messages describe as
    // column by column.
    if (!isNumberArray(v, 16))
        return false;
    for (Json::ArrayIndex i = 0; i < 16; ++i)
        out[i] = v[i].asFloat();
    return true;
}

// One 32-bit FNV-1a step per byte: xor the byte in, then multiply by the FNV prime, wrapping
// modulo 2^32.
uint32_t fnv1a(uint32_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Materials of equal key are shared by the engine across files: the default
// key is a hash of everything the material holds.
uint32_t contentKey(const Material& m, const std::vector<Texture>& textures)
{
    // Starts from the FNV-1a offset basis and chains the name, then each pass's fields in order.
    // Texture uses contribute the file of the texture they name, not its id, so reordering
    // "textures" leaves the key unchanged.
    uint32_t h = fnv1a(2166136261u, m.name.data(), m.name.size());
    for (const MaterialPass& p : m.passes) {
        h = fnv1a(h, p.color.data(), 3);
        h = fnv1a(h, p.specular.data(), 3);
        h = fnv1a(h, &p.hasColor, 1);
        h = fnv1a(h, &p.hasSpecular, 1);
        h = fnv1a(h, &p.hasShininess, 1);
        h = fnv1a(h, &p.shininess, 4);
        h = fnv1a(h, &p.blend, 2);
        for (const auto& t : p.textures) {
            h = fnv1a(h, &t.unit, 2);
            for (const Texture& texture : textures) {
                if (texture.id == t.texture)
                    h = fnv1a(h, texture.file.data(), texture.file.size());
            }
        }
    }
    // Zero is never returned: a hash of 0 becomes 1.
    return h != 0 ? h : 1;
}

} // namespace

// Keeps only the newest message; callers return this false straight up, so the first failure is
// what remains.
bool SourceReader::fail(const std::string& where, const std::string& what)
{
    m_error = where + ": " + what;
    return false;
}

bool SourceReader::read(const Json::Value& source, const std::string& base, Model& model)
{
    // m_pModel points at the caller's model for the whole read, and every read* member fills it
    // through that pointer.
    model = Model {};
    m_pModel = &model;
    m_base = base;
    m_error.clear();
    if (!source.isObject())
        return fail("source", "must be a JSON object");
    // Any top-level key outside these five is rejected, so a misspelt entry name is reported
    // rather than ignored.
    static const std::set<std::string> known {
        "textures", "materials", "nodes", "skins", "animations"};
    for (const std::string& key : source.getMemberNames()) {
        if (!known.count(key))
            return fail("source", "unknown entry \"" + key + "\"");
    }
    try {
        // The && chain stops at the first failing list, so m_error holds only that list's message.
        // A missing list reads as null, which each reader accepts as empty.
        return readTextures(source["textures"]) && readMaterials(source["materials"])
            && readNodes(source["nodes"]) && readSkins(source["skins"])
            && readAnimations(source["animations"]);
    } catch (const Json::Exception& e) {
        // A value of the wrong kind where the format wants text or a number.
        return fail("source", std::string("malformed: ") + e.what());
    }
}

bool SourceReader::readTextures(const Json::Value& list)
{
    if (list.isNull())
        return true;
    if (!list.isArray())
        return fail("textures", "must be a list");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const std::string where = "textures[" + std::to_string(i) + "]";
        const Json::Value& v = list[i];
        Texture t;
        // Ids count from 1 in list order, so 0 is never a texture id and readPass uses it to mean
        // no match.
        t.id = i + 1;
        t.file = v["file"].asString();
        if (t.file.empty())
            return fail(where, "needs a \"file\"");
        if (hasImageExtension(t.file))
            return fail(where, "\"" + t.file + "\" goes without its extension: the game adds it");
        m_pModel->textures.push_back(t);
    }
    return true;
}

bool SourceReader::readPass(const Json::Value& v, const std::string& where, MaterialPass& pass)
{
    // Each present field sets its flag before being checked, so a pass may leave color, specular
    // or shininess unset.
    if (v.isMember("color")) {
        pass.hasColor = true;
        if (!readColor(v["color"], pass.color))
            return fail(where, "\"color\" is three numbers from 0 to 1");
    }
    if (v.isMember("specular")) {
        pass.hasSpecular = true;
        if (!readColor(v["specular"], pass.specular))
            return fail(where, "\"specular\" is three numbers from 0 to 1");
    }
    if (v.isMember("shininess")) {
        pass.hasShininess = true;
        pass.shininess = v["shininess"].asFloat();
        // Written as a negated test so NaN fails too.
        if (!(pass.shininess >= 0.0f))
            return fail(where, "\"shininess\" is a number of at least 0");
    }
    // The single "texture" shorthand is appended to the "textures" list as one more use, on unit 0
    // unless it says otherwise.
    Json::Value uses = v["textures"];
    if (v.isMember("texture")) {
        Json::Value one;
        one["texture"] = v["texture"];
        uses.append(one);
    }
    for (const Json::Value& use : uses) {
        const std::string file = use["texture"].asString();
        MaterialPass::TextureUse u;
        u.unit = static_cast<uint16_t>(use.get("unit", 0).asUInt());
        // Matches by file name. With a file listed twice, the later texture's id wins, because the
        // loop does not stop at the first match.
        for (const Texture& t : m_pModel->textures) {
            if (t.file == file)
                u.texture = t.id;
        }
        if (u.texture == 0)
            return fail(where, "texture \"" + file + "\" is not in \"textures\"");
        if (u.unit > 7)
            return fail(where, "texture units are 0 to 7");
        pass.textures.push_back(u);
    }
    // "alpha" stores 1 and "additive" stores 2; "none", also the default, leaves pass.blend as
    // MaterialPass starts it.
    const std::string blend = v.get("blend", "none").asString();
    if (blend == "alpha")
        pass.blend = 1;
    else if (blend == "additive")
        pass.blend = 2;
    else if (blend != "none")
        return fail(where, "\"blend\" is \"none\", \"alpha\" or \"additive\"");
    return true;
}

bool SourceReader::readMaterials(const Json::Value& list)
{
    if (list.isNull())
        return true;
    if (!list.isArray())
        return fail("materials", "must be a list");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& v = list[i];
        Material m;
        // Ids count from 1 as for textures; readMesh looks materials up by name and stores this
        // id.
        m.id = i + 1;
        m.name = v["name"].asString();
        const std::string where = "materials[" + std::to_string(i) + "] (" + m.name + ")";
        if (m.name.empty())
            return fail(where, "needs a \"name\"");
        // Names must be unique because meshes refer to materials by name.
        for (const Material& other : m_pModel->materials) {
            if (other.name == m.name)
                return fail(where, "name used twice");
        }
        // Without "passes" the material's own fields make its one pass.
        Json::Value passes = v["passes"];
        if (!v.isMember("passes"))
            passes.append(v);
        // An explicit empty "passes" list is rejected.
        if (passes.empty())
            return fail(where, "needs at least one pass");
        for (Json::ArrayIndex p = 0; p < passes.size(); ++p) {
            MaterialPass pass;
            if (!readPass(passes[p], where + " pass " + std::to_string(p), pass))
                return false;
            m.passes.push_back(pass);
        }
        // An explicit "key" replaces the content hash. The hash is computed only after all passes
        // are read, so it covers every one of them.
        m.key = v.isMember("key") ? v["key"].asUInt() : contentKey(m, m_pModel->textures);
        m_pModel->materials.push_back(m);
    }
    return true;
}

bool SourceReader::readMesh(const Json::Value& v, const std::string& where, Mesh& mesh)
{
    if (v.isMember("obj")) {
        // The OBJ path is taken relative to m_base, the base passed to read.
        const std::filesystem::path path = std::filesystem::path(m_base) / v["obj"].asString();
        std::ifstream in(path);
        if (!in)
            return fail(where, "cannot read " + path.string());
        std::string error;
        // "object" picks an OBJ object or group; empty reads every face.
        if (!ReadObj(in, v.get("object", "").asString(), mesh, error))
            return fail(where, path.filename().string() + ": " + error);
    } else {
        std::vector<float> faces;
        // Positions, faces and the optional per-vertex arrays accept flat or grouped numbers;
        // positions and faces must be present and non-empty.
        if (!readGroups(v["positions"], 3, mesh.positions) || mesh.positions.empty())
            return fail(where, "needs \"positions\" (x, y, z a vertex) or an \"obj\" file");
        if (!readGroups(v["faces"], 3, faces) || faces.empty())
            return fail(where, "needs \"faces\" (three vertex numbers a triangle)");
        // Checked before the faces so each face number can be narrowed to 16 bits: 65536 vertices
        // use numbers 0 to 65535.
        if (mesh.vertexCount() > 65536)
            return fail(where, "more than 65536 vertices");
        for (float f : faces) {
            // Each face number must be whole and below the vertex count. With 4 vertices, 3 passes
            // while 4 and 1.5 fail.
            if (!(f >= 0.0f && f < static_cast<float>(mesh.vertexCount())) || f != std::floor(f))
                return fail(where, "face vertex " + std::to_string(f) + " is not a vertex number");
            mesh.faces.push_back(static_cast<uint16_t>(f));
        }
        const size_t n = mesh.vertexCount();
        // A string here is a request such as "auto", handled below, not data. Numbers must give
        // exactly three per vertex.
        if (v.isMember("normals") && !v["normals"].isString()
            && (!readGroups(v["normals"], 3, mesh.normals) || mesh.normals.size() != n * 3))
            return fail(where, "\"normals\" needs three numbers a vertex");
        const char* uvNames[2] = {"uvs", "uvs2"};
        for (int set = 0; set < 2; ++set) {
            if (v.isMember(uvNames[set])
                && (!readGroups(v[uvNames[set]], 2, mesh.uvs[set])
                    || mesh.uvs[set].size() != n * 2))
                return fail(
                    where, std::string("\"") + uvNames[set] + "\" needs two numbers a vertex");
        }
        // Colours take four numbers per vertex, each 0 to 1, stored as bytes rounded to nearest
        // the same way readColor does.
        if (v.isMember("colors")) {
            std::vector<float> colors;
            if (!readGroups(v["colors"], 4, colors) || colors.size() != n * 4)
                return fail(where, "\"colors\" needs four numbers from 0 to 1 a vertex");
            for (float c : colors) {
                if (!(c >= 0.0f && c <= 1.0f))
                    return fail(where, "\"colors\" needs four numbers from 0 to 1 a vertex");
                mesh.colors.push_back(static_cast<uint8_t>(std::lround(c * 255.0f)));
            }
        }
    }
    // Only inline data reads "uvs2", so an "obj" mesh that names it is rejected.
    if (v.isMember("uvs2") && v.isMember("obj"))
        return fail(where, "a second UV set needs inline vertices");
    // For inline data, a second texture set without a first is rejected.
    if (!mesh.uvs[1].empty() && mesh.uvs[0].empty())
        return fail(where, "\"uvs2\" needs \"uvs\"");
    // Runs after the faces are known, since ComputeNormals works from the triangles. An OBJ file
    // without normals always gets computed ones.
    if ((v["normals"].isString() && v["normals"].asString() == "auto")
        || (v.isMember("obj") && mesh.normals.empty()))
        ComputeNormals(mesh);
    // Comes after the normals step, so a mesh with "auto" normals may also ask for tangents.
    if (v.get("tangents", false).asBool() && !ComputeTangents(mesh))
        return fail(where, "tangents need normals and \"uvs\"");
    // As with textures, a single "material" is appended to the "materials" list, and each name
    // resolves to a material id.
    Json::Value materials = v["materials"];
    if (v.isMember("material"))
        materials.append(v["material"]);
    for (const Json::Value& name : materials) {
        uint32_t id = 0;
        for (const Material& m : m_pModel->materials) {
            if (m.name == name.asString())
                id = m.id;
        }
        if (id == 0)
            return fail(where, "material \"" + name.asString() + "\" is not in \"materials\"");
        mesh.materials.push_back(id);
    }
    mesh.deformable = v.get("deformable", false).asBool();
    // Culling is 1 when "culling" is not given.
    mesh.culling = v.get("culling", 1).asUInt();
    return true;
}

bool SourceReader::readNodes(const Json::Value& list)
{
    if (list.isNull())
        return true;
    if (!list.isArray())
        return fail("nodes", "must be a list");
    // Ids already taken. By default a node's id is its list position plus one, so node 0 given
    // "id": 2 collides with node 1's default 2.
    std::set<uint32_t> ids;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& v = list[i];
        Node n;
        n.name = v["name"].asString();
        const std::string where = "nodes[" + std::to_string(i) + "] (" + n.name + ")";
        n.localId = v.get("id", i + 1).asUInt();
        if (n.localId == 0 || !ids.insert(n.localId).second)
            return fail(where, "\"id\" must be non-zero and used once");
        // A "link" of 0 means none yet; linkedNode gives the node one when a skin or animation
        // names it.
        n.linkId = v.get("link", 0).asUInt();
        if (v.isMember("position") && !readVec3(v["position"], n.position))
            return fail(where, "\"position\" is three numbers");
        if (v.isMember("scale") && !readScale(v["scale"], n.scale))
            return fail(where, "\"scale\" is a number or three numbers");
        if (v.isMember("rotation") && !readRotation(v["rotation"], n.rotation))
            return fail(
                where, "\"rotation\" is three angles in degrees or a quaternion x, y, z, w");
        // Each bool adds as 0 or 1, counting how many of the three kinds are present; a node with
        // none keeps Node's default kind.
        const int kinds = v.isMember("mesh") + v.isMember("light") + v.isMember("camera");
        if (kinds > 1)
            return fail(where, "a node is one of mesh, light and camera");
        if (v.isMember("mesh")) {
            n.kind = Node::Kind::kMesh;
            if (!readMesh(v["mesh"], where, n.mesh))
                return false;
        } else if (v.isMember("light")) {
            const Json::Value& l = v["light"];
            n.kind = Node::Kind::kLight;
            const std::string type = l.get("type", "positional").asString();
            if (type != "positional" && type != "directional")
                return fail(where, "light \"type\" is \"positional\" or \"directional\"");
            // Directional lights are stored as 1 and positional ones as 0.
            n.light.type = type == "directional" ? 1 : 0;
            if (l.isMember("color") && !readColor(l["color"], n.light.color))
                return fail(where, "light \"color\" is three numbers from 0 to 1");
            n.light.intensity = l.get("intensity", 1.0).asFloat();
            n.light.coneDegrees = l.get("cone", 0.0).asFloat();
            n.light.exponent = l.get("exponent", 0.0).asFloat();
            // Negated tests, so a NaN value fails every range.
            if (!(n.light.intensity >= 0 && n.light.intensity <= 1) || !(n.light.coneDegrees >= 0)
                || !(n.light.coneDegrees <= 90)
                || !(n.light.exponent >= 0 && n.light.exponent <= 128))
                return fail(
                    where, "light intensity 0 to 1, cone 0 to 90 degrees, exponent 0 to 128");
        } else if (v.isMember("camera")) {
            const Json::Value& c = v["camera"];
            n.kind = Node::Kind::kCamera;
            n.camera.nearDistance = c.get("near", 2.0).asFloat();
            n.camera.farDistance = c.get("far", 2000.0).asFloat();
            n.camera.halfFovDegrees = c.get("fov", 22.5).asFloat();
            // "fov" is stored as a half angle and must lie strictly between 0 and 90 degrees.
            if (!(n.camera.nearDistance > 0 && n.camera.farDistance > n.camera.nearDistance)
                || !(n.camera.halfFovDegrees > 0 && n.camera.halfFovDegrees < 90))
                return fail(where, "camera needs 0 < near < far and 0 < fov < 90 degrees");
        }
        m_pModel->nodes.push_back(std::move(n));
    }
    // Parents are linked only after every node exists, so a node may name a parent that comes
    // later in the list.
    return linkParents(list);
}

bool SourceReader::linkParents(const Json::Value& list)
{
    auto& nodes = m_pModel->nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Node i was built from list[i]: every entry either pushes exactly one node or ends the
        // read.
        const Json::Value& parent = list[static_cast<Json::ArrayIndex>(i)]["parent"];
        if (parent.isNull())
            continue;
        const std::string where = "nodes[" + std::to_string(i) + "] (" + nodes[i].name + ")";
        Node* found = nullptr;
        for (Node& n : nodes) {
            if (n.name == parent.asString()) {
                // A parent name shared by two nodes is ambiguous and fails; naming the node itself
                // fails below.
                if (found != nullptr)
                    return fail(where, "parent name \"" + parent.asString() + "\" is not unique");
                found = &n;
            }
        }
        if (found == nullptr || found == &nodes[i])
            return fail(where, "parent \"" + parent.asString() + "\" is not another node");
        // Parents are kept as ids; worldMatrix and the loop check below walk them by id.
        nodes[i].parentId = found->localId;
    }
    // Parents must not loop.
    for (const Node& start : nodes) {
        uint32_t id = start.parentId;
        // Walks up from each node. A chain without a loop reaches id 0 within nodes.size() steps,
        // so more steps mean a cycle. With A the parent of B and B the parent of A, the walk from
        // A goes B, A, B and fails on the fourth step.
        for (size_t steps = 0; id != 0; ++steps) {
            if (steps > nodes.size())
                return fail("nodes", "parents of \"" + start.name + "\" loop");
            uint32_t next = 0;
            for (const Node& n : nodes) {
                if (n.localId == id)
                    next = n.parentId;
            }
            id = next;
        }
    }
    return true;
}

// Finds the one node with this name and sets m_error when none or several match; callers put their
// own location before m_error.
Node* SourceReader::linkedNode(const std::string& name)
{
    Node* found = nullptr;
    for (Node& n : m_pModel->nodes) {
        if (n.name == name) {
            if (found != nullptr) {
                m_error = "node name \"" + name + "\" is not unique";
                return nullptr;
            }
            found = &n;
        }
    }
    if (found == nullptr) {
        m_error = "no node named \"" + name + "\"";
        return nullptr;
    }
    // A node named by a skin or animation without its own "link" takes its local id as link id,
    // and the skin or animation stores that value.
    if (found->linkId == 0)
        found->linkId = found->localId;
    return found;
}

Mat4 SourceReader::worldMatrix(const Node& node) const
{
    // Starts from the node's own transform and multiplies each ancestor on the left, so the result
    // is root × … × parent × node.
    Mat4 m = FromTransform(node.position, node.rotation, node.scale);
    for (uint32_t id = node.parentId; id != 0;) {
        const Node* parent = nullptr;
        for (const Node& n : m_pModel->nodes) {
            if (n.localId == id)
                parent = &n;
        }
        // An id that no node has ends the walk there.
        if (parent == nullptr)
            break;
        m = Multiply(FromTransform(parent->position, parent->rotation, parent->scale), m);
        id = parent->parentId;
    }
    return m;
}

bool SourceReader::readSkins(const Json::Value& list)
{
    if (list.isNull())
        return true;
    if (!list.isArray())
        return fail("skins", "must be a list");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& v = list[i];
        const std::string where = "skins[" + std::to_string(i) + "]";
        Node* mesh = linkedNode(v["mesh"].asString());
        if (mesh == nullptr || mesh->kind != Node::Kind::kMesh)
            return fail(where, mesh == nullptr ? m_error : "\"mesh\" must name a mesh node");
        // A mesh named by a skin is marked deformable even when its node did not ask for it.
        mesh->mesh.deformable = true;
        Skin skin;
        skin.meshLinkId = mesh->linkId;
        // meshWorld is the mesh node's transform combined with all its ancestors.
        const Mat4 meshWorld = worldMatrix(*mesh);
        // By default joints and mesh meet in the scene's space: the pose
        // takes skinned vertices back into the mesh's own space.
        if (!InvertAffine(meshWorld, skin.meshPose))
            return fail(where, "the mesh's transform cannot be inverted");
        if (v.isMember("pose") && !readMatrix(v["pose"], skin.meshPose))
            return fail(where, "\"pose\" is 16 numbers, column by column");
        if (!v["joints"].isArray() || v["joints"].empty() || v["joints"].size() > 256)
            return fail(where, "needs 1 to 256 \"joints\"");
        for (const Json::Value& j : v["joints"]) {
            Node* joint = linkedNode(j["joint"].asString());
            if (joint == nullptr)
                return fail(where, m_error);
            JointInfluences influences;
            influences.jointLinkId = joint->linkId;
            Mat4 jointInverse;
            if (!InvertAffine(worldMatrix(*joint), jointInverse))
                return fail(where, "joint \"" + joint->name + "\" cannot be inverted");
            // By default a joint's inverse bind takes mesh-space vertices into the scene and then
            // into the joint's space, using the nodes' transforms as read.
            influences.inverseBind = Multiply(jointInverse, meshWorld);
            if (j.isMember("inverseBind") && !readMatrix(j["inverseBind"], influences.inverseBind))
                return fail(where, "\"inverseBind\" is 16 numbers, column by column");
            for (const Json::Value& w : j["weights"]) {
                // Each weight is [vertex number, weight]: the vertex must exist in the mesh and
                // the weight must be above 0. On a mesh of 4 vertices, [3, 0.5] passes and [4,
                // 0.5] fails.
                if (!isNumberArray(w, 2) || w[0].asInt64() < 0
                    || w[0].asInt64() >= mesh->mesh.vertexCount() || !(w[1].asFloat() > 0.0f))
                    return fail(where,
                        "joint \"" + joint->name
                            + "\": each weight is [vertex number, weight above 0]");
                influences.vertices.push_back(w[0].asUInt());
                influences.weights.push_back(w[1].asFloat());
            }
            skin.joints.push_back(std::move(influences));
        }
        m_pModel->skins.push_back(std::move(skin));
    }
    return true;
}

bool SourceReader::readAnimations(const Json::Value& list)
{
    if (list.isNull())
        return true;
    if (!list.isArray())
        return fail("animations", "must be a list");
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& v = list[i];
        const std::string where = "animations[" + std::to_string(i) + "]";
        Node* node = linkedNode(v["node"].asString());
        if (node == nullptr)
            return fail(where, m_error);
        struct Key {
            float frame;
            Json::Value value;
        };
        // Keys are grouped per part, so one key may set any of position, rotation and scale, and
        // each part keeps its own frames.
        std::map<std::string, std::vector<Key>> parts;
        float last = 0.0f;
        for (const Json::Value& k : v["keys"]) {
            const float frame = k["frame"].asFloat();
            // Frames must be whole numbers from 0 to 65535; `last` tracks the highest frame across
            // all parts.
            if (!k["frame"].isNumeric() || frame < 0 || frame != std::floor(frame) || frame > 65535)
                return fail(where, "each key needs a whole \"frame\" from 0 to 65535");
            last = std::max(last, frame);
            for (const char* part : {"position", "rotation", "scale"}) {
                if (!k.isMember(part))
                    continue;
                std::vector<Key>& keys = parts[part];
                // Within a part, frames must rise strictly, so a repeated frame also fails.
                if (!keys.empty() && keys.back().frame >= frame)
                    return fail(where, std::string(part) + " keys must come in increasing frames");
                keys.push_back({frame, k[part]});
            }
        }
        if (parts.empty())
            return fail(where, "needs \"keys\" with a position, rotation or scale");
        Animation a;
        a.nodeLinkId = node->linkId;
        // Without "frames" the animation ends at the last key: keys up to frame 9 give 10 frames.
        // A longer "frames" is allowed, and the parts then hold their last values.
        a.frameCount = v.get("frames", static_cast<unsigned>(last) + 1).asUInt();
        if (a.frameCount == 0 || a.frameCount > 65535
            || a.frameCount < static_cast<unsigned>(last) + 1)
            return fail(where, "\"frames\" must cover the keys and be at most 65535");
        // Every frame gets a key: between given keys positions and scales
        // move linearly and rotations by slerp; before the first and after
        // the last key the part holds.
        for (auto& [part, keys] : parts) {
            const bool rotation = part == "rotation";
            std::vector<Vec3> vectors;
            std::vector<Quat> quaternions;
            for (const Key& k : keys) {
                Vec3 v3 {};
                Quat q {};
                // Rotation keys take angles or quaternions, scale keys one or three numbers, and
                // position keys three numbers. Both lists get one entry per key, so k0 and k1
                // index either list.
                const bool ok = rotation ? readRotation(k.value, q)
                    : part == "scale"    ? readScale(k.value, v3)
                                         : readVec3(k.value, v3);
                if (!ok)
                    return fail(where,
                        "bad " + part + " at frame " + std::to_string(static_cast<int>(k.frame)));
                vectors.push_back(v3);
                quaternions.push_back(q);
            }
            for (uint32_t f = 0; f < a.frameCount; ++f) {
                size_t next = 0;
                // next becomes the first key at or after frame f. With keys at frames 0 and 10, f
                // = 4 gives next = 1, k0 = 0, k1 = 1, span 10 and t = 0.4.
                while (next < keys.size() && keys[next].frame < static_cast<float>(f))
                    ++next;
                size_t k0 = next == 0 ? 0 : next - 1,
                       k1 = next < keys.size() ? next : keys.size() - 1;
                // Before the first key k0 = k1 = 0, and after the last k0 = k1 = the last key, so
                // span is 0 and t is 0. An exact hit uses that key alone.
                if (next < keys.size() && keys[next].frame == static_cast<float>(f))
                    k0 = k1 = next;
                const float span = keys[k1].frame - keys[k0].frame;
                const float t = span > 0 ? (static_cast<float>(f) - keys[k0].frame) / span : 0.0f;
                if (rotation) {
                    a.rotation.push_back(Slerp(quaternions[k0], quaternions[k1], t));
                } else {
                    Vec3 value;
                    for (size_t c = 0; c < 3; ++c)
                        value[c] = vectors[k0][c] + (vectors[k1][c] - vectors[k0][c]) * t;
                    (part == "position" ? a.translation : a.scale).push_back(value);
                }
            }
        }
        m_pModel->animations.push_back(std::move(a));
    }
    return true;
}

void ComputeNormals(Mesh& mesh)
{
    // One float per position float, so three per vertex, each starting at zero.
    mesh.normals.assign(mesh.positions.size(), 0.0f);
    const auto& p = mesh.positions;
    for (size_t f = 0; f + 2 < mesh.faces.size(); f += 3) {
        const size_t a = mesh.faces[f] * 3u, b = mesh.faces[f + 1] * 3u, c = mesh.faces[f + 2] * 3u;
        const float u[3] = {p[b] - p[a], p[b + 1] - p[a + 1], p[b + 2] - p[a + 2]};
        const float v[3] = {p[c] - p[a], p[c + 1] - p[a + 1], p[c + 2] - p[a + 2]};
        // The unnormalised cross product has a length of twice the triangle's area, so larger
        // triangles weigh more in each corner's sum.
        const float n[3]
            = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (size_t corner : {a, b, c}) {
            for (size_t k = 0; k < 3; ++k)
                mesh.normals[corner + k] += n[k];
        }
    }
    for (size_t i = 0; i < mesh.normals.size(); i += 3) {
        float* n = &mesh.normals[i];
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0) {
            for (int k = 0; k < 3; ++k)
                n[k] /= length;
        } else {
            // A vertex on no triangle, or whose sums cancel, gets the up vector (0, 1, 0).
            n[0] = 0, n[1] = 1, n[2] = 0;
        }
    }
}

bool ComputeTangents(Mesh& mesh)
{
    const size_t n = mesh.vertexCount();
    // Needs three normal numbers and two first-set texture numbers per vertex; otherwise it
    // returns false with the mesh unchanged.
    if (mesh.normals.size() != n * 3 || mesh.uvs[0].size() != n * 2)
        return false;
    std::vector<float> sum(n * 3, 0.0f);
    const auto& p = mesh.positions;
    const auto& uv = mesh.uvs[0];
    for (size_t f = 0; f + 2 < mesh.faces.size(); f += 3) {
        const size_t i[3] = {mesh.faces[f], mesh.faces[f + 1], mesh.faces[f + 2]};
        float e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = p[i[1] * 3 + k] - p[i[0] * 3 + k];
            e2[k] = p[i[2] * 3 + k] - p[i[0] * 3 + k];
        }
        const float du1 = uv[i[1] * 2] - uv[i[0] * 2], dv1 = uv[i[1] * 2 + 1] - uv[i[0] * 2 + 1];
        const float du2 = uv[i[2] * 2] - uv[i[0] * 2], dv2 = uv[i[2] * 2 + 1] - uv[i[0] * 2 + 1];
        // The determinant of the texture-space edges. Near zero the triangle's texture coordinates
        // are degenerate, so that triangle adds nothing.
        const float det = du1 * dv2 - du2 * dv1;
        if (std::fabs(det) < 1e-12f)
            continue;
        // Solves e1 = du1·T + dv1·B and e2 = du2·T + dv2·B for the tangent T, and adds T,
        // unnormalised, to each corner's sum.
        for (size_t corner : i) {
            for (int k = 0; k < 3; ++k)
                sum[corner * 3 + k] += (e1[k] * dv2 - e2[k] * dv1) / det;
        }
    }
    mesh.tangents.resize(n * 3);
    for (size_t v = 0; v < n; ++v) {
        const float* normal = &mesh.normals[v * 3];
        float* t = &sum[v * 3];
        // Removes the part along the normal, so the tangent ends up perpendicular to it.
        const float d = t[0] * normal[0] + t[1] * normal[1] + t[2] * normal[2];
        float r[3] = {t[0] - normal[0] * d, t[1] - normal[1] * d, t[2] - normal[2] * d};
        float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        // The negated test sends a NaN length to the fallback as well.
        if (!(length > 1e-8f)) {
            // Any direction square to the normal.
            const float axis[3] = {std::fabs(normal[0]) < 0.9f ? 1.0f : 0.0f,
                std::fabs(normal[0]) < 0.9f ? 0.0f : 1.0f, 0.0f};
            // The X axis is used unless the normal's X part has a size of 0.9 or more, in which
            // case the Y axis is used; its projection on the normal is then subtracted.
            const float e = axis[0] * normal[0] + axis[1] * normal[1];
            r[0] = axis[0] - normal[0] * e, r[1] = axis[1] - normal[1] * e, r[2] = -normal[2] * e;
            length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        }
        // Each tangent is divided by its length, leaving a unit vector.
        for (int k = 0; k < 3; ++k)
            mesh.tangents[v * 3 + k] = r[k] / length;
    }
    return true;
}

} // namespace ModelTool
