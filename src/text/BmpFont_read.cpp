// The .bmpFont reader: one "Key: value" a line, lines of at most 511
// characters (the rest of a longer line is lost), maps continued on the next
// line after a final comma, one texture per line whose key begins with
// "Texture".
#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/Scanf.h"
#include "files/io/StreamReaders.h"
#include "text/BmpFont.h"
#include "text/BmpTextureInfo.h"
#include "text/FontFileFields.h"

#include <algorithm>
#include <new>

namespace Qorv::Text {

namespace {

constexpr uint32_t kLineCapacity = 512;
const FontFile::Dialect kDialect {"Yes", "LinethroughPosition", "LinethroughThickness"};

// The texture line's file name: everything after the third space.
const char* FileNameOf(const char* value, size_t length)
{
    int spaces = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] == ' ' && ++spaces == 3) {
            return value + i + 1;
        }
    }
    return value + length;
}

} // namespace

bool BmpFont::ReadBmpFontInfo(IO::IStream* stream)
{
    if (!stream) {
        return false;
    }
    const int32_t start = stream->GetPosition(IO::kPositionBegin);
    char line[kLineCapacity];
    for (;;) {
        const uint32_t length = IO::ReadLine(stream, line, kLineCapacity);
        if (length == IO::kReadLineEnd) {
            break;
        }
        ApplyLine(line, length, stream);
    }
    stream->SetPosition(start, IO::kPositionBegin);
    return true;
}

// A line longer than the buffer lost its end, final comma included, so it
// never continues.
void BmpFont::ApplyLine(char* line, uint32_t length, IO::IStream* stream)
{
    FontFile::Field field;
    if (!FontFile::Split(line, std::min(length, kLineCapacity - 1), field)
        || FontFile::ApplyDescriptionKey(field, kDialect, m_description, m_metrics)) {
        return;
    }
    bool cut = length >= kLineCapacity;
    const FontFile::NextRecord next = [line, stream, &cut](const char*& text, size_t& size) {
        const uint32_t read = cut ? IO::kReadLineEnd : IO::ReadLine(stream, line, kLineCapacity);
        if (read == IO::kReadLineEnd) {
            return false;
        }
        cut = read >= kLineCapacity;
        text = line;
        size = std::min(read, kLineCapacity - 1);
        return true;
    };
    if (field.KeyIs("GlyphMetricsMap")) {
        FontFile::ReadMap(field, next, [this](const char* entry) { AddGlyphEntry(entry); });
    } else if (field.KeyIs("KerningMap")) {
        FontFile::ReadMap(field, next, [this](const char* entry) { AddKerningEntry(entry); });
    } else if (field.KeyIs("CharMapSet")) {
        FontFile::ReadMap(field, next, [this](const char* entry) { m_charMap.AddEntry(entry); });
    } else if (field.KeyStartsWith("Texture")) {
        AddTextureLine(field.mpValue, field.mValueLength);
    }
}

// Entries without all their numbers are skipped.
void BmpFont::AddGlyphEntry(const char* entry)
{
    unsigned int id = 0;
    int texture = 0;
    int x = 0;
    int y = 0;
    GlyphMetrics m;
    if (StdC::Sscanf(entry, "%u %d %d %d %f %f %f %f %f", &id, &texture, &x, &y, &m.mWidth,
            &m.mHeight, &m.mBearingX, &m.mBearingY, &m.mAdvance)
        != 9) {
        return;
    }
    BmpGlyphMetrics glyph;
    glyph.mMetrics = m;
    glyph.mTexturePosition
        = (uint32_t(texture) & 0xFF) | (uint32_t(x) & 0xFFF) << 8 | (uint32_t(y) & 0xFFF) << 20;
    m_glyphs.emplace(static_cast<uint16_t>(id), glyph);
}

void BmpFont::AddKerningEntry(const char* entry)
{
    unsigned int first = 0;
    unsigned int second = 0;
    Kerning kerning;
    if (StdC::Sscanf(entry, "%u %u %f", &first, &second, &kerning.mX) != 3) {
        return;
    }
    m_kerning.emplace(
        std::make_pair(static_cast<uint16_t>(first), static_cast<uint16_t>(second)), kerning);
}

// Every texture line takes the next index, so glyphs keep naming the right
// texture even when a record cannot be made (it stays empty).
void BmpFont::AddTextureLine(const char* value, size_t length)
{
    if (m_textures.size() >= kMaxTextures) {
        return;
    }
    BmpTextureInfo* texture = nullptr;
    if (void* memory = m_pAllocator->Alloc(sizeof(BmpTextureInfo), "QorvText/BmpTextureInfo", 0)) {
        texture = new (memory) BmpTextureInfo(m_pAllocator);
        unsigned int number = 0;
        StdC::Sscanf(value, "%u %u %u", &number, &texture->mWidth, &texture->mHeight);
        texture->mNumber = number;
        texture->mUScale = texture->mWidth ? 1.0f / float(texture->mWidth) : 0.0f;
        texture->mVScale = texture->mHeight ? 1.0f / float(texture->mHeight) : 0.0f;
        for (const char* c = FileNameOf(value, length); c < value + length; ++c) {
            texture->mFileName.push_back(static_cast<char16_t>(static_cast<uint8_t>(*c)));
        }
        texture->AddRef();
    }
    m_textures.push_back(texture);
}

} // namespace Qorv::Text
