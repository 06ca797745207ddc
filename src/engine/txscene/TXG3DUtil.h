#pragma once
// Turning model files into engine objects: materials and mesh data from
// their records (shared through the resource cache), node trees, skins and
// the animators of a scene or skeleton. Main thread only.

#include <cstdint>

namespace tarnex {

class TX3DFile;
class TXAnimationController;
class TXBaseObject;
class TXGraphObject;
class TXMaterial;
class TXMeshVertexData;
class TXSkeleton;
class TXSkinData;

class TXG3DUtil {
public:
    static constexpr int kMaxSceneNodes = 1024;
    static constexpr int kMaxMaterialTextures = 32;

    // The material of a mesh record's first material reference (textures
    // looked up under folder + name, then name alone); null for other records
    // or an unknown material. Materials of equal key are shared.
    static TXMaterial* createMaterialFromBaseObject(
        const TXBaseObject* record, const char* textureFolder);
    // The mesh data of a mesh record: shared static data, or per-node dynamic
    // data over shared CPU vertices for deformable meshes. Null for other
    // records or when the data cannot be made.
    static TXMeshVertexData* createMeshDataFromBaseObject(const TXBaseObject* record);
    // Gives every mesh below `node` whose animation link id names a skin of
    // `data` a skinner over `skeleton`.
    static void skinMeshes(TXGraphObject* node, TXSkinData* data, TXSkeleton* skeleton);

    // The model file name + ".txs" through the resource cache; null when it
    // cannot be read or loaded.
    static TX3DFile* loadModel(const char* name);
    // Creates the file's nodes under `parent` (the records whose name is
    // `skipName` left out); returns the node made last, or null.
    static TXGraphObject* buildFromScene(TXGraphObject* parent, TX3DFile* file);
    static TXGraphObject* buildFromScene(
        TXGraphObject* parent, TX3DFile* file, const char* skipName);
    static void populateAnimationControllerFromScene(
        TXAnimationController* controller, TXGraphObject* node);
    static void populateAnimationControllerFromSkeleton(
        TXAnimationController* controller, TXSkeleton* skeleton);

    static TXGraphObject* s_cache[kMaxSceneNodes];
};

} // namespace tarnex
