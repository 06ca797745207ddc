// layer3tables DATA_DIR OUTPUT.cpp: turns the layer III text tables
// (huffman.txt, window.txt, bands.txt, misc.txt) into the C++ definitions
// that audio/core/decoders/layer3/Layer3Data.h declares. Any line that does
// not parse stops the build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& text)
{
    std::fprintf(stderr, "layer3tables: %s\n", text.c_str());
    std::exit(1);
}

std::vector<std::vector<std::string>> ReadRecords(const std::string& path, std::string* error)
{
    std::vector<std::vector<std::string>> records;
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read " + path;
        return records;
    }
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> record;
        for (std::string w; words >> w;) {
            record.push_back(w);
        }
        if (!record.empty()) {
            records.push_back(record);
        }
    }
    return records;
}

bool ToInt(const std::string& s, long* value)
{
    char* end = nullptr;
    *value = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == 0;
}

struct Entry {
    unsigned mValue;
    std::string mCode;
};

struct CodeTable {
    bool mbUsed = false;
    unsigned mSize = 0;
    unsigned mLinbits = 0;
    int mCodesOf = -1;
    std::vector<Entry> mEntries;
};

// Multi-level lookup: the first level is 8 bits wide, each sub-table as wide
// as the longest remaining code needs (at most 8 bits).
void BuildLevel(const std::vector<Entry>& entries, const std::string& prefix, unsigned width,
    std::vector<uint32_t>& lookup, size_t at)
{
    for (unsigned index = 0; index < (1u << width); ++index) {
        std::string bits;
        for (int b = int(width) - 1; b >= 0; --b) {
            bits += (index >> b) & 1 ? '1' : '0';
        }
        std::string path = prefix + bits;
        const Entry* leaf = nullptr;
        unsigned longest = 0;
        for (const Entry& e : entries) {
            if (e.mCode.size() <= path.size() && path.compare(0, e.mCode.size(), e.mCode) == 0) {
                leaf = &e;
            } else if (e.mCode.size() > path.size() && e.mCode.compare(0, path.size(), path) == 0) {
                longest = std::max<unsigned>(longest, unsigned(e.mCode.size() - path.size()));
            }
        }
        if (leaf) {
            unsigned used = unsigned(leaf->mCode.size() - prefix.size());
            lookup[at + index] = 0x80000000u | used << 16 | leaf->mValue;
            continue;
        }
        if (longest == 0) {
            Fail("incomplete code table");
        }
        unsigned sub = longest < 8 ? longest : 8;
        size_t offset = lookup.size();
        if (offset > 0xFFFF) {
            Fail("lookup too large");
        }
        lookup.resize(offset + (size_t(1) << sub));
        lookup[at + index] = sub << 16 | uint32_t(offset);
        BuildLevel(entries, path, sub, lookup, offset);
    }
}

std::vector<uint32_t> BuildLookup(const std::vector<Entry>& entries)
{
    std::vector<uint32_t> lookup(256);
    BuildLevel(entries, "", 8, lookup, 0);
    return lookup;
}

void PutArray(std::ostream& out, const std::vector<long>& values, unsigned perLine = 12)
{
    out << "{";
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i % perLine == 0 ? "\n    " : " ") << values[i]
            << (i + 1 < values.size() ? "," : "");
    }
    out << "}";
}

// One row of codes indexed by value; values without a code get length 0.
void PutCodes(std::ostream& out, const std::vector<Entry>& entries, unsigned count)
{
    std::map<unsigned, std::string> codes;
    for (const Entry& e : entries) {
        codes[e.mValue] = e.mCode;
    }
    out << "    {";
    for (unsigned value = 0; value < count; ++value) {
        auto it = codes.find(value);
        unsigned long bits = it == codes.end() ? 0 : std::stoul(it->second, nullptr, 2);
        size_t length = it == codes.end() ? 0 : it->second.size();
        out << (value % 8 == 0 ? "\n        " : " ") << "{" << bits << ", " << length << "},";
    }
    out << "},\n";
}

