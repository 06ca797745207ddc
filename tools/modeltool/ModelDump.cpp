/*
 * Lists a TX3D model file as indented text, one line per record, and stops at the first size that
 * does not fit. file checks the 26-byte file header, then records walks sibling records back to
 * back. For each record, one reads the 12-byte prefix, finds the Kind by tag, decodes the header
 * with fields and handles the payload by its Payload kind. For nested records it calls records
 * again one level deeper. Each failure writes an error line and returns false, and every caller
 * passes that straight up.
 */
#include "ModelDump.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ModelTool {

namespace {

// How one treats the bytes after a header: kNone must be empty, kText is a string, kStream and
// kProperty show their size, kMesh and kChannel skip a table and data block before nested records,
// and kRecords holds nested records.
enum class Payload { kNone, kRecords, kText, kStream, kMesh, kChannel, kProperty };

struct Kind {
    uint32_t tag;
    // Bits of a tag that must equal tag. All ones means an exact match; with 0x001FFC00, tag
    // 0x02803C01 gives 0x00003C00 and so matches the channel entry.
    uint32_t mask;
    const char* name;
    // Header fields after the prefix: "u16 name", "u32 name", "f32 name",
    // "f32*N name", "u8*N name", separated by commas.
    const char* fields;
    Payload payload;
};

// Searched in order, and the first match wins. A known record's header must be 12 bytes plus what
// its fields take. A node's fields take 3*4 + 10*4 + 4 = 56 bytes, so its header size is 68.
const Kind kKinds[] = {
    {0x02401001, 0xFFFFFFFF, "node",
        "u32 id,u32 link,u32 parent,f32*3 translation,f32*3 scale,f32*4 rotation,u32 reserved",
        Payload::kRecords},
    {0x02401002, 0xFFFFFFFF, "node",
        "u32 id,u32 link,u32 parent,f32*3 translation,f32*3 scale,f32*4 rotation,u32 reserved",
        Payload::kRecords},
    {0x00A01001, 0xFFFFFFFF, "mesh node",
        "u32 id,u32 link,u32 parent,f32*3 translation,f32*3 scale,f32*4 rotation,u32 reserved",
        Payload::kRecords},
    {0x01101001, 0xFFFFFFFF, "light node",
        "u32 id,u32 link,u32 parent,f32*3 translation,f32*3 scale,f32*4 rotation,u32 reserved",
        Payload::kRecords},
    {0x01201001, 0xFFFFFFFF, "camera node",
        "u32 id,u32 link,u32 parent,f32*3 translation,f32*3 scale,f32*4 rotation,u32 reserved",
        Payload::kRecords},
    {0x00800401, 0xFFFFFFFF, "name", "", Payload::kText},
    {0x00800802, 0xFFFFFFFF, "bounding volume", "u16 type,f32*3 centre,f32*4 rotation",
        Payload::kStream},
    {0x02401403, 0xFFFFFFFF, "mesh",
        "u32 vertices,u32 faces,u16 reserved,u32 table,u16 uv sets,u32 flags,u32 culling,u32 data",
        Payload::kMesh},
    {0x00A01802, 0xFFFFFFFF, "material ref", "u32 material", Payload::kNone},
    {0x02402004, 0xFFFFFFFF, "light",
        "u16 type,u8*3 colour,u16 intensity,u16 reserved,u16 cone,u16 exponent,u32 reserved",
        Payload::kRecords},
    {0x02402405, 0xFFFFFFFF, "camera", "f32 near,f32 far,f32 fov,f32 kept,u32 kept",
        Payload::kRecords},
    {0x02402806, 0xFFFFFFFF, "texture", "u32 reserved,u32 id,u16*5 parameters", Payload::kRecords},
    {0x01400401, 0xFFFFFFFF, "string", "", Payload::kText},
    {0x01400402, 0xFFFFFFFF, "file name", "", Payload::kText},
    {0x01400403, 0xFFFFFFFF, "string", "", Payload::kText},
    {0x02403407, 0xFFFFFFFF, "material", "u32 key,u32 id,u16 reserved", Payload::kRecords},
    {0x01A00401, 0xFFFFFFFF, "name", "", Payload::kText},
    {0x01A03002, 0xFFFFFFFF, "pass", "", Payload::kRecords},
    {0x01802C01, 0xFFFFFFFF, "property", "u32 type", Payload::kProperty},
    {0x02404409, 0xFFFFFFFF, "skin", "u32 skin,f32*12 mesh pose", Payload::kRecords},
    {0x02204000, 0xFFFFFFFF, "joint", "u32 joint,u32 influences,f32*12 inverse bind",
        Payload::kRecords},
    {0x02403808, 0xFFFFFFFF, "animation", "u32 frames,u32 target", Payload::kRecords},
    {0x00003C00, 0x001FFC00, "channel", "u16 value,u16 value,u16 frames,u32 data",
        Payload::kChannel},
    {0x00000C00, 0x001FFC00, "stream", "u32 type,u16 components,u32 stride,u32 offset",
        Payload::kStream},
};

// Null for a tag no entry matches; such a record prints as unknown and is stepped over by its
// size.
const Kind* kindOf(uint32_t tag)
{
    for (const Kind& k : kKinds) {
        if ((tag & k.mask) == k.tag)
            return &k;
    }
    return nullptr;
}

// Holds references only, so the bytes and the stream must outlive it.
class Dumper {
public:
    Dumper(const std::vector<uint8_t>& bytes, std::ostream& out)
        : m_bytes(bytes)
        , m_out(out)
    {
    }

