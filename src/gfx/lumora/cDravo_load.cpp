// Reading sprite files. The record layout depends on the version byte (see
// the builder in tools/spritebuild); per-frame and per-animation counts become
// tables of start indices.

#include "core/trace/TracePoint.h"
#include "gfx/lumora/ITextureManagerService.h"
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/OIPAssetStream.h"
#include "gfx/lumora/cDravo.h"
#include "gfx/lumora/cResourceManager.h"

#include <cstdio>

namespace Lumora {
namespace {

// Reads little-endian values and remembers whether any read fell short.
class Reader {
public:
    explicit Reader(OIPAssetStream& in)
        : m_in(in)
    {
    }
    bool ok() const { return m_ok; }
    int8_t i8()
    {
        int8_t v = 0;
        // Once a read falls short, the && skips every later read, so the stream is left alone and
        // each later value stays 0.
        m_ok = m_ok && m_in.read(&v, 1) == 1;
        return v;
    }
    // Reinterprets the unsigned bits, so 0xFFFF becomes -1.
    int16_t i16() { return int16_t(u16()); }
    uint16_t u16()
    {
        uint8_t b[2] = {};
        m_ok = m_ok && m_in.read(b, 2) == 2;
        // Low byte first: bytes 0x34 0x12 give 0x1234.
        return uint16_t(b[0] | b[1] << 8);
    }
    std::string text(uint16_t length)
    {
        std::string s(length, '\0');
        // A zero length reads nothing and returns an empty string; a short read keeps the full
        // length.
        m_ok = m_ok && (length == 0 || m_in.read(s.data(), length) == length);
        return s;
    }

private:
    OIPAssetStream& m_in;
    bool m_ok = true;
};

// Reads one field for every record before the caller reads the next field, matching a layout that
// stores all x values, then all y values, and so on. Narrow fields are signed bytes, so 0xFF
// becomes -1 before conversion to Field.
template <class Record, class Field>
void ReadAll(std::vector<Record>& records, Field Record::*field, Reader& in, bool wide)
{
    for (Record& record : records)
        record.*field = Field(wide ? in.i16() : in.i8());
}

// Start indices from counts; false when they pass `total`.
bool StartTable(Reader& in, uint16_t count, size_t total, std::vector<uint16_t>& starts)
{
    // count + 1 entries: starts[0] is 0 and item i owns records starts[i] up to starts[i + 1];
    // counts 2, 0, 3 give 0, 2, 2, 5.
    starts.assign(size_t(count) + 1, 0);
    size_t sum = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // Each count is an unsigned byte, 0 to 255, so the running sum never decreases.
        sum += uint8_t(in.i8());
        starts[i + 1] = uint16_t(sum);
    }
    // The uint16_t entries wrap above 0xFFFF, so a sum past that limit is refused here.
    return sum <= total && sum <= 0xFFFF;
}

} // namespace

bool cDravo::ReadHeader(OIPAssetStream& stream)
{
    Reader in(stream);
    // The version decides which of the later fields exist in this and the following sections.
    m_version = in.i8();
    // Files before version 3 have no rotation byte.
    m_rotationFlag = m_version >= 3 ? in.i8() : 0;
    m_moduleImageFlag = in.i8();
    // Only version 4 and later embed image names, each a u16 length followed by that many bytes.
    const int images = m_version >= 4 ? uint8_t(in.i8()) : 0;
    for (int i = 0; i < images && in.ok(); ++i)
        m_imageNames.push_back(in.text(in.u16()));
    return in.ok();
}

bool cDravo::ReadModules(OIPAssetStream& stream)
{
    Reader in(stream);
    // A failed count read gives 0, so the table stays empty and the reads below do nothing.
    m_modules.resize(in.u16());
    ReadAll(m_modules, &Module::x, in, true);
    ReadAll(m_modules, &Module::y, in, true);
    ReadAll(m_modules, &Module::w, in, true);
    ReadAll(m_modules, &Module::h, in, true);
    // Per-module image indices are present only when the header flag is set.
    if (m_moduleImageFlag != 0)
        ReadAll(m_modules, &Module::image, in, false);
    return in.ok();
}

