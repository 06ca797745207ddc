// Registering faces: from streams, files, directory trees and open fonts;
// and opening a bitmap font with its texture images.
#include "core/stdc/StringFunctions.h"
#include "core/stdc/TextTokens.h"
#include "files/io/DirectoryIterator.h"
#include "files/io/FileStream.h"
#include "files/io/Path.h"
#include "text/BmpFont.h"
#include "text/BmpTextureInfo.h"
#include "text/FaceData.h"
#include "text/FontServer.h"
#include "text/OutlineFont.h"
#include "text/PolygonFont.h"
#include "text/QorvTextFileStream.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace Qorv::Text {

namespace {

// Rejects longer directories so that the directory plus one added '/' still fits in kMaxPathLength
// units.
constexpr size_t kMaxDirectoryLength = 510;
constexpr size_t kMaxPathLength = 511;
constexpr size_t kMaxStreamPath = 1024;
// Upper bound on the files ReadRecursive lists for each pattern.
constexpr uint32_t kMaxListedFiles = 1048576;
// Face indices are 8-bit.
constexpr uint32_t kMaxCollectionFaces = 256;
// Faces tried before face 0 reports the real count of its collection.
constexpr uint32_t kProbedCollectionFaces = 32;

bool OpenForReading(IO::FileStream& stream)
{
    return stream.Open(IO::kAccessRead, IO::kCreateDefault, 1, 0);
}

// The extension is compared without regard to case; any other extension, or none, is taken as an
// outline face.
FontType TypeOfPath(const char16_t* path)
{
    const char16_t* extension = IO::Path::GetFileExtension(path);
    if (StdC::Stricmp(extension, u".bmpFont") == 0) {
        return kFontTypeBitmap;
    }
    if (StdC::Stricmp(extension, u".polygonFont") == 0) {
        return kFontTypePolygon;
    }
    return kFontTypeOutline;
}

// The directory of a file stream's path, up to its last separator; empty
// for other streams.
IO::Path::PathStringW DirectoryOf(IO::IStream* stream)
{
    IO::Path::PathStringW directory;
    // A path exists only for a stream that is both a FileStream object and reports the file-stream
    // type.
    auto* file = dynamic_cast<IO::FileStream*>(stream);
    if (!file || stream->GetType() != IO::FileStream::kTypeFileStream) {
        return directory;
    }
    char16_t path[kMaxStreamPath] = {};
    file->GetPath(path, kMaxStreamPath);
    const char16_t* name = IO::Path::GetFileName(path);
    // Keeps the trailing separator, because the file name starts after it: "fonts/x.bmpFont" gives
    // "fonts/", while a bare "x.bmpFont" gives an empty prefix.
    directory.assign(path, static_cast<size_t>(name - path));
    return directory;
}

} // namespace

uint32_t FontServer::AddFace(IO::IStream* stream, FontType type, FontDescription* description)
{
    // A stream that reports no access flags is not open, and nothing is read from it.
    if (!stream || stream->GetAccessFlags() == 0) {
        return 0;
    }
    // This reference keeps the stream alive for the call and is dropped at the end. The next one
    // belongs to `source` and goes when `source` is destroyed.
    stream->AddRef();
    FaceSource source(m_pAllocator);
    source.mpStream = stream;
    stream->AddRef();
    source.mFontType = type;
    uint32_t added = 0;
    // Only the three known types are probed; kFontTypeNone or any other type adds nothing here,
    // because only the path overload resolves type 0.
    if (type == kFontTypeBitmap) {
        // A font on the stack used only to read the description. Bitmap probes get the bitmap
        // options; polygon probes get none.
        BmpFont font(m_pAllocator);
        ApplyOptions(font, kOptionBitmapFirst, kOptionBitmapLast);
        added = AddProbedFace(font, source, description);
    } else if (type == kFontTypePolygon) {
        PolygonFont font(m_pAllocator);
        added = AddProbedFace(font, source, description);
    } else if (type == kFontTypeOutline) {
        added = AddOutlineFaces(source, description);
    }
    stream->Release();
    return added;
}

