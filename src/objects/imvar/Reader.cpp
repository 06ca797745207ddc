/*
 * Picks an importer from the registry for one input stream and drives it. SetInput holds a
 * reference to a readable stream. BeginRead chooses an importer by path extension, probe score, id
 * or a given extension, then opens it. Frame calls go to that importer's handle, and EndRead
 * closes it. mbReading, mpImporter and mpHandle describe one read, and BeginRead refuses while a
 * read is open, so EndRead must come between reads.
 */
#include "objects/imvar/Reader.h"

#include "files/io/FileStream.h"
#include "objects/imvar/ImvarMemory.h"

#include <strings.h>

#include <string>

namespace Qorv::Imvar {

namespace {

// Longest extension that BeginRead accepts; one more character makes it return 0.
constexpr size_t kMaxExtensionText = 3071;

bool HasExtension(const About* about, const char* extension)
{
    // Each of the 8 extension slots is checked case-insensitively; an empty slot, or one holding
    // only ".", never matches.
    for (const char* candidate : about->extensions) {
        const char* text = candidate[0] == '.' ? candidate + 1 : candidate;
        if (text[0] != 0 && strcasecmp(text, extension) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

Reader::~Reader()
{
    // The handle is closed before the stream is released, because it reads from that stream.
    EndRead();
    if (mpInput != nullptr) {
        mpInput->Release();
    }
}

bool Reader::SetInput(IO::IStream* stream)
{
    // A new input ends any open read, since its handle refers to the old stream.
    EndRead();
    const bool readable = stream != nullptr && (stream->GetAccessFlags() & IO::kAccessRead) != 0;
    if (readable) {
        // AddRef comes before the old input's Release, so passing the same stream again never
        // drops its count to zero.
        stream->AddRef();
    }
    if (mpInput != nullptr) {
        mpInput->Release();
    }
    mpInput = readable ? stream : nullptr;
    return readable;
}

int Reader::BeginRead(unsigned kind, unsigned& frameCount)
{
    if (mbReading || mpInput == nullptr) {
        return 0;
    }
    Importer* chosen = nullptr;
    if (kind == kChooseByExtension || kind == kChooseByExtensionOrProbe) {
        chosen = byInputPath();
    }
    // For kChooseByExtensionOrProbe, probing runs only when the path gave no importer.
    if (kind == kChooseByProbe || (kind == kChooseByExtensionOrProbe && chosen == nullptr)) {
        chosen = byProbe();
    }
    // Any other kind is taken as an importer id, such as kPngImporterId. When no entry has it,
    // chosen stays null and open returns 0.
    if (kind != kChooseByProbe && kind != kChooseByExtension && kind != kChooseByExtensionOrProbe) {
        for (Importer* entry = Importer::mpImports; entry != nullptr; entry = entry->next) {
            if (entry->id == kind) {
                chosen = entry; // the last match is the one registered first
            }
        }
    }
    return open(chosen, frameCount);
}

int Reader::BeginRead(const char16_t* extension, unsigned& frameCount)
{
    if (mbReading || mpInput == nullptr || extension == nullptr) {
        return 0;
    }
    // One leading dot is dropped, so ".png" and "png" pick the same importer.
    if (extension[0] == u'.') {
        ++extension;
    }
    std::string text;
    for (; *extension != 0; ++extension) {
        if (text.size() == kMaxExtensionText) {
            return 0;
        }
        // Each UTF-16 unit is cast to char, and strcasecmp later compares these bytes.
        text.push_back(static_cast<char>(*extension));
    }
    return open(byExtension(text.c_str()), frameCount);
}

Info* Reader::GetFrameInfo(unsigned frame)
{
    // mpHandle is null outside an open read, so this also fails after EndRead.
    if (mpImporter == nullptr || mpHandle == nullptr) {
        return nullptr;
    }
    return mpImporter->info(mpHandle, static_cast<int>(frame));
}

int Reader::GetFramePixels(Info* info, void* pixels, unsigned pitch)
{
    if (!mbReading || mpImporter == nullptr || mpHandle == nullptr || info == nullptr
        || pixels == nullptr) {
        return 0;
    }
    return mpImporter->read(mpHandle, info, pixels, static_cast<int>(pitch));
}

void Reader::FreeGInfo(Info* info)
{
    gfree(info);
}

int Reader::EndRead()
{
    if (mbReading) {
        if (mpHandle != nullptr) {
            // mpHandle is null when the importer's open found no frames, so close is skipped.
            mpImporter->close(mpHandle);
        }
        mpHandle = nullptr;
        mbReading = false;
        mpImporter = nullptr;
    }
    return 0;
}

int Reader::open(Importer* importer, unsigned& frameCount)
{
    if (importer == nullptr) {
        return 0;
    }
    void* handle = nullptr;
    const int frames = importer->open(&handle, mpInput);
    frameCount = frames > 0 ? static_cast<unsigned>(frames) : 0;
    mpHandle = frames > 0 ? handle : nullptr;
    mpImporter = importer;
    // This returns 1 and marks the read open even when open found 0 frames. frameCount 0 and a
    // null handle tell the caller, and EndRead is still needed before the next BeginRead.
    mbReading = true;
    return 1;
}

Importer* Reader::byExtension(const char* extension) const
{
    for (Importer* entry = Importer::mpImports; entry != nullptr; entry = entry->next) {
        // about() allocates a fresh block on each call, and it is freed right after the test,
        // matched or not.
        About* about = entry->about();
        const bool matches = about != nullptr && HasExtension(about, extension);
        gfree(about);
        if (matches) {
            return entry;
        }
    }
    return nullptr;
}

Importer* Reader::byInputPath() const
{
    if (mpInput->GetType() != IO::FileStream::kTypeFileStream) {
        return nullptr;
    }
    char path[IO::FileStream::kMaxPathLength];
    if (static_cast<IO::FileStream*>(mpInput)->GetPath(path, sizeof(path)) < 0) {
        return nullptr;
    }
    const std::string text(path);
    // The last dot decides, so "a.tar.png" gives "png". At most 7 characters are kept, as an
    // extension slot has 8 bytes with its terminator.
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    return byExtension(text.substr(dot + 1, 7).c_str());
}

Importer* Reader::byProbe() const
{
    Importer* best = nullptr;
    int bestScore = 0;
    for (Importer* entry = Importer::mpImports; entry != nullptr; entry = entry->next) {
        const int score = entry->probe(mpInput);
        // The comparison is strictly greater, so a score of 0 never picks an importer. On a tie
        // the entry met first, the newest registered, stays chosen.
        if (score > bestScore) {
            best = entry;
            bestScore = score;
        }
    }
    return best;
}

} // namespace Qorv::Imvar