bool cDravo::ReadFrames(OIPAssetStream& stream)
{
    Reader in(stream);
    const uint16_t frames = in.u16();
    std::vector<uint16_t> starts;
    // If the frame count was cut short, StartTable is skipped and starts stays empty; fits is then
    // false, so starts.back() below is never reached.
    const bool countsRead = in.ok();
    const size_t fmoduleTotal = 0xFFFF;
    bool fits = countsRead && StartTable(in, frames, fmoduleTotal, starts);
    m_fmodules.resize(in.u16());
    fits = fits && starts.back() <= m_fmodules.size();
    // The field order below is the file's order and must not change: kind from version 5, w and h
    // in versions 1, 2 and from 4, extra only in 2, angle from 4 when the rotation flag is set.
    if (m_version >= 5)
        ReadAll(m_fmodules, &FModule::kind, in, true);
    ReadAll(m_fmodules, &FModule::x, in, true);
    ReadAll(m_fmodules, &FModule::y, in, true);
    if (m_version == 1 || m_version == 2 || m_version >= 4) {
        ReadAll(m_fmodules, &FModule::w, in, true);
        ReadAll(m_fmodules, &FModule::h, in, true);
    }
    if (m_version == 2)
        ReadAll(m_fmodules, &FModule::extra, in, false);
    if (m_version >= 4 && m_rotationFlag != 0)
        ReadAll(m_fmodules, &FModule::angle, in, true);
    ReadAll(m_fmodules, &FModule::module, in, true);
    ReadAll(m_fmodules, &FModule::flags, in, false);
    // Stored even on failure; LoadData clears every table then.
    m_frameStart = std::move(starts);
    return in.ok() && fits;
}

bool cDravo::ReadAnimations(OIPAssetStream& stream)
{
    Reader in(stream);
    const uint16_t anims = in.u16();
    std::vector<uint16_t> starts;
    bool fits = in.ok() && StartTable(in, anims, 0xFFFF, starts);
    m_aframes.resize(in.u16());
    fits = fits && starts.back() <= m_aframes.size();
    ReadAll(m_aframes, &AFrame::x, in, true);
    ReadAll(m_aframes, &AFrame::y, in, true);
    ReadAll(m_aframes, &AFrame::frame, in, true);
    // Durations are unsigned bytes (0 to 255), so they are read here rather than through ReadAll,
    // which would sign-extend.
    for (AFrame& a : m_aframes)
        a.duration = uint8_t(in.i8());
    ReadAll(m_aframes, &AFrame::flags, in, false);
    m_animStart = std::move(starts);
    return in.ok() && fits;
}

// The sections share one stream and must be read in this order. Each section makes a new Reader,
// and the && chain stops at the first one that fails. A refused file keeps m_version and the flags
// but loses every table.
bool cDravo::LoadData(OIPAssetStream* stream)
{
    if (stream && ReadHeader(*stream) && ReadModules(*stream) && ReadFrames(*stream)
        && ReadAnimations(*stream)) {
        m_flags |= kFlagLoaded;
        return true;
    }
    QORV_TRACE_ERROR("Gfx", "sprite file refused: cut short or its counts pass its tables");
    ClearTables();
    return false;
}

// Returns a new sprite even when the file is missing or refused, with empty tables in that case.
// Paths are "folder\file", cut to 259 characters; a null folder gives a leading backslash.
cDravo* cDravo::LoadSprite(const char* spriteFile, const char* imageFile, const char* folder)
{
    auto* sprite = new cDravo();
    char path[260];
    std::snprintf(path, sizeof path, "%s\\%s", folder ? folder : "", spriteFile ? spriteFile : "");
    cResourceManager* resources = cResourceManager::GetInstance();
    Qorv::IO::IStream* stream = resources ? resources->getVFile(path) : nullptr;
    if (stream) {
        OIPAssetStream reader(stream);
        // The result is not checked; a refused file still leads to an image load below.
        sprite->LoadData(&reader);
    }
    // From version 4 the sprite names its own first image and imageFile is ignored; an empty name
    // list gives an empty name.
    const char* image = sprite->m_version >= 4
        ? (sprite->m_imageNames.empty() ? "" : sprite->m_imageNames[0].c_str())
        : (imageFile ? imageFile : "");
    std::snprintf(path, sizeof path, "%s\\%s", folder ? folder : "", image);
    if (ITextureManagerService* textures = LMGameServices::GetInstance().GetTextureManagerService())
        sprite->m_textures[0] = unsigned(textures->LoadTexture(path, 0));
    return sprite;
}

void cDravo::ClearTables()
{
    m_imageNames.clear();
    m_modules.clear();
    m_frameStart.clear();
    m_fmodules.clear();
    m_animStart.clear();
    m_aframes.clear();
}

void cDravo::Release()
{
    ClearTables();
    ITextureManagerService* textures = LMGameServices::GetInstance().GetTextureManagerService();
    // Keys are expected from slot 0 with no gaps; each one is unloaded and zeroed, so calling
    // Release again unloads nothing.
    for (unsigned& key : m_textures) {
        if (key == 0)
            break;
        if (textures)
            textures->UnloadTexture(key);
        key = 0;
    }
    m_flags &= ~kFlagLoaded;
}

// Also after a failed read, whose image may have loaded.
cDravo::~cDravo()
{
    Release();
}

} // namespace Lumora
