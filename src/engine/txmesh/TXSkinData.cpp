/*
 * Turns each skinner record of a model file into a SkinNode: per joint its id, inverse bind matrix
 * and influences sorted by vertex, then one four-slot record per vertex. A node that breaks the
 * joint or vertex limits is still stored, but flagged so findNode returns null for it. A static
 * counter adds each node's per-vertex bytes on construction and subtracts them in the destructor.
 */
#include "engine/txmesh/TXSkinData.h"

#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXSkinnerSource.h"
#include "engine/txutility/TXUtil.h"

#include <algorithm>
#include <utility>

namespace tarnex {

int64_t TXSkinData::g_vertexMajorAllocSize = 0;

namespace {

// Index-based callbacks for TXUtil::quicksort; the context is the influence vector being sorted.
int byVertex(void* context, int i, int j)
{
    const auto& list = *static_cast<std::vector<TXSkinData::Influence>*>(context);
    return list[i].vertex < list[j].vertex ? -1 : list[i].vertex > list[j].vertex ? 1 : 0;
}

void swapInfluences(void* context, int i, int j)
{
    auto& list = *static_cast<std::vector<TXSkinData::Influence>*>(context);
    std::swap(list[i], list[j]);
}

// Descending weights by the fixed compare-exchange sequence.
void sortSlots(TXSkinData::VertexInfluences& v)
{
    // Compare-exchange on all six pairs of four slots leaves the weights descending. The swap
    // happens only on a strictly greater weight, so equal weights keep their order.
    static const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& p : pairs) {
        if (v.weights[p[1]] > v.weights[p[0]]) {
            std::swap(v.weights[p[0]], v.weights[p[1]]);
            std::swap(v.joints[p[0]], v.joints[p[1]]);
        }
    }
}

} // namespace

bool TXSkinData::SkinNode::init(const TXSkinnerSource* source)
{
    skinId = source->skinId;
    meshPose = source->meshPose;
    // Joint numbers are positions in source->joints stored in 8 bits, so at most 256 joints are
    // allowed.
    if (source->joints.size() > kMaxJoints)
        return false;
    uint32_t largest = 0;
    bool any = false;
    for (const TXJointRef* j : source->joints) {
        jointIds.push_back(j->jointId);
        influenceCounts.push_back(j->influenceCount);
        inverseBinds.push_back(j->inverseBind);
        std::vector<Influence> list;
        for (size_t i = 0; i < j->vertexIndices.size(); ++i) {
            list.push_back({j->weights[i], j->vertexIndices[i]});
            largest = std::max(largest, j->vertexIndices[i]);
            any = true;
        }
        if (list.size() > 1)
            TXUtil::quicksort(
                &list, 0, static_cast<int>(list.size()) - 1, &byVertex, &swapInfluences);
        influences.push_back(std::move(list));
    }
    if (any && largest >= kMaxVertices)
        return false;
    // Records run from vertex 0 to the largest index. Example: indices {3, 7} give 8 records. With
    // no influences there is one empty record.
    vertexCount = any ? largest + 1 : 1;
    vertices.assign(vertexCount, VertexInfluences {});
    for (size_t j = 0; j < influences.size(); ++j) {
        for (const Influence& inf : influences[j]) {
            VertexInfluences& v = vertices[inf.vertex];
            // A vertex takes the first slot whose weight is 0. Influences beyond four are dropped,
            // and a zero-weight influence leaves its slot free to be taken by the next one.
            for (int slot = 0; slot < kSlots; ++slot) {
                if (v.weights[slot] == 0.0f) {
                    v.joints[slot] = static_cast<uint8_t>(j);
                    v.weights[slot] = inf.weight;
                    break;
                }
            }
        }
    }
    for (VertexInfluences& v : vertices)
        sortSlots(v);
    return true;
}

TXSkinData::TXSkinData(const TX3DFile* file)
{
    if (file == nullptr)
        return;
    for (const TXSkinnerSource* s : file->getSkinners()) {
        SkinNode node;
        const bool valid = node.init(s);
        // Invalid nodes are counted too, matching the subtraction in the destructor.
        g_vertexMajorAllocSize
            += static_cast<int64_t>(node.vertices.size() * sizeof(VertexInfluences));
        m_nodes.push_back(std::move(node));
        m_valid.push_back(valid);
    }
}

TXSkinData::~TXSkinData()
{
    for (const SkinNode& n : m_nodes)
        g_vertexMajorAllocSize
            -= static_cast<int64_t>(n.vertices.size() * sizeof(VertexInfluences));
}

// Only the first node with the id is considered: if it is invalid, the result is null even when a
// later node has the same id.
const TXSkinData::SkinNode* TXSkinData::findNode(uint32_t skinId) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].skinId == skinId)
            return m_valid[i] ? &m_nodes[i] : nullptr;
    }
    return nullptr;
}

} // namespace tarnex