// A bitmap or polygon face: registered with the description of a font
// opened on the stream alone, when it has a family name.
uint32_t FontServer::AddProbedFace(Font& font, FaceSource& source, FontDescription* description)
{
    // BmpFont::Open takes an array of stream pointers, here of length 1.
    IO::IStream* stream = source.mpStream;
    const bool opened = source.mFontType == kFontTypeBitmap
        ? static_cast<BmpFont&>(font).Open(&stream, 1)
        : static_cast<PolygonFont&>(font).Open(stream);
    if (!opened || !font.GetFontDescription(source.mDescription)
        || source.mDescription.mFamily[0] == 0) {
        return 0;
    }
    // AddFaceSource stores a copy with its own references, so the local source can be destroyed
    // afterwards.
    return AddFaceSource(source, description) ? 1 : 0;
}

// Each face of a file or collection, while FreeType opens them.
uint32_t FontServer::AddOutlineFaces(FaceSource& source, FontDescription* description)
{
    uint32_t added = 0;
    uint32_t faces = kProbedCollectionFaces;
    for (uint32_t i = 0; i < faces; ++i) {
        // A null result, for instance past the last face of the file, ends the probing.
        FaceData* data
            = OutlineFont::CreateFaceData(m_pAllocator, source.mpStream, nullptr, 0, int(i));
        if (!data) {
            break;
        }
        // Set while AddFaceSource copies the source, so the registered copy keeps its own
        // reference to this face data.
        source.mpFaceData = data;
        OutlineFont font(m_pAllocator);
        font.SetFaceData(data);
        ApplyOptions(font, kOptionOutlineFirst, kOptionOutlineLast);
        const bool opened = font.Open(source.mpStream, int(i))
            && font.GetFontType() != kFontTypeNone && font.GetFontDescription(source.mDescription);
        if (opened) {
            source.mFaceIndex = static_cast<uint8_t>(i);
            added += AddFaceSource(source, description) ? 1 : 0;
            // Only face 0 resizes the loop. For a 3-face collection the bound becomes 3, so faces
            // 1 and 2 are tried; a single face gives 1 and stops. The count is clamped to 1..256
            // so the index fits mFaceIndex.
            if (i == 0) {
                faces = static_cast<uint32_t>(
                    std::clamp<FT_Long>(data->mpFace->num_faces, 1, kMaxCollectionFaces));
            }
        }
        // Cleared before this function drops its own reference, so the source never points at
        // released data.
        source.mpFaceData = nullptr;
        data->Release();
        // The first face that fails to open ends the loop, and later faces are not tried.
        if (!opened) {
            break;
        }
    }
    return added;
}

uint32_t FontServer::AddFace(const char16_t* path, FontType type, FontDescription* description)
{
    if (!path) {
        return 0;
    }
    if (type == kFontTypeNone) {
        type = TypeOfPath(path);
    }
    IO::QorvTextFileStream* stream = IO::QorvTextFileStream::Create(m_pAllocator, path);
    if (!stream) {
        return 0;
    }
    // The stream is released either way; AddFace took its own references.
    const uint32_t added = OpenForReading(*stream) ? AddFace(stream, type, description) : 0;
    stream->Release();
    return added;
}

