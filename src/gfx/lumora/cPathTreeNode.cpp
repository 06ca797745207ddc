/*
 * Keeps a case-insensitive tree of path components in a vector, linked by index. FindNodeRec walks
 * a normalised path one component at a time. FindChild matches each component by hash, length and
 * case-insensitive comparison, and AddChild makes it when asked.
 */
#include "gfx/lumora/cPathTreeNode.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace Lumora {

uint32_t HashPathComponent(const char* text, size_t length)
{
    uint32_t hash = 0x811C9DC5u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash * 0x01000193u) ^ uint8_t(std::tolower(uint8_t(text[i])));
    return hash;
}

void NormalizePath(char* path)
{
    if (path == nullptr || *path == '\0')
        return;
    // The first character is handled before the loop so that out[-1] always has a character behind
    // it; two backslashes followed by x become "/x".
    if (*path == '\\')
        *path = '/';
    char* out = path + 1;
    for (const char* in = path + 1; *in != '\0'; ++in) {
        const char c = *in == '\\' ? '/' : *in;
        if (c == '/' && out[-1] == '/')
            continue;
        *out++ = c;
    }
    *out = '\0';
}

namespace {

int FindChild(int parent, const char* component, size_t length, uint32_t hash,
    const std::vector<cPathTreeNode>& tree)
{
    for (int child = tree[parent].firstChild; child >= 0; child = tree[child].nextSibling) {
        const cPathTreeNode& node = tree[child];
        if (node.hash == hash && node.name.size() == length
            && strncasecmp(node.name.c_str(), component, length) == 0)
            return child;
    }
    return -1;
}

int AddChild(int parent, const char* component, size_t length, uint32_t hash,
    std::vector<cPathTreeNode>& tree)
{
    cPathTreeNode node;
    node.name.assign(component, length);
    node.hash = hash;
    node.nextSibling = tree[parent].firstChild;
    tree.push_back(std::move(node));
    const int index = int(tree.size() - 1);
    // The parent is written through its index after push_back, because push_back may reallocate
    // the array.
    tree[parent].firstChild = index;
    return index;
}

} // namespace

int cPathTreeNode::FindNodeRec(
    int parent, const char* path, std::vector<cPathTreeNode>& tree, bool create)
{
    if (path == nullptr || parent < 0 || size_t(parent) >= tree.size())
        return -1;
    for (;;) {
        const char* slash = std::strchr(path, '/');
        // A leading or trailing '/' gives an empty component, which is looked up or made like any
        // other name.
        const size_t length = slash ? size_t(slash - path) : std::strlen(path);
        const uint32_t hash = HashPathComponent(path, length);
        int node = FindChild(parent, path, length, hash, tree);
        if (node < 0) {
            if (!create)
                return -1;
            node = AddChild(parent, path, length, hash, tree);
        }
        if (slash == nullptr)
            return node;
        parent = node;
        path = slash + 1;
    }
}

} // namespace Lumora
