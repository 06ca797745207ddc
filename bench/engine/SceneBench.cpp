// A scene of the board's size drawn headless at 1280 x 720: 280 static
// meshes and 20 skinned strips of two joints each (340 nodes), seen from
// above. The frame is timed whole and in its parts: update (20 joints bent
// and 10 nodes moved, then the tree), culling and sorting (opaque meshes
// far to near), skinning, and drawing (until GL has finished).

#include "EngineBenchGl.h"

#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txscene/TXG3DUtil.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txscreen/TXDeviceInfo.h"

#include "ModelFileWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tarnex;

// 280 boxes on a 20-wide grid, so 14 rows.
constexpr int kStatic = 280;
constexpr int kSkinned = 20;

// Appends an axis-aligned cube of half-extent size to node's mesh: one quad per axis and sign, so
// 24 vertices and 36 indices per call. localId picks material 1, 2 or 3. Multiplying p[u] by sign
// mirrors the negative face, so both faces of an axis turn the same way relative to their own
// normal. Indices are 16-bit offsets from the current vertex count, so the mesh must stay under
// 65536 vertices.
void addBox(ModelTool::Node& node, float size)
{
    node.kind = ModelTool::Node::Kind::kMesh;
    node.mesh.materials.push_back(1 + node.localId % 3);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<uint16_t>(node.mesh.vertexCount());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = sign * size;
                p[u] = c[0] * sign * size;
                p[v] = c[1] * size;
                n[axis] = sign;
                node.mesh.positions.insert(node.mesh.positions.end(), p, p + 3);
                node.mesh.normals.insert(node.mesh.normals.end(), n, n + 3);
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                node.mesh.faces.push_back(static_cast<uint16_t>(base + k));
        }
    }
}

// Builds the model that is serialised and then loaded. It holds three one-pass coloured materials,
// then the static pieces, then, for each skinned strip, a root bone, its tip bone and the strip
// mesh, pushed parent first. Ids run from 1 in that order, so the pieces take 1 to 280 and the
// skinned groups 281 to 340.
ModelTool::Model boardSizedModel()
{
    ModelTool::Model model;
    for (uint32_t m = 1; m <= 3; ++m) {
        ModelTool::Material material;
        material.id = m;
        material.key = 0xBE7C0 + m;
        material.name = "Paint" + std::to_string(m);
        ModelTool::MaterialPass pass;
        pass.hasColor = true;
        // m = 1 gives (80, 140, 180) and m = 3 gives (240, 140, 40), so every channel stays inside
        // a byte.
        pass.color = {static_cast<uint8_t>(80 * m), 140, static_cast<uint8_t>(250 - 70 * m)};
        material.passes.push_back(pass);
        model.materials.push_back(material);
    }
    uint32_t id = 1;
    for (int i = 0; i < kStatic; ++i) {
        ModelTool::Node n;
        n.localId = id++;
        n.name = "Piece" + std::to_string(i);
        // x runs from -9.5 to 9.5 and z from -6.5 to 6.5, which centres the grid on the origin.
        n.position = {static_cast<float>(i % 20) - 9.5f, 0.2f, static_cast<float>(i / 20) - 6.5f};
        addBox(n, 0.3f);
        model.nodes.push_back(n);
    }
    for (int s = 0; s < kSkinned; ++s) {
        ModelTool::Node bone0, bone1, strip;
        bone0.localId = bone0.linkId = id++;
        bone0.name = "Root" + std::to_string(s);
        // Ten roots in a row at z = -8 and ten at z = 8, with x from -4.5 to 4.5, beyond the
        // pieces' grid on z.
        bone0.position = {static_cast<float>(s % 10) - 4.5f, 0.5f, s < 10 ? -8.0f : 8.0f};
        bone1.localId = bone1.linkId = id++;
        bone1.parentId = bone0.localId;
        bone1.name = "Tip" + std::to_string(s);
        // One unit above its parent, matching the tip position used for its inverse bind below.
        bone1.position = {0, 1, 0};
        strip.localId = strip.linkId = id++;
        strip.name = "Strip" + std::to_string(s);
        strip.kind = ModelTool::Node::Kind::kMesh;
        strip.mesh.deformable = true;
        strip.mesh.culling = 0;
        strip.mesh.materials.push_back(1);
        ModelTool::Skin skin;
        skin.meshLinkId = strip.linkId;
        skin.meshPose = ModelTool::Identity();
        ModelTool::JointInfluences lower, upper;
        lower.jointLinkId = bone0.linkId;
        upper.jointLinkId = bone1.linkId;
        // Each inverse bind inverts its joint's rest transform: the root at bone0.position, the
        // tip one unit higher.
        ModelTool::InvertAffine(
            ModelTool::FromTransform(bone0.position, {0, 0, 0, 1}, {1, 1, 1}), lower.inverseBind);
        ModelTool::Vec3 tip = bone0.position;
        tip[1] += 1;
        ModelTool::InvertAffine(
            ModelTool::FromTransform(tip, {0, 0, 0, 1}, {1, 1, 1}), upper.inverseBind);
        // 16 rows of two vertices along the strip.
        for (int row = 0; row < 16; ++row) {
            // Row heights are row / 7.5, so the 16 rows of two vertices span 0 to 2 units above
            // the root.
            for (float x : {-0.15f, 0.15f}) {
                const uint32_t v = strip.mesh.vertexCount();
                strip.mesh.positions.insert(strip.mesh.positions.end(),
                    {bone0.position[0] + x, bone0.position[1] + row / 7.5f, bone0.position[2]});
                strip.mesh.normals.insert(strip.mesh.normals.end(), {0, 0, 1});
                // The tip's weight rises linearly from 0 at row 0 to 1 at row 15; the min never
                // bites for these rows. The 1e-3 added to both weights keeps every weight above
                // zero, e.g. row 0 gives 1.001 and 0.001.
                const float w = std::min(1.0f, row / 15.0f);
                lower.vertices.push_back(v);
                lower.weights.push_back(1.0f - w + 1e-3f);
                upper.vertices.push_back(v);
                upper.weights.push_back(w + 1e-3f);
            }
            if (row > 0) {
                // b is the left vertex of the previous row. Each row after the first adds the quad
                // b..b+3 as two triangles, so each strip has 15 quads and 30 triangles.
                const auto b = static_cast<uint16_t>(row * 2 - 2);
                for (int k : {0, 1, 2, 2, 1, 3})
                    strip.mesh.faces.push_back(static_cast<uint16_t>(b + k));
            }
        }
        // Both joint lists name the same 32 vertices in the same order.
        skin.joints = {lower, upper};
        model.nodes.push_back(bone0);
        model.nodes.push_back(bone1);
        model.nodes.push_back(strip);
        model.skins.push_back(skin);
    }
    return model;
}

