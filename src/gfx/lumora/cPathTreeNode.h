#pragma once
// One node of the resource manager's tree of path names. The tree is an array
// whose element 0 is the root; children are linked by index (-1: none), so
// nodes are addressed by index and never kept by pointer across a search,
// which may grow the array.

#include "files/io/AssetStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Lumora {

struct cPathTreeNode {
    std::string name; // one path component as first inserted; empty for the root
    uint32_t hash = 0; // FNV-1 of the lower-cased name
    // A package entry or a disk file, one reference held by the tree; null for folders.
    Qorv::IO::AssetStream* stream = nullptr;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;

    // Finds `path` ('/'-separated, normalised) below `parent`; with `create`,
    // makes the missing nodes (each in front of its parent's children).
    // Returns the index of the last component's node, or -1.
    static int FindNodeRec(
        int parent, const char* path, std::vector<cPathTreeNode>& tree, bool create);
};

// 32-bit FNV-1 (multiply, then XOR) over `length` bytes of `text`, lower-cased.
uint32_t HashPathComponent(const char* text, size_t length);

// In place: '\' becomes '/' and runs of separators collapse to one. Case,
// "." and ".." and a leading or trailing separator stay as they are.
void NormalizePath(char* path);

} // namespace Lumora
