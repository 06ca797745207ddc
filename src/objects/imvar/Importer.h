#pragma once
// The registry of format importers: entries of function pointers in a list
// headed by Importer::mpImports, the newest first. Every importer failure
// is a 0 or null result.

#include "objects/imvar/Info.h"

#include <cstdint>

namespace Qorv::IO {
class IStream;
}

namespace Qorv::Imvar {

// What an importer says about itself (allocated with galloc, zero-filled).
struct About {
    uint32_t tag;
    uint32_t size; // 256
    uint32_t version; // kLibraryVersion
    uint32_t maxScore; // 100
    char extensions[8][8]; // a leading dot is ignored when matching
    char versionText[8];
    char shortName[16];
    char longName[64];
    char author[64];
};

struct Importer {
    Importer* next;
    uint32_t id;
    About* (*about)();
    // 0 to 100: how likely the stream holds this format.
    int (*probe)(IO::IStream* stream);
    // The number of frames (0 on failure); writes the handle.
    int (*open)(void** handle, IO::IStream* stream);
    Info* (*info)(void* handle, int frame);
    // 1 on success, 0 on failure.
    int (*read)(void* handle, Info* info, void* pixels, int pitch);
    void (*close)(void* handle);

    static Importer* mpImports;
};

// Links the entry at the head of the registry.
void AddImportFormat(Importer* importer);
// Registers the PNG importer (id kPngImporterId) once per process.
void AddPNGImport();

constexpr uint32_t kPngImporterId = 4;

} // namespace Qorv::Imvar
