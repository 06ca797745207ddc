/*
 * Loads a model file from a stream into per-kind lists of records, and the file owns every record.
 * load checks the fixed header and then calls readRecord until the header's byte count is used up.
 * readRecord peeks each tag, builds the matching record through make and readInto, and stores it.
 * Mesh, light and camera records go into their own list and also into the node list, so the
 * destructor frees them once, through the node list.
 */
#include "engine/txmodel/TX3DFile.h"

#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TXAnimationSource.h"
#include "engine/txmodel/TXBaseObject.h"
#include "engine/txmodel/TXCameraSource.h"
#include "engine/txmodel/TXLightSource.h"
#include "engine/txmodel/TXMaterialSource.h"
#include "engine/txmodel/TXMeshSource.h"
#include "engine/txmodel/TXSkinnerSource.h"
#include "engine/txmodel/TXTextureSource.h"

#include <cstdio>
#include <memory>
#include <type_traits>

namespace tarnex {

TX3DFile::~TX3DFile()
{
    // The node list holds the mesh, light and camera records too.
    for (TXBaseObject* r : m_nodes)
        delete r;
    for (TXAnimationSource* r : m_animations)
        delete r;
    for (TXSkinnerSource* r : m_skinners)
        delete r;
    for (TXTextureSource* r : m_textures)
        delete r;
    for (TXMaterialSource* r : m_materials)
        delete r;
}

// Reads four bytes as the tag; with peek set the position moves back by them, so the chosen
// record's reader sees its full prefix. A short read returns 0 without moving back, and no case in
// readRecord matches 0.
unsigned TX3DFile::readTag(TXStream& stream, unsigned char peek)
{
    uint32_t tag = 0;
    if (!stream.readU32(tag))
        return 0;
    if (peek)
        stream.seek(-4, kSeekCurrent);
    return tag;
}

int TX3DFile::readArray(TXStream& stream, float* out, int count)
{
    int bytes = 0;
    // Stops at the first float that cannot be read, so only whole floats count: asking for 3 with
    // 2 readable returns 8 and leaves out[2] untouched.
    for (int i = 0; i < count && stream.readF32(out[i]); ++i)
        bytes += 4;
    return bytes;
}

TXMaterialSource* TX3DFile::findMaterialByLuid(unsigned id) const
{
    // Linear search in file order: with duplicate ids the first record wins, and nullptr means
    // none matched.
    for (TXMaterialSource* m : m_materials) {
        if (m->materialId == id)
            return m;
    }
    return nullptr;
}

TXTextureSource* TX3DFile::findTextureByLuid(unsigned id) const
{
    for (TXTextureSource* t : m_textures) {
        if (t->textureId == id)
            return t;
    }
    return nullptr;
}

namespace {
template <typename Record> std::unique_ptr<Record> make(TX3DFile* file)
{
    auto r = std::make_unique<Record>();
    // Only node-derived records carry a back-pointer to the file.
    if constexpr (std::is_base_of_v<TXBaseObject, Record>)
        r->setFile(file);
    return r;
}

template <typename Record> Record* readInto(std::unique_ptr<Record> r, TXStream& s, uint32_t& n)
{
    // A zero size means the record failed, and the unique_ptr then deletes it; on success
    // ownership passes to the file's lists.
    n = r->_read(s);
    return n != 0 ? r.release() : nullptr;
}
} // namespace

bool TX3DFile::readRecord(TXStream& stream, uint32_t& n)
{
    // An unknown tag returns false and stops the load, leaving n as the caller set it.
    switch (readTag(stream, 1)) {
    case TXBaseObject::kTagNode:
    case TXBaseObject::kTagNodeAlt:
        if (auto* r = readInto(make<TXBaseObject>(this), stream, n)) {
            m_nodes.push_back(r);
            return true;
        }
        return false;
    case TXMeshSource::kTag:
        if (auto* r = readInto(make<TXMeshSource>(this), stream, n)) {
            m_meshes.push_back(r);
            // The record is in both lists, but the destructor deletes it only through m_nodes.
            m_nodes.push_back(r);
            return true;
        }
        return false;
    case TXLightSource::kTag:
        if (auto* r = readInto(make<TXLightSource>(this), stream, n)) {
            m_lights.push_back(r);
            m_nodes.push_back(r);
            return true;
        }
        return false;
    case TXCameraSource::kTag:
        if (auto* r = readInto(make<TXCameraSource>(this), stream, n)) {
            m_cameras.push_back(r);
            m_nodes.push_back(r);
            return true;
        }
        return false;
    case TXTextureSource::kTag:
        if (auto* r = readInto(make<TXTextureSource>(this), stream, n)) {
            m_textures.push_back(r);
            return true;
        }
        return false;
    case TXMaterialSource::kTag:
        if (auto* r = readInto(make<TXMaterialSource>(this), stream, n)) {
            m_materials.push_back(r);
            return true;
        }
        return false;
    case TXAnimationSource::kTag:
        if (auto* r = readInto(make<TXAnimationSource>(this), stream, n)) {
            m_animations.push_back(r);
            return true;
        }
        return false;
    case TXSkinnerSource::kTag:
        if (auto* r = readInto(make<TXSkinnerSource>(this), stream, n)) {
            m_skinners.push_back(r);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TX3DFile::load(TXStream& stream)
{
    char magic[4] = {};
    if (stream.read(magic, 4) != 4 || magic[0] != 'T' || magic[1] != 'X' || magic[2] != '3'
        || magic[3] != 'D') {
        std::printf(
            "TX3DFile::load : Invalid file id %c%c%c%c\n", magic[0], magic[1], magic[2], magic[3]);
        return false;
    }
    // With the four-byte id, these fields make up the 26 header bytes.
    uint16_t reserved = 0;
    uint32_t version = 0, total = 0, header = 0, reserved2 = 0, reserved3 = 0;
    if (!stream.readU16(reserved) || !stream.readU32(version) || !stream.readU32(total)
        || !stream.readU32(header) || !stream.readU32(reserved2) || !stream.readU32(reserved3))
        return false;
    // The total must match the stream size exactly, so trailing or truncated data fails.
    if (version != kVersion || total != stream.getSize() || header != kHeaderSize)
        return false;
    // Example: a total of 1026 leaves 1000 bytes of records. Records of 600 and 400 end the loop
    // at zero, while a 500-byte record after the 600 fails because 500 > 400. Records stored
    // before a failure stay in the lists.
    uint32_t remaining = total - kHeaderSize;
    while (remaining > 0) {
        uint32_t n = 0;
        if (!readRecord(stream, n) || n > remaining)
            return false;
        remaining -= n;
    }
    return true;
}

} // namespace tarnex
