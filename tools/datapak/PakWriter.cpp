/*
 * Lays out a whole package in memory and then writes it through a temporary file. BuildPak makes
 * two passes over the entries. The first checks names and sums the table and data sizes, so every
 * offset is known before any byte is emitted. The second writes the header, the table and then the
 * data, all in the same entry order. WritePak renames the result into place only after it is fully
 * written.
 */
#include "PakWriter.h"

#include <cstdio>

namespace DataPak {
namespace {

const uint8_t kHeader[3] = {'P', 'K', 1};
// Per-record bytes besides the name: 8 reserved, the name-length byte, a reserved word, the offset
// and the size.
constexpr uint64_t kRecordFixedBytes = 8 + 1 + 4 + 4 + 4;
constexpr uint64_t kMaxPackageSize = 0x7FFFFFFF;

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

} // namespace

bool BuildPak(const std::vector<PakEntry>& entries, std::vector<uint8_t>& out, std::string& error)
{
    // Header plus count is 7 bytes. One entry named "a.txt" adds 21 + 5, so its data offset is 33.
    uint64_t tableEnd = sizeof kHeader + 4;
    uint64_t total = 0;
    for (const PakEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > 255) {
            error = "entry name \"" + entry.name + "\" must have 1 to 255 bytes";
            return false;
        }
        tableEnd += kRecordFixedBytes + entry.name.size();
        total += entry.data.size();
    }
    // Checking the total here guarantees that every offset and size fits the uint32_t casts below.
    if (tableEnd + total > kMaxPackageSize) {
        error = "the package would pass 2 GiB";
        return false;
    }
    out.assign(kHeader, kHeader + sizeof kHeader);
    Put32(out, uint32_t(entries.size()));
    uint64_t offset = tableEnd;
    for (const PakEntry& entry : entries) {
        out.insert(out.end(), 8, 0);
        out.push_back(uint8_t(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        Put32(out, 0);
        Put32(out, uint32_t(offset));
        Put32(out, uint32_t(entry.data.size()));
        offset += entry.data.size();
    }
    for (const PakEntry& entry : entries)
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    return true;
}

bool WritePak(const std::vector<PakEntry>& entries, const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!BuildPak(entries, bytes, error))
        return false;
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + temporary;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    // On any failure the temporary file is removed and the target path is not renamed over.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace DataPak