// Loads the generated model once, builds the scene, skeleton and skin from it, and keeps the
// camera plus the joints and nodes it animates. ready becomes true only if the constructor gets
// through every step, and runBoard refuses to run otherwise.
struct Board {
    std::vector<uint8_t> bytes;
    TX3DFile file;
    TXSceneGraph scene;
    std::unique_ptr<TXSkeleton> skeleton;
    TXCameraController camera {0};
    std::vector<TXJoint*> tips;
    std::vector<TXGraphObject*> movers;
    // Advanced by update and never reset, so the animation continues across the benchmarks that
    // share the board.
    int frame = 0;
    bool ready = false;

    Board()
    {
        EngineBench::Gl& gl = EngineBench::SharedGl();
        if (gl.renderer == nullptr)
            return;
        TXDeviceInfo::s_orient = kOrientationLandscape;
        TXDeviceInfo::s_screenRatio = 1280.0f / 720.0f;
        TXBufferAllocator::init(200000, 650000, 600000, TXBufferObject::kGLBuffers, 1);
        bytes = ModelTool::WriteModelFile(boardSizedModel());
        TXByteStream stream(bytes.data(), static_cast<int>(bytes.size()), false);
        // A file that does not load leaves ready false.
        if (!file.load(stream))
            return;
        scene.init();
        TXG3DUtil::buildFromScene(scene.getRoot(), &file);
        skeleton = std::make_unique<TXSkeleton>(&file);
        auto* skins = new TXSkinData(&file);
        skins->addRef();
        // The skin data holds this extra reference only around skinMeshes and drops it straight
        // after.
        TXG3DUtil::skinMeshes(scene.getRoot(), skins, skeleton.get());
        skins->release();
        for (size_t j = 0; j < skeleton->getJointCount(); ++j) {
            // rfind at position 0 is a prefix test. It picks the 20 joints named Tip followed by a
            // number, the ones update bends.
            if (skeleton->getJoint(j).name.rfind("Tip", 0) == 0)
                tips.push_back(&skeleton->getJoint(j));
        }
        // Picks ten pieces, Piece0, Piece28 and so on up to Piece252, spread over the grid. A name
        // that is not found leaves a null, which update skips.
        for (int i = 0; i < 10; ++i)
            movers.push_back(TXGraphObject::findByName(
                scene.getRoot(), ("Piece" + std::to_string(i * 28)).c_str()));
        camera.getCamera()->setProjectionParams(0.5f, 1.0f, 100.0f);
        // Above and in front of the board at height 14, looking at its centre.
        camera.getCamera()->setLocalPosition(0, 14, 12);
        camera.getCamera()->setTarget({0, 0, 0});
        camera.update(0.0f);
        scene.setCamera(&camera, false, 0.0f, nullptr, nullptr);
        TXRenderer& r = *gl.renderer;
        r.set3DDefaults();
        r.setViewport(TXRect {0, 0, EngineBench::kWidth, EngineBench::kHeight});
        ready = true;
    }