void ParseHuffman(const std::vector<std::vector<std::string>>& records, CodeTable (&pairs)[32],
    CodeTable (&quads)[2])
{
    CodeTable* current = nullptr;
    bool quad = false;
    for (const auto& r : records) {
        long n = 0;
        if (r[0] == "table") {
            if (r.size() < 3 || !ToInt(r[1], &n) || n < 0 || n > 31) {
                Fail("bad table line");
            }
            current = &pairs[n];
            quad = false;
            if (r[2] == "unused") {
                current = nullptr;
                continue;
            }
            long xlen, ylen, linbits;
            if (r.size() < 8 || !ToInt(r[3], &xlen) || !ToInt(r[5], &ylen) || !ToInt(r[7], &linbits)
                || xlen != ylen || xlen > 16) {
                Fail("bad table line");
            }
            current->mbUsed = true;
            current->mSize = unsigned(xlen);
            current->mLinbits = unsigned(linbits);
            if (r.size() == 10 && r[8] == "codes-of") {
                long of;
                if (!ToInt(r[9], &of) || of < 0 || of > 31) {
                    Fail("bad codes-of");
                }
                current->mCodesOf = int(of);
            }
            continue;
        }
        if (r[0] == "count1") {
            current = &quads[r.size() > 1 && r[1] == "B" ? 1 : 0];
            current->mbUsed = true;
            quad = true;
            continue;
        }
        if (!current) {
            Fail("entry outside a table");
        }
        size_t fields = quad ? 6 : 4;
        long v[4] = {0, 0, 0, 0};
        long length;
        if (r.size() != fields || !ToInt(r[fields - 2], &length)
            || size_t(length) != r[fields - 1].size()) {
            Fail("bad entry");
        }
        for (size_t i = 0; i + 2 < fields; ++i) {
            if (!ToInt(r[i], &v[i])) {
                Fail("bad entry");
            }
        }
        unsigned value = quad ? unsigned(v[0] << 3 | v[1] << 2 | v[2] << 1 | v[3])
                              : unsigned(v[0] << 4 | v[1]);
        current->mEntries.push_back({value, r[fields - 1]});
    }
}

void WriteHuffman(std::ostream& out, CodeTable (&pairs)[32], CodeTable (&quads)[2])
{
    for (int t = 0; t < 32; ++t) {
        if (pairs[t].mbUsed && pairs[t].mCodesOf < 0 && !pairs[t].mEntries.empty()) {
            std::vector<uint32_t> lookup = BuildLookup(pairs[t].mEntries);
            out << "const uint32_t kLookup" << t << "[] = ";
            PutArray(out, std::vector<long>(lookup.begin(), lookup.end()), 8);
            out << ";\n";
        }
    }
    for (int q = 0; q < 2; ++q) {
        std::vector<uint32_t> lookup = BuildLookup(quads[q].mEntries);
        out << "const uint32_t kQuad" << q << "[] = ";
        PutArray(out, std::vector<long>(lookup.begin(), lookup.end()), 8);
        out << ";\n";
    }
    out << "} // namespace\n\nconst PairTable kPairTables[32] = {\n";
    for (int t = 0; t < 32; ++t) {
        const CodeTable& c = pairs[t];
        int source = c.mCodesOf >= 0 ? c.mCodesOf : t;
        bool has = c.mbUsed && !pairs[source].mEntries.empty();
        out << "    {" << (has ? "kLookup" + std::to_string(source) : std::string("nullptr"))
            << ", " << c.mLinbits << ", " << c.mSize << "},\n";
    }
    out << "};\n\nconst uint32_t* const kQuadLookup[2] = {kQuad0, kQuad1};\n\n";
    out << "const Code kPairCodes[32][256] = {\n";
    for (int t = 0; t < 32; ++t) {
        const CodeTable& c = pairs[t];
        const CodeTable& source = pairs[c.mCodesOf >= 0 ? c.mCodesOf : t];
        PutCodes(out, source.mEntries, 256);
    }
    out << "};\n\nconst Code kQuadCodes[2][16] = {\n";
    for (int q = 0; q < 2; ++q) {
        PutCodes(out, quads[q].mEntries, 16);
    }
    out << "};\n\n";
}

void WriteWindow(std::ostream& out, const std::vector<std::vector<std::string>>& records)
{
    if (records.size() != 512) {
        Fail("the window needs 512 lines");
    }
    std::vector<long> values;
    for (size_t i = 0; i < records.size(); ++i) {
        long index, value;
        if (records[i].size() != 2 || !ToInt(records[i][0], &index) || index != long(i)
            || !ToInt(records[i][1], &value)) {
            Fail("bad window line");
        }
        values.push_back(value);
    }
    out << "const int32_t kWindow[512] = ";
    PutArray(out, values);
    out << ";\n\n";
}

void WriteBands(std::ostream& out, const std::vector<std::vector<std::string>>& records)
{
    std::vector<long> longs(9 * 23, -1), shorts(9 * 14, -1);
    for (const auto& r : records) {
        bool isLong = r[0] == "long";
        size_t count = isLong ? 23 : 14;
        long sfi;
        if ((!isLong && r[0] != "short") || r.size() != count + 3 || !ToInt(r[1], &sfi) || sfi < 0
            || sfi > 8) {
            Fail("bad band line");
        }
        for (size_t i = 0; i < count; ++i) {
            long v;
            if (!ToInt(r[3 + i], &v)) {
                Fail("bad band line");
            }
            (isLong ? longs : shorts)[size_t(sfi) * count + i] = v;
        }
    }
    for (long v : longs) {
        if (v < 0) {
            Fail("a long band row is missing");
        }
    }
    for (long v : shorts) {
        if (v < 0) {
            Fail("a short band row is missing");
        }
    }
    out << "const uint16_t kLongBands[9][23] = ";
    PutArray(out, longs, 23);
    out << ";\n\nconst uint8_t kShortBands[9][14] = ";
    PutArray(out, shorts, 14);
    out << ";\n\n";
}

