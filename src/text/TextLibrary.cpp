/*
 * Holds the library's process-wide state in file globals: the fallback allocator, the FreeType
 * library and its memory record, the current and library-owned font servers, and the current style
 * manager. Init creates FreeType with callbacks that send all its memory through
 * GetLibraryAllocator. Shutdown tears down FreeType, effect images, the owned font server and the
 * default style manager in that order. GetFontServer makes the owned server on demand,
 * SetFontServer destroys it when it is replaced, and a static destroyer frees any owned server
 * left at exit.
 */
#include "text/TextLibrary.h"

#include "core/allocator/ICoreAllocator.h"
#include "text/EffectsState.h"
#include "text/FontServer.h"
#include "text/StyleManager.h"

#include <cstring>
#include <new>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace Qorv::Text {

Allocator::ICoreAllocator* gpCoreAllocator = nullptr;
FT_LibraryRec_* gFTLibrary = nullptr;

namespace {

constexpr const char* kFreeTypeName = "QorvText/FreeType";

uint32_t sFreeTypeGeneration = 0;
// The memory record handed to FreeType; the library's own record is opaque.
FT_Memory sFreeTypeMemory = nullptr;

FontServer* sCurrentFontServer = nullptr;
FontServer* sOwnFontServer = nullptr;
// The allocator the library's own server came from (the library allocator may change).
Allocator::ICoreAllocator* sOwnFontServerAllocator = nullptr;
StyleManager* sCurrentStyleManager = nullptr;

StyleManager& DefaultStyleManager()
{
    // Built on first use with the allocator current then; later SetAllocator calls do not change
    // it.
    static StyleManager manager(GetLibraryAllocator());
    return manager;
}

void DestroyOwnFontServer()
{
    FontServer* server = sOwnFontServer;
    sOwnFontServer = nullptr;
    // The pointer is cleared before teardown, and the allocator that made the server frees it even
    // if the library allocator has changed since.
    server->Shutdown();
    server->~FontServer();
    sOwnFontServerAllocator->Free(server, 0);
    sOwnFontServerAllocator = nullptr;
}

// The library-owned server, when there is one, stops being current and is destroyed.
void EndOwnFontServer()
{
    if (sOwnFontServer) {
        if (sCurrentFontServer == sOwnFontServer) {
            sCurrentFontServer = nullptr;
        }
        DestroyOwnFontServer();
    }
}

} // namespace

// Frees a library-owned server left at exit (Shutdown frees it earlier).
struct FontServerDestroyer {
    ~FontServerDestroyer() { EndOwnFontServer(); }
};

namespace {

FontServerDestroyer sFontServerDestroyer;

void FreeEffectImages()
{
    for (EffectsImage& image : EffectsState::mEffectsBitmaps.mImages) {
        if (image.mpData && image.mpAllocator) {
            image.mpAllocator->Free(image.mpData, 0);
        }
        image = EffectsImage {};
    }
}

void ShutdownFreeType()
{
    if (!gFTLibrary) {
        return;
    }
    // The memory record is saved because FT_Done_Library still frees through it; it is released
    // last through its own free callback.
    FT_Memory memory = sFreeTypeMemory;
    FT_Done_Library(gFTLibrary);
    gFTLibrary = nullptr;
    sFreeTypeMemory = nullptr;
    memory->free(memory, memory);
}

} // namespace

Allocator::ICoreAllocator* GetLibraryAllocator()
{
    if (!gpCoreAllocator) {
        gpCoreAllocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    }
    return gpCoreAllocator;
}

void SetAllocator(Allocator::ICoreAllocator* allocator)
{
    gpCoreAllocator = allocator;
}