    void update()
    {
        ++frame;
        // angle swings within ±0.4 radians. The quaternion below turns each tip by that much about
        // z, around its rest offset one unit up.
        const float angle = 0.4f * std::sin(0.1f * static_cast<float>(frame));
        for (TXJoint* tip : tips) {
            tip->setBase({0, 1, 0}, {0, 0, std::sin(angle / 2), std::cos(angle / 2)}, {1, 1, 1});
            tip->preBlend(0);
            tip->postBlend(0, TXAnimator::kWeighted, 1.0f);
        }
        // The skeleton updates after every tip's pose is set and before the nodes move and the
        // scene updates.
        skeleton->update();
        for (TXGraphObject* n : movers) {
            if (n != nullptr)
                n->setLocalPosition(
                    n->getLocalPosition() + TXVector3 {0, 0.001f * std::cos(angle), 0});
        }
        // A fixed 1/30 s step, so results do not depend on measured time.
        scene.update(1.0f / 30.0f);
    }
    void draw()
    {
        TXRenderer& r = *EngineBench::SharedGl().renderer;
        r.clear(TXRendererDefs::kClearColorDepth);
        scene.doRender();
        // glFinish makes the timed draw include GL finishing the frame, not just issuing its
        // calls.
        EngineBench::SharedGl().gl->glFinish();
    }
};

Board& SharedBoard()
{
    // Built once on first call and shared by all five benchmarks, so the frame count and mover
    // positions carry over from one benchmark to the next.
    static Board board;
    return board;
}

enum class Part { kFrame, kUpdate, kCullSort, kSkinning, kDraw };

void runBoard(benchmark::State& state, Part part)
{
    Board& b = SharedBoard();
    if (!b.ready) {
        state.SkipWithError("no headless GL or the board did not load");
        return;
    }
    // One update and culling pass before timing, so a part timed alone, such as skinning or
    // drawing, has a current scene and culled lists to work on.
    b.update();
    b.scene.doCullingAndSorting(nullptr);
    // Triangles per frame are the renderer's primitive count gained over the loop, divided by
    // iterations. They are reported only for the parts that draw.
    const uint32_t before = EngineBench::SharedGl().renderer->getPrimitiveCount();
    for (auto _ : state) {
        if (part == Part::kFrame || part == Part::kUpdate)
            b.update();
        if (part == Part::kFrame || part == Part::kCullSort)
            b.scene.doCullingAndSorting(nullptr);
        if (part == Part::kFrame || part == Part::kSkinning)
            b.scene.doSkinning();
        if (part == Part::kFrame || part == Part::kDraw)
            b.draw();
    }
    // opaque and skinned come from the last culling pass.
    state.counters["opaque"] = b.scene.getOpaqueCount();
    if (part == Part::kFrame || part == Part::kDraw)
        state.counters["triangles"]
            = static_cast<double>(EngineBench::SharedGl().renderer->getPrimitiveCount() - before)
            / static_cast<double>(state.iterations());
    state.counters["skinned"] = b.scene.getSkinnedCount();
    // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BoardFrame(benchmark::State& state)
{
    runBoard(state, Part::kFrame);
}
void BM_BoardUpdate(benchmark::State& state)
{
    runBoard(state, Part::kUpdate);
}
void BM_BoardCullAndSort(benchmark::State& state)
{
    runBoard(state, Part::kCullSort);
}
void BM_BoardSkinning(benchmark::State& state)
{
    runBoard(state, Part::kSkinning);
}
void BM_BoardDraw(benchmark::State& state)
{
    runBoard(state, Part::kDraw);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardCullAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardSkinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardDraw)->Unit(benchmark::kMillisecond);

} // namespace
