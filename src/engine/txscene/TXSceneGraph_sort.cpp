// Orders of the render lists (qsort style, on pointers to node pointers).
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txscene/TXSceneGraph.h"

namespace tarnex {

namespace {

// Each qsort element is a pointer to a node pointer; this removes one level of indirection.
const TXGraphObject* nodeAt(const void* p)
{
    return *static_cast<TXGraphObject* const*>(p);
}

// The buffer behind a segment: its GPU name, or its client memory address.
uintptr_t bufferIdentity(const TXBufferObjectSegment* s)
{
    const TXBufferObject* b = s->getBufferObject();
    // With GL buffers the identity is the buffer name, otherwise the client memory address, so two
    // segments of the same buffer compare equal.
    return b->usesGLBuffers() ? b->getCurrentGLBuffer()
                              : reinterpret_cast<uintptr_t>(b->getClientMemory());
}

// Three-way result for qsort (-1, 0 or 1) built from comparisons rather than a subtraction.
template <typename T> int ascending(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Meshes first; then by the buffer of a segment, a mesh without one last.
int byBuffer(const TXGraphObject* a, const TXGraphObject* b, bool vertex)
{
    // Any two non-mesh nodes compare equal here and sort after every mesh.
    const bool meshA = a->getNodeType() == TXGraphObject::kMesh;
    const bool meshB = b->getNodeType() == TXGraphObject::kMesh;
    if (meshA != meshB)
        return meshA ? -1 : 1;
    if (!meshA)
        return 0;
    auto segmentOf = [vertex](const TXGraphObject* n) -> const TXBufferObjectSegment* {
        const TXMeshVertexData* d = static_cast<const TXMesh*>(n)->getMeshData();
        if (d == nullptr)
            return nullptr;
        return vertex ? d->getVertexSegment() : d->getIndexSegment();
    };
    const TXBufferObjectSegment* sa = segmentOf(a);
    const TXBufferObjectSegment* sb = segmentOf(b);
    // A mesh with no mesh data or no segment sorts after one that has a segment: sa null and sb
    // set returns 1.
    if ((sa == nullptr) != (sb == nullptr))
        return sa == nullptr ? 1 : -1;
    if (sa == nullptr)
        return 0;
    return ascending(bufferIdentity(sa), bufferIdentity(sb));
}

} // namespace

// Descending sort key: with keys 5 and 2, the node with 5 comes first.
int TXSceneGraph::compareOpaque20(const void* a, const void* b)
{
    return ascending(nodeAt(b)->getSortKey(), nodeAt(a)->getSortKey()); // far to near
}

int TXSceneGraph::compareAlpha(const void* a, const void* b)
{
    const TXGraphObject* x = nodeAt(a);
    const TXGraphObject* y = nodeAt(b);
    // Lower render order first; within one render order, descending sort key.
    if (x->getRenderOrder() != y->getRenderOrder())
        return x->getRenderOrder() - y->getRenderOrder();
    return ascending(y->getSortKey(), x->getSortKey());
}

int TXSceneGraph::compareOpaque11(const void* a, const void* b)
{
    const TXGraphObject* x = nodeAt(a);
    const TXGraphObject* y = nodeAt(b);
    if (x->getRenderOrder() != y->getRenderOrder())
        return x->getRenderOrder() - y->getRenderOrder();
    // Each later key decides only when every earlier one ties: render order, vertex buffer, index
    // buffer, material pointer, then material hash.
    if (const int byVertices = byBuffer(x, y, true))
        return byVertices;
    if (const int byIndices = byBuffer(x, y, false))
        return byIndices;
    if (const int byMaterial = ascending(reinterpret_cast<uintptr_t>(x->getMaterialKeyMaterial()),
            reinterpret_cast<uintptr_t>(y->getMaterialKeyMaterial())))
        return byMaterial;
    return ascending(x->getMaterialKeyHash(), y->getMaterialKeyHash());
}

int TXSceneGraph::compareSkinned(const void* a, const void* b)
{
    // Groups meshes by vertex buffer only; non-mesh nodes tie with each other and go after meshes.
    return byBuffer(nodeAt(a), nodeAt(b), true);
}

} // namespace tarnex