    // The order keeps every read inside the bytes: at least 26 bytes come before reading the u32
    // fields at 6, 10 and 14, and the total must equal the byte count before records walks up to
    // it. The header line is printed before those checks, so a failing file still shows what it
    // claims.
    bool file()
    {
        if (m_bytes.size() < 26)
            return error(0, "shorter than the 26-byte file header");
        if (std::memcmp(m_bytes.data(), "TX3D", 4) != 0)
            return error(0, "magic is not TX3D");
        const uint32_t version = u32(6), total = u32(10), header = u32(14);
        m_out << "TX3D version " << version << ", " << total << " bytes, header " << header << "\n";
        if (total != m_bytes.size())
            return error(10,
                "total size " + std::to_string(total) + " but the file has "
                    + std::to_string(m_bytes.size()) + " bytes");
        if (header != 26)
            return error(14, "header size is not 26");
        return records(26, total, 0);
    }

private:
    uint16_t u16(size_t at) const
    {
        return static_cast<uint16_t>(m_bytes[at] | (m_bytes[at + 1] << 8));
    }
    // Low half first, so the bytes 01 00 02 00 read as 0x00020001.
    uint32_t u32(size_t at) const { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); }
    float f32(size_t at) const
    {
        const uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }

    bool error(size_t at, const std::string& what)
    {
        m_out << "error: at byte " << at << ": " << what << "\n";
        return false;
    }

    void indent(int depth)
    {
        for (int i = 0; i < depth; ++i)
            m_out << "  ";
    }

    // one succeeds only with a size of at least 12, so at always advances and the loop ends. An
    // empty range prints nothing and succeeds.
    bool records(size_t at, size_t end, int depth)
    {
        while (at < end) {
            size_t size = 0;
            if (!one(at, end, depth, size))
                return false;
            at += size;
        }
        return true;
    }

    // Header fields; returns the bytes they take, or 0 when they do not fit.
    size_t fields(const char* spec, size_t at, size_t end, std::string& text, uint32_t& tableCount,
        uint32_t& dataSize)
    {
        // Splits spec at commas into "type name" pairs; f32*3 gives three values of base f32. u8
        // takes 1 byte, u16 takes 2, and any other base takes 4. An empty spec takes no bytes.
        size_t used = 0;
        std::string list = spec;
        size_t start = 0;
        while (start < list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            const std::string field = list.substr(start, comma - start);
            start = comma + 1;
            const size_t space = field.find(' ');
            const std::string type = field.substr(0, space), name = field.substr(space + 1);
            int count = 1;
            const size_t star = type.find('*');
            if (star != std::string::npos)
                count = std::stoi(type.substr(star + 1));
            const std::string base = type.substr(0, star);
            const size_t width = base == "u8" ? 1 : base == "u16" ? 2 : 4;
            // end is the header's end, so fields never read into the payload. On a misfit, the
            // caller compares 12 + 0 with the header size.
            if (at + used + width * static_cast<size_t>(count) > end)
                return 0;
            // Fields are joined by commas and repeated values by spaces, as in "translation 0 0 0,
            // scale 1 1 1".
            text += text.empty() ? "" : ", ";
            text += name + " ";
            for (int i = 0; i < count; ++i) {
                const size_t p = at + used;
                char value[32];
                if (base == "f32")
                    std::snprintf(value, sizeof value, "%g", static_cast<double>(f32(p)));
                else
                    std::snprintf(value, sizeof value, "%u",
                        base == "u8"        ? m_bytes[p]
                            : base == "u16" ? u16(p)
                                            : u32(p));
                text += (i == 0 ? "" : " ") + std::string(value);
                // kMesh and kChannel skip this many bytes before their nested records.
                if (name == "table")
                    tableCount = u32(p);
                if (name == "data")
                    dataSize = u32(p);
                used += width;
            }
        }
        return used;
    }

