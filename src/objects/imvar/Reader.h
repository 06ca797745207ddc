#pragma once
// Reads the frames of an encoded image from a stream through one importer
// of the registry, chosen by id, by the extension of the input's path or
// of a given name, or by probing.

#include "objects/imvar/Importer.h"

namespace Qorv::Imvar {

class Reader {
public:
    // Importer choices of BeginRead besides an importer id.
    static constexpr unsigned kChooseByProbe = 51;
    static constexpr unsigned kChooseByExtension = 52;
    static constexpr unsigned kChooseByExtensionOrProbe = 53;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Ends a read in progress and releases the input.
    virtual ~Reader();

    // Ends a read in progress; takes a reference of a readable stream
    // (false, and no input, for a stream that cannot be read).
    virtual bool SetInput(IO::IStream* stream);
    // 1 when an importer was chosen and opened (frameCount 0 when the open
    // failed); 0 while reading, without input or without an importer.
    virtual int BeginRead(unsigned kind, unsigned& frameCount);
    // As above with the importer whose extension matches (a leading dot
    // skipped, case ignored).
    virtual int BeginRead(const char16_t* extension, unsigned& frameCount);
    // The frame's description (free it with FreeGInfo), or null.
    virtual Info* GetFrameInfo(unsigned frame);
    // 1 when the importer delivered the pixels, rows `pitch` bytes apart.
    virtual int GetFramePixels(Info* info, void* pixels, unsigned pitch);
    virtual void FreeGInfo(Info* info);
    // Closes the importer's handle; returns 0.
    virtual int EndRead();

private:
    int open(Importer* importer, unsigned& frameCount);
    Importer* byExtension(const char* extension) const;
    Importer* byInputPath() const;
    Importer* byProbe() const;

    IO::IStream* mpInput = nullptr;
    void* mpHandle = nullptr;
    bool mbReading = false;
    Importer* mpImporter = nullptr;
};

} // namespace Qorv::Imvar