uint32_t FontServer::AddDirectory(const char16_t* directory, const char16_t* patterns)
{
    const size_t length = directory ? StdC::Strlen(directory) : 0;
    if (length == 0 || length > kMaxDirectoryLength) {
        return 0;
    }
    IO::DirectoryIterator::EntryList entries;
    // With the defaults the patterns are "*.tt?", "*.otf", "*.bmpFont" and "*.ffs". All files of
    // one pattern come before those of the next.
    const char16_t* next = patterns ? patterns : kDefaultPatterns;
    char16_t token[kMaxPathLength + 1] = {};
    while (StdC::SplitTokenDelimited(next, size_t(-1), u',', token, kMaxPathLength + 1, &next)) {
        // Each pattern's files in sorted order, the same on every file system.
        IO::DirectoryIterator::EntryList listed;
        IO::DirectoryIterator().ReadRecursive(directory, listed, token,
            IO::DirectoryIterator::kFlagFiles, true, false, kMaxListedFiles, true);
        // Sorting by raw UTF-16 units makes the order independent of the file system. A file
        // matched by two patterns is listed twice, and the second AddFace adds nothing.
        listed.sort([](const auto& a, const auto& b) {
            return std::lexicographical_compare(
                a.mName.begin(), a.mName.end(), b.mName.begin(), b.mName.end());
        });
        entries.splice(entries.end(), listed);
    }
    uint32_t added = 0;
    for (const IO::DirectoryIterator::Entry& entry : entries) {
        IO::Path::PathStringW path(directory);
        if (path.back() != u'/') {
            path.push_back(u'/');
        }
        path.append(entry.mName);
        path.Truncate(kMaxPathLength);
        // Type 0 lets the extension choose the kind of face.
        added += AddFace(path.c_str(), kFontTypeNone, nullptr);
    }
    return added;
}

bool FontServer::AddFont(Font* font, FontDescription* description)
{
    if (!font) {
        return false;
    }
    FaceSource source(m_pAllocator);
    if (!font->GetFontDescription(source.mDescription)) {
        return false;
    }
    // A font without a stream is still registered, with a null stream.
    source.mpStream = font->GetStream();
    if (source.mpStream) {
        source.mpStream->AddRef();
    }
    source.mFontType = font->GetFontType();
    // The local source holds this reference. The registered copy takes its own, so the face's
    // cache keeps the font after the local source is destroyed.
    source.mFonts.push_back(font);
    font->AddRef();
    return AddFaceSource(source, description);
}

bool FontServer::OpenBitmapFont(Font* font, FaceSource& source)
{
    auto* bitmap = static_cast<BmpFont*>(font);
    ApplyOptions(*bitmap, kOptionBitmapFirst, kOptionBitmapLast);
    // The default glyph cache is used only when the font has none of its own.
    if (!bitmap->GetGlyphCache()) {
        bitmap->SetGlyphCache(m_pDefaultGlyphCache);
    }
    IO::IStream* stream = source.mpStream;
    if (!bitmap->Open(&stream, 1)) {
        return false;
    }
    LoadBitmapTextures(font, stream);
    return true;
}

// Texture files named without a directory are looked for beside the
// description file. A texture that does not open stays without image.
void FontServer::LoadBitmapTextures(Font* font, IO::IStream* stream)
{
    auto* bitmap = static_cast<BmpFont*>(font);
    IO::Path::PathStringW prefix;
    // Only the first texture decides: if its name has no directory, every texture gets the
    // description file's directory. For example, "a.png" read through "fonts/x.bmpFont" becomes
    // "fonts/a.png".
    if (BmpTextureInfo* first = bitmap->GetBmpTextureInfo(0)) {
        const char16_t* name = first->mFileName.c_str();
        if (IO::Path::GetFileName(name) == name) {
            prefix = DirectoryOf(stream);
        }
    }
    for (unsigned int i = 0; i < bitmap->GetTextureCount(); ++i) {
        BmpTextureInfo* texture = bitmap->GetBmpTextureInfo(i);
        if (!texture) {
            continue;
        }
        // The name is changed in place; an empty prefix leaves it as it was.
        texture->mFileName.insert(0, prefix.c_str(), prefix.size());
        IO::QorvTextFileStream* image
            = IO::QorvTextFileStream::Create(m_pAllocator, texture->mFileName.c_str());
        if (!image) {
            continue;
        }
        if (OpenForReading(*image)) {
            bitmap->ReadBmpTexture(image, i);
        }
        image->Release();
    }
}

} // namespace Qorv::Text
