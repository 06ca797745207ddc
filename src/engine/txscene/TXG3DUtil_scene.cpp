// Model files into node trees and animators.
#include "engine/txscene/TXG3DUtil.h"

#include "engine/txanim/TXAnimationController.h"
#include "engine/txanim/TXAnimator.h"
#include "engine/txcamera/TXCamera.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txfile/TXStream.h"
#include "engine/txlight/TXLight.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXCameraSource.h"
#include "engine/txmodel/TXLightSource.h"
#include "engine/txmodel/TXMeshSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tarnex {

// This is a scratch table from record index to built node. Each buildFromScene call overwrites the
// first count entries, so the nodes are reachable here only until the next build.
TXGraphObject* TXG3DUtil::s_cache[kMaxSceneNodes] = {};

TX3DFile* TXG3DUtil::loadModel(const char* name)
{
    char key[512];
    // A null name gives ".txs". A name long enough to be cut off by the 512-byte key returns null
    // instead of loading a truncated path.
    const int n = std::snprintf(key, sizeof key, "%s.%s", name != nullptr ? name : "", "txs");
    if (n < 0 || n >= static_cast<int>(sizeof key))
        return nullptr;
    TXResourceManager::instantiate();
    TXResourceManager* cache = TXResourceManager::getInstance();
    if (auto* cached = static_cast<TX3DFile*>(cache->resCacheGet(kResCacheModelFile, key)))
        return cached;
    // The unique_ptr frees the stream on every return path, including after a load that succeeds.
    std::unique_ptr<TXByteStream> stream(TXFileManager::getInstance()->loadFileAsByteStream(key));
    if (stream == nullptr)
        return nullptr;
    auto* file = new TX3DFile;
    if (file == nullptr)
        return nullptr;
    if (!file->load(*stream)) {
        delete file;
        return nullptr;
    }
    // Only files that load are cached, so a failed name is tried again on the next call.
    cache->resCacheAdd(kResCacheModelFile, key, file);
    return file;
}

TXGraphObject* TXG3DUtil::buildFromScene(TXGraphObject* parent, TX3DFile* file)
{
    return buildFromScene(parent, file, nullptr);
}

TXGraphObject* TXG3DUtil::buildFromScene(
    TXGraphObject* parent, TX3DFile* file, const char* skipName)
{
    if (file == nullptr || file->getNodes().empty())
        return nullptr;
    // Every build takes a new scene id and keeps its low 16 bits. For example, a counter value of
    // 0x10005 gives scene id 5.
    const unsigned sceneId = TXGraphObject::s_nextSceneId++ & 0xFFFF;
    const auto& records = file->getNodes();
    // A file gives at most kMaxSceneNodes nodes; further records are left out.
    const size_t count = std::min<size_t>(records.size(), kMaxSceneNodes);
    TXGraphObject* last = nullptr;
    for (size_t i = 0; i < count; ++i) {
        TXBaseObject* r = records[i];
        // The entry is cleared first, so skipped records leave null and no node from an earlier
        // build remains.
        s_cache[i] = nullptr;
        if (skipName != nullptr && r->getName() != nullptr
            && std::strcmp(r->getName(), skipName) == 0)
            continue;
        switch (r->getTag()) {
        case TXCameraSource::kTag:
            s_cache[i] = new TXCamera(r, sceneId);
            break;
        case TXLightSource::kTag:
            s_cache[i] = new TXLight(r, sceneId);
            break;
        case TXMeshSource::kTag:
            s_cache[i] = new TXMesh(r, sceneId);
            break;
        default:
            s_cache[i] = new TXGraphObject(r, sceneId);
            break;
        }
        // last holds the most recently built node, so skipped records at the end do not change the
        // result.
        last = s_cache[i] != nullptr ? s_cache[i] : last;
    }
    for (size_t j = 0; j < count; ++j) {
        if (s_cache[j] == nullptr)
            continue;
        TXGraphObject* owner = parent;
        // The parent is found by a linear search that matches the record's parentId against the
        // other records' localId, which makes this loop quadratic. A parent that was skipped or
        // not found sends the node to `parent`. If `parent` is null, the node stays a root.
        for (size_t k = 0; k < count; ++k) {
            if (k != j && s_cache[k] != nullptr && records[k]->localId == records[j]->parentId) {
                owner = s_cache[k];
                break;
            }
        }
        if (owner != nullptr)
            owner->addChild(s_cache[j]);
        // Records whose parents name each other cannot all nest: the one
        // left over joins the given parent.
        if (owner != parent && s_cache[j]->getParent() != owner && parent != nullptr)
            parent->addChild(s_cache[j]);
    }
    // Render order is set only after the whole tree is linked, because setRenderOrder flows down
    // into children that must already be attached.
    for (size_t i = 0; i < count; ++i) {
        if (s_cache[i] != nullptr)
            s_cache[i]->setRenderOrderFromName();
    }
    return last;
}

void TXG3DUtil::populateAnimationControllerFromScene(
    TXAnimationController* controller, TXGraphObject* node)
{
    if (controller == nullptr || node == nullptr)
        return;
    // Only nodes with a non-zero link id get an animator, but every child is still visited.
    if (node->getAnimationLinkId() != 0)
        controller->addAnimator(new TXAnimatedSceneNode(node, node->getAnimationLinkId()));
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        populateAnimationControllerFromScene(controller, c);
}

void TXG3DUtil::populateAnimationControllerFromSkeleton(
    TXAnimationController* controller, TXSkeleton* skeleton)
{
    if (controller == nullptr || skeleton == nullptr)
        return;
    // The joints belong to the skeleton: the controller only lets go of them.
    for (size_t i = 0; i < skeleton->getJointCount(); ++i)
        controller->addAnimator(&skeleton->getJoint(i), false);
}

} // namespace tarnex
