/*
 * Serialises a Sprite into the bytes of a sprite file. The fmodules of all frames and the aframes
 * of all animations are first flattened into single lists, and every count is checked against its
 * field width. Each section is then written column by column: one field for every record, then the
 * next field. Out appends bytes to the caller's vector, Each writes one member per record at 1 or
 * 2 bytes, and Check stores the reason for the first failed test.
 */
#include "SpriteWriter.h"

namespace SpriteBuild {
namespace {

class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    // Only the low 8 bits are kept, so -1 becomes 0xFF and 300 becomes 0x2C.
    void i8(int v) { m_bytes.push_back(uint8_t(v)); }
    void i16(int v)
    {
        // Low byte first; 0x1234 is written as 34 12.
        m_bytes.push_back(uint8_t(v));
        m_bytes.push_back(uint8_t(v >> 8));
    }

private:
    std::vector<uint8_t>& m_bytes;
};

// `field` is a pointer to a data member, so one template writes any column.
template <class Record, class Field>
void Each(Out& out, const std::vector<Record>& records, Field field, bool wide)
{
    for (const Record& r : records)
        wide ? out.i16(r.*field) : out.i8(r.*field);
}

// Returns the condition so that callers can return as soon as it fails.
bool Check(bool condition, const char* what, std::string& error)
{
    if (!condition)
        error = what;
    return condition;
}

} // namespace

bool BuildSprite(const Sprite& s, std::vector<uint8_t>& bytes, std::string& error)
{
    std::vector<FModule> fmodules;
    std::vector<AFrame> aframes;
    for (const auto& frame : s.frames) {
        // Each frame's fmodule count is written as one byte, so it is limited to 255; the combined
        // total goes in a u16.
        if (!Check(frame.size() <= 255, "a frame has more than 255 fmodules", error))
            return false;
        fmodules.insert(fmodules.end(), frame.begin(), frame.end());
    }
    for (const auto& anim : s.animations) {
        if (!Check(anim.size() <= 255, "an animation has more than 255 frames", error))
            return false;
        aframes.insert(aframes.end(), anim.begin(), anim.end());
    }
    if (!Check(s.version >= -128 && s.version <= 127 && s.images.size() <= 127
                && s.modules.size() <= 0xFFFF && s.frames.size() <= 0xFFFF
                && fmodules.size() <= 0xFFFF && s.animations.size() <= 0xFFFF
                && aframes.size() <= 0xFFFF,
            "a count does not fit its field", error))
        return false;
    // The vector is cleared only after every check has passed, so on failure `bytes` keeps its
    // previous contents.
    bytes.clear();
    Out out(bytes);
    out.i8(s.version);
    if (s.version >= 3)
        out.i8(s.rotation);
    out.i8(s.moduleImages);
    if (s.version >= 4) {
        out.i8(int(s.images.size()));
        for (const std::string& name : s.images) {
            // Each name is a u16 length followed by its raw bytes, with no terminator.
            out.i16(int(name.size()));
            bytes.insert(bytes.end(), name.begin(), name.end());
        }
    }
    out.i16(int(s.modules.size()));
    Each(out, s.modules, &Module::x, true);
    Each(out, s.modules, &Module::y, true);
    Each(out, s.modules, &Module::w, true);
    Each(out, s.modules, &Module::h, true);
    if (s.moduleImages)
        Each(out, s.modules, &Module::image, false);
    out.i16(int(s.frames.size()));
    for (const auto& frame : s.frames)
        out.i8(int(frame.size()));
    out.i16(int(fmodules.size()));
    if (s.version >= 5)
        Each(out, fmodules, &FModule::kind, true);
    Each(out, fmodules, &FModule::x, true);
    Each(out, fmodules, &FModule::y, true);
    // Sizes are written in versions 1, 2 and 4 or later, but not in version 3.
    if (s.version == 1 || s.version == 2 || s.version >= 4) {
        Each(out, fmodules, &FModule::w, true);
        Each(out, fmodules, &FModule::h, true);
    }
    if (s.version == 2)
        for (size_t i = 0; i < fmodules.size(); ++i)
            out.i8(0);
    if (s.version >= 4 && s.rotation)
        Each(out, fmodules, &FModule::angle, true);
    Each(out, fmodules, &FModule::module, true);
    Each(out, fmodules, &FModule::flags, false);
    out.i16(int(s.animations.size()));
    for (const auto& anim : s.animations)
        out.i8(int(anim.size()));
    out.i16(int(aframes.size()));
    if (!aframes.empty()) {
        Each(out, aframes, &AFrame::x, true);
        Each(out, aframes, &AFrame::y, true);
        Each(out, aframes, &AFrame::frame, true);
        Each(out, aframes, &AFrame::duration, false);
        Each(out, aframes, &AFrame::flags, false);
    }
    return true;
}

} // namespace SpriteBuild
