// Reads the input as a model file and, when it loads, walks what the
// engine takes from it without a renderer: every vertex of every mesh, the
// skins (influence tables) and skeleton, and the animation channels sampled
// across their frames.
#include "engine/txanim/TXAnimationChannel.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmesh/TXSkinData.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXMeshSource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tarnex;
    TXByteStream stream(const_cast<uint8_t*>(data), static_cast<int>(size), false);
    TX3DFile file;
    if (!file.load(stream))
        return 0;
    float sum = 0.0f;
    for (const TXMeshSource* mesh : file.getMeshes()) {
        for (uint32_t v = 0; v < mesh->vertexCount; ++v) {
            sum += mesh->getVertexPosition(v).x + mesh->getVertexNormal(v).y
                + mesh->getVertexTangent(v).z + static_cast<float>(mesh->getVertexColor(v) & 1);
            float uv[2];
            mesh->getVertexUV(v, 1, uv);
            sum += uv[0];
        }
        for (uint32_t i = 0; i < mesh->faceCount * 3; ++i)
            sum += static_cast<float>(mesh->getFaceData()[i]);
    }
    auto* skins = new TXSkinData(&file);
    skins->addRef();
    TXSkeleton skeleton(&file);
    skeleton.update();
    skins->release();
    TXAnimationClip clip;
    clip.init(&file);
    for (size_t n = 0; n < clip.getClipNodeCount(); ++n) {
        for (TXAnimationChannel* channel : clip.getClipNode(n).channels) {
            for (float frame = -1.5f; frame < 8.0f; frame += 0.75f) {
                channel->setFrame(frame);
                TXVector3 v;
                TXVector4 q;
                channel->getXYZ(v);
                channel->getQ(q);
                sum += v.x + q.w;
            }
        }
    }
    [[maybe_unused]] static volatile float sink;
    sink = sum;
    return 0;
}