void Init()
{
    if (gFTLibrary) {
        return;
    }
    auto* memory = static_cast<FT_Memory>(
        GetLibraryAllocator()->Alloc(sizeof(FT_MemoryRec_), kFreeTypeName, 0));
    if (!memory) {
        return;
    }
    memory->user = nullptr;
    memory->alloc = FTAlloc;
    memory->free = FTFree;
    memory->realloc = FTRealloc;
    // On failure no library holds the record, so it is freed here through FTFree.
    if (FT_New_Library(memory, &gFTLibrary) != 0) {
        gFTLibrary = nullptr;
        memory->free(memory, memory);
        return;
    }
    FT_Add_Default_Modules(gFTLibrary);
    sFreeTypeMemory = memory;
    // Counts only successful creations; a failed Init leaves the generation as it was.
    ++sFreeTypeGeneration;
}

uint32_t GetFreeTypeGeneration()
{
    return sFreeTypeGeneration;
}

void* FTAlloc(FT_MemoryRec_*, long size)
{
    if (size < 0) {
        return nullptr;
    }
    void* block = GetLibraryAllocator()->Alloc(static_cast<size_t>(size), kFreeTypeName, 0);
    if (block) {
        std::memset(block, 0, static_cast<size_t>(size));
    }
    return block;
}

void FTFree(FT_MemoryRec_*, void* block)
{
    if (block) {
        GetLibraryAllocator()->Free(block, 0);
    }
}

void* FTRealloc(FT_MemoryRec_* memory, long currentSize, long newSize, void* block)
{
    if (!block) {
        return FTAlloc(memory, newSize);
    }
    // With a block and a size below 1, returns null and the block stays allocated.
    if (newSize < 1) {
        return nullptr;
    }
    // Always moves to a new block, copying the smaller of the two sizes before freeing the old;
    // e.g. 100 to 40 bytes copies 40.
    void* resized = FTAlloc(memory, newSize);
    if (!resized) {
        return nullptr;
    }
    const long kept = currentSize < newSize ? currentSize : newSize;
    if (kept > 0) {
        std::memcpy(resized, block, static_cast<size_t>(kept));
    }
    FTFree(memory, block);
    return resized;
}

void Shutdown()
{
    ShutdownFreeType();
    FreeEffectImages();
    EndOwnFontServer();
    ShutdownLayout();
    ShutdownStyleManager();
}

// Nothing in the library fills layout work vectors, so there is no storage to free.
void ShutdownLayout() { }

void ShutdownStyleManager()
{
    DefaultStyleManager().Reset();
}

FontServer* GetFontServer(bool create)
{
    // Without create this returns null when no server is current.
    if (sCurrentFontServer || !create) {
        return sCurrentFontServer;
    }
    if (!sOwnFontServer) {
        Allocator::ICoreAllocator* allocator = GetLibraryAllocator();
        void* memory = allocator->Alloc(sizeof(FontServer), nullptr, 0);
        if (!memory) {
            return nullptr;
        }
        sOwnFontServer = new (memory) FontServer(nullptr);
        sOwnFontServerAllocator = allocator;
    }
    sCurrentFontServer = sOwnFontServer;
    // Runs on every call that makes the owned server current, not only after it is made.
    sOwnFontServer->Init();
    return sOwnFontServer;
}

FontServer* SetFontServer(FontServer* server)
{
    FontServer* previous = sCurrentFontServer;
    if (server == previous) {
        return previous;
    }
    sCurrentFontServer = server;
    // A server set from outside is never destroyed here; only the library-owned one is, so then
    // the returned pointer no longer refers to a live server.
    if (previous && previous == sOwnFontServer) {
        DestroyOwnFontServer();
    }
    return previous;
}

StyleManager* SetStyleManager(StyleManager* manager)
{
    StyleManager* previous = sCurrentStyleManager;
    // Only records the pointer; Shutdown empties the default style manager, not this one.
    sCurrentStyleManager = manager;
    return previous;
}

void* StackAllocatorCoreAllocate(size_t size, size_t* allocatedSize, void* context)
{
    *allocatedSize = size;
    return static_cast<Allocator::ICoreAllocator*>(context)->Alloc(size, "QorvText/Stack", 0);
}

void StackAllocatorCoreFree(void* block, void* context)
{
    static_cast<Allocator::ICoreAllocator*>(context)->Free(block, 0);
}

} // namespace Qorv::Text