    // The tag is at +0, the record size at +6 and the header size at +10; bytes 4 and 5 are not
    // read. The line is written before the size checks, so a failing record still appears. size is
    // set only once the sizes fit.
    bool one(size_t at, size_t end, int depth, size_t& size)
    {
        // at is below end here, so end - at cannot wrap, and 12 bytes of room keep the prefix
        // reads inside.
        if (end - at < 12)
            return error(at, "no room for a 12-byte record prefix");
        const uint32_t tag = u32(at), recordSize = u32(at + 6);
        const uint16_t headerSize = u16(at + 10);
        char head[64];
        std::snprintf(head, sizeof head, "0x%08X", tag);
        const Kind* kind = kindOf(tag);
        indent(depth);
        m_out << (kind != nullptr ? kind->name : "unknown record") << " " << head << " ("
              << recordSize << " bytes, header " << headerSize << ")";
        // A header of at least 12 keeps the walk moving, and a size within end - at keeps a nested
        // record inside its parent.
        if (recordSize < headerSize || headerSize < 12 || recordSize > end - at) {
            m_out << "\n";
            return error(at,
                "record size " + std::to_string(recordSize) + ", header size "
                    + std::to_string(headerSize) + ", room " + std::to_string(end - at));
        }
        size = recordSize;
        const size_t body = at + headerSize, stop = at + recordSize;
        if (kind == nullptr) {
            m_out << "\n";
            return true;
        }
        std::string text;
        uint32_t tableCount = 0, dataSize = 0;
        const size_t used = fields(kind->fields, at + 12, body, text, tableCount, dataSize);
        // The header must be exactly what the spec takes; spare or missing bytes are an error.
        if (12 + used != headerSize) {
            m_out << "\n";
            return error(
                at, std::string(kind->name) + " header is " + std::to_string(12 + used) + " bytes");
        }
        if (!text.empty())
            m_out << ": " << text;
        switch (kind->payload) {
        case Payload::kNone:
            m_out << "\n";
            // Succeeds only with no payload; otherwise error supplies the false.
            return body == stop || error(at, "unexpected payload");
        case Payload::kText: {
            // One trailing NUL is dropped, so the bytes a, b, c, 0 print as "abc".
            std::string s(reinterpret_cast<const char*>(m_bytes.data() + body), stop - body);
            if (!s.empty() && s.back() == '\0')
                s.pop_back();
            m_out << " \"" << s << "\"\n";
            return true;
        }
        case Payload::kStream:
        case Payload::kProperty: {
            m_out << "; payload " << stop - body << " bytes";
            if (kind->payload == Payload::kProperty) {
                for (size_t p = body; p < stop; ++p) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, " %02X", m_bytes[p]);
                    m_out << hex;
                }
            }
            m_out << "\n";
            return true;
        }
        case Payload::kMesh:
        case Payload::kChannel: {
            // The table is tableCount four-byte entries, followed by dataSize bytes. The sum is
            // worked in 64 bits so tableCount * 4 cannot wrap. A channel with 120 data bytes and
            // no table has its streams start 120 bytes into the payload.
            const uint64_t fixed = static_cast<uint64_t>(tableCount) * 4 + dataSize;
            m_out << "\n";
            if (fixed > stop - body)
                return error(at, "table and data block run past the record");
            return records(body + static_cast<size_t>(fixed), stop, depth + 1);
        }
        case Payload::kRecords:
            m_out << "\n";
            return records(body, stop, depth + 1);
        }
        return true;
    }

    const std::vector<uint8_t>& m_bytes;
    std::ostream& m_out;
};

} // namespace

bool DumpModelFile(const std::vector<uint8_t>& bytes, std::ostream& out)
{
    return Dumper(bytes, out).file();
}

} // namespace ModelTool
