#pragma once
// The cache of shader programs, kept sorted by component count so that a
// look-up by component set finds the exact program or the smallest one that
// holds every asked component; and the loader of program files.
//
// Program file (little-endian): two words not interpreted, the component
// count (u32), then per component: uniform count (u32), name (i16 length,
// 0 to 31, and bytes), stage (u32: 0 vertex, 1 fragment), sort identifier
// (i32), declaration file path and entry file path (i16 length, 0 to 255,
// and bytes each), then per uniform its name (i16 length, 0 to 31, bytes)
// and type (u32). The two files hold the GLSL texts whole.

#include <cstdint>

namespace tarnex {

class TXShaderProgram;
class TXShaderComponent;
class TXStream;

class TXShaderManager {
public:
    static constexpr int kMaxNameLength = 31;
    static constexpr int kMaxPathLength = 255;
    static constexpr uint32_t kMaxFileComponents = 32;
    static constexpr uint32_t kMaxFileUniforms = 128;

    static void startup(int cacheSize);
    // Releases every cached program and frees the cache.
    static void shutdown();
    // Caches a program (taking a reference); a full cache refuses it.
    static void addToCache(TXShaderProgram* program);
    // The cached program with exactly these components, else the cached one
    // with the fewest components that holds them all, else null.
    static TXShaderProgram* findByComponents(int count, TXShaderComponent** components);
    // Drops every cached program that is not persistent.
    static void purgeCustomPrograms();
    // Reads the program file folder + name + "." + extension: a new program
    // (count 0), neither compiled nor cached; null (logged) for a missing,
    // short or malformed file or a missing GLSL file.
    static TXShaderProgram* loadProgram(
        const char* folder, const char* name, const char* extension);
    static TXShaderComponent* _loadComponent(TXStream* stream);

    static int getItemsInCache() { return s_itemsInCache; }
    static TXShaderProgram* getCached(int i) { return s_spCache[i]; }

private:
    static int sortById(void* context, int i, int j);
    static void sortSwap(void* context, int i, int j);
    static void sortCache();

    static TXShaderProgram** s_spCache;
    static int s_cacheSize;
    static int s_itemsInCache;
};

} // namespace tarnex
