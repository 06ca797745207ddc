#pragma once
// Process-wide state of the text library: the allocator every component falls
// back to, the FreeType library, the current font server and style manager.
// Everything runs on the thread that builds and draws text; nothing is locked.

#include <cstddef>
#include <cstdint>

struct FT_LibraryRec_;
struct FT_MemoryRec_;

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class FontServer;
class StyleManager;

// The library allocator (null until SetAllocator) and the FreeType library
// of the process (null when not set up).
extern Allocator::ICoreAllocator* gpCoreAllocator;
extern FT_LibraryRec_* gFTLibrary;

// The library allocator; when none is set the default allocator is stored and returned.
Allocator::ICoreAllocator* GetLibraryAllocator();

void SetAllocator(Allocator::ICoreAllocator* allocator);
// Creates the FreeType library once, all its memory from the library
// allocator; on failure there is none and outline fonts cannot open.
void Init();
// Destroys the FreeType library, frees the shared effect images, ends the
// library-owned font server and empties the default style manager.
void Shutdown();
void ShutdownLayout();
void ShutdownStyleManager();

// The current font server; with `create` and none current, the library's own
// (made on first need) becomes current.
FontServer* GetFontServer(bool create);
// Returns the previous server; a replaced library-owned server is destroyed.
FontServer* SetFontServer(FontServer* server);
StyleManager* SetStyleManager(StyleManager* manager);

// Counts the FreeType libraries Init has made; a face belongs to the library
// of the generation it was opened in and is gone once that library is.
uint32_t GetFreeTypeGeneration();

// FreeType's memory callbacks: zero-filled blocks named "QorvText/FreeType"
// from the library allocator. FTRealloc keeps the block when it fails.
void* FTAlloc(FT_MemoryRec_* memory, long size);
void FTFree(FT_MemoryRec_* memory, void* block);
void* FTRealloc(FT_MemoryRec_* memory, long currentSize, long newSize, void* block);

// Arena block callbacks over the ICoreAllocator given as the context
// ("QorvText/Stack").
void* StackAllocatorCoreAllocate(size_t size, size_t* allocatedSize, void* context);
void StackAllocatorCoreFree(void* block, void* context);

} // namespace Qorv::Text