void WriteMisc(std::ostream& out, const std::vector<std::vector<std::string>>& records)
{
    std::vector<long> slen(32, -1), counts(72, -1), lsf, pretab;
    std::vector<std::string> ci(8);
    for (const auto& r : records) {
        std::vector<long> n;
        for (size_t i = 1; i < r.size(); ++i) {
            long v;
            n.push_back(ToInt(r[i], &v) ? v : -1);
        }
        if (r[0] == "slen" && n.size() == 3 && n[0] >= 0 && n[0] < 16) {
            slen[size_t(n[0]) * 2] = n[1];
            slen[size_t(n[0]) * 2 + 1] = n[2];
        } else if (r[0] == "nr_of_sfb" && n.size() == 6 && n[0] >= 0 && n[0] < 6 && n[1] >= 0
            && n[1] < 3) {
            for (size_t i = 0; i < 4; ++i) {
                counts[size_t(n[0] * 12 + n[1] * 4) + i] = n[2 + i];
            }
        } else if (r[0] == "lsf_slen" && r.size() == 10) {
            long first, last, radix[4], preflag;
            if (!ToInt(r[3], &first) || !ToInt(r[4], &last) || !ToInt(r[5], &radix[0])
                || !ToInt(r[6], &radix[1]) || !ToInt(r[7], &radix[2]) || !ToInt(r[8], &radix[3])
                || !ToInt(r[9], &preflag)) {
                Fail("bad lsf_slen line");
            }
            lsf.insert(lsf.end(), {first, last, radix[0], radix[1], radix[2], radix[3], preflag});
        } else if (r[0] == "pretab" && n.size() == 21) {
            pretab = n;
            pretab.push_back(0); // band 21 carries none
        } else if (r[0] == "ci" && r.size() == 3 && n[0] >= 0 && n[0] < 8) {
            ci[size_t(n[0])] = r[2];
        } else if (r[0] != "scfsi_band") {
            Fail("bad line in misc.txt: " + r[0]);
        }
    }
    if (lsf.size() != 6 * 7 || pretab.size() != 22) {
        Fail("lsf_slen or pretab incomplete");
    }
    for (long v : slen) {
        if (v < 0) {
            Fail("slen incomplete");
        }
    }
    for (long v : counts) {
        if (v < 0) {
            Fail("nr_of_sfb incomplete");
        }
    }
    out << "const uint8_t kSlen[16][2] = ";
    PutArray(out, slen, 2);
    out << ";\n\nconst uint8_t kPartitionCounts[6][3][4] = ";
    PutArray(out, counts, 12);
    out << ";\n\nconst LsfSlenRow kLsfSlen[6] = {\n";
    for (size_t row = 0; row < 6; ++row) {
        const long* v = &lsf[row * 7];
        out << "    {" << v[0] << ", " << v[1] << ", {" << v[2] << ", " << v[3] << ", " << v[4]
            << ", " << v[5] << "}, " << v[6] << "},\n";
    }
    out << "};\n\nconst uint8_t kPretab[22] = ";
    PutArray(out, pretab, 22);
    out << ";\n\nconst float kAliasCoefficients[8] = {";
    for (size_t i = 0; i < 8; ++i) {
        if (ci[i].empty()) {
            Fail("ci incomplete");
        }
        out << ci[i] << "f" << (i < 7 ? ", " : "");
    }
    out << "};\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: layer3tables DATA_DIR OUTPUT.cpp\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string error;
    auto huffman = ReadRecords(dir + "/huffman.txt", &error);
    auto window = ReadRecords(dir + "/window.txt", &error);
    auto bands = ReadRecords(dir + "/bands.txt", &error);
    auto misc = ReadRecords(dir + "/misc.txt", &error);
    if (!error.empty()) {
        std::fprintf(stderr, "layer3tables: %s\n", error.c_str());
        return 1;
    }
    std::ostringstream out;
    out << "// Generated by layer3tables from its text tables; do not edit.\n"
           "#include \"audio/core/decoders/layer3/Layer3Data.h\"\n\n"
           "namespace Qorv::Audio::Core::Layer3Data {\n\nnamespace {\n\n";
    CodeTable pairs[32], quads[2];
    ParseHuffman(huffman, pairs, quads);
    WriteHuffman(out, pairs, quads);
    WriteWindow(out, window);
    WriteBands(out, bands);
    WriteMisc(out, misc);
    out << "} // namespace Qorv::Audio::Core::Layer3Data\n";
    std::string text = out.str();
    std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << text;
        if (!file) {
            std::fprintf(stderr, "layer3tables: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return std::rename(temporary.c_str(), argv[2]) == 0 ? 0 : 1;
}
