/*
 * Tests the PNG importer through the generic Reader. Each test encodes an image, wraps the bytes
 * in a memory stream and chooses the importer by id, probe or extension with BeginRead. It then
 * reads frame info and pixels at a requested depth and compares them with hand-worked values, a
 * libpng reference decode, or an expected refusal. The tests drive Reader as SetInput, BeginRead,
 * GetFrameInfo, GetFramePixels, FreeGInfo, EndRead. A second BeginRead during a read fails, and a
 * new SetInput ends the read.
 */
#include "PngEncoder.h"

#include "files/io/FixedMemoryStream.h"
#include "objects/imvar/ImvarMemory.h"
#include "objects/imvar/PngImport.h"
#include "objects/imvar/Reader.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using Qorv::Imvar::Info;
using Qorv::Imvar::Reader;

// A memory stream on the stack, holding the reference that keeps the
// readers' releases from deleting it.
class Input {
public:
    explicit Input(std::vector<uint8_t> bytes)
        : m_Bytes(std::move(bytes))
        , m_Stream(m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size()))
    {
        m_Stream.AddRef();
    }
    Qorv::IO::IStream* stream() { return &m_Stream; }

private:
    // Declared before m_Stream so it is built first; the stream is given the data pointer of this
    // moved vector, which stays in place for the Input's life.
    std::vector<uint8_t> m_Bytes;
    Qorv::IO::FixedMemoryStream m_Stream;
};

class PngImportTest : public ::testing::Test {
protected:
    // Registers the importer before each test; RegistersOnce checks that a second call adds no
    // second entry.
    void SetUp() override { Qorv::Imvar::AddPNGImport(); }

    // Decodes the first frame at `bitsPerPixel`; empty when anything failed.
    static std::vector<uint8_t> Decode(const PngSpec& spec, uint32_t bitsPerPixel)
    {
        return DecodeBytes(EncodePng(spec), bitsPerPixel);
    }

    // The same for a file's bytes; `palette` (optional) receives the frame's
    // palette at 8 bits per pixel.
    static std::vector<uint8_t> DecodeBytes(
        std::vector<uint8_t> bytes, uint32_t bitsPerPixel, std::vector<uint32_t>* palette = nullptr)
    {
        Input input(std::move(bytes));
        Reader reader;
        unsigned frames = 0;
        // Any failure on the way returns an empty vector, so callers treat empty as refusal; the
        // file must hold exactly one frame.
        if (!reader.SetInput(input.stream()) || reader.BeginRead(4, frames) != 1 || frames != 1) {
            return {};
        }
        Info* info = reader.GetFrameInfo(0);
        if (info == nullptr) {
            return {};
        }
        // Setting bitsPerPixel on the info asks GetFramePixels for that depth instead of the
        // default one.
        info->bitsPerPixel = bitsPerPixel;
        for (uint32_t i = 0; palette != nullptr && i < info->paletteCount; ++i) {
            uint32_t entry = 0;
            // Copies the 4 raw bytes of each entry into a word in host byte order; the grey
            // transparency test reads its top byte.
            std::memcpy(&entry, info->palette[i], 4);
            palette->push_back(entry);
        }
        // Rows are packed with no padding: a 2-pixel-wide image at 32 bits has a pitch of 8 bytes.
        const unsigned pitch = info->width * bitsPerPixel / 8;
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * info->height);
        const int ok = reader.GetFramePixels(info, pixels.data(), pitch);
        reader.FreeGInfo(info);
        reader.EndRead();
        // The info and the read are released before ok is tested, so a failed decode still frees
        // them.
        return ok == 1 ? pixels : std::vector<uint8_t> {};
    }
};

PngSpec Rgb2x1()
{
    PngSpec spec;
    spec.width = 2;
    // Two RGB pixels, 10 20 30 and 40 50 60, in one row.
    spec.pixels = {10, 20, 30, 40, 50, 60};
    return spec;
}

PngSpec PaletteWithTransparency()
{
    PngSpec spec;
    spec.width = 4;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    // Five palette entries but three transparency values: entries 0 to 2 get alpha 0, 128 and 200,
    // and entries 3 and 4 stay opaque. The pixels use indices 0, 1, 3 and 4.
    spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}, {1, 2, 3}};
    spec.transparency = {0, 128, 200};
    spec.pixels = {0, 1, 3, 4};
    return spec;
}

TEST_F(PngImportTest, RegistersOnce)
{
    Qorv::Imvar::AddPNGImport();
    int entries = 0;
    // Walks the importer list by next and counts entries with the PNG id; SetUp already registered
    // once, so a count of 1 means this call added nothing.
    for (auto* entry = Qorv::Imvar::Importer::mpImports; entry != nullptr; entry = entry->next) {
        entries += entry->id == Qorv::Imvar::kPngImporterId ? 1 : 0;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(PngImportTest, ChoosesTheImporterByIdProbeOrExtension)
{
    const std::vector<uint8_t> png = EncodePng(Rgb2x1());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int (*begin)(Reader&, unsigned&);
        int result;
        unsigned frames;
    };
    // Changes one byte inside the 8-byte signature that opens every PNG.
    std::vector<uint8_t> halfSignature = png;
    halfSignature[5] = 'x';
    // An id picks the importer even for text, succeeding with 0 frames. A probe on half a
    // signature also succeeds with 0 frames, and on text it fails. '.PNG', with a dot and
    // capitals, is accepted. Choosing by extension on a memory stream fails.
    const Case cases[] = {
        {"id on a PNG", png, [](Reader& r, unsigned& n) { return r.BeginRead(4, n); }, 1, 1},
        {"id on text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
            [](Reader& r, unsigned& n) { return r.BeginRead(4, n); }, 1, 0},
        {"probe on a PNG", png,
            [](Reader& r, unsigned& n) { return r.BeginRead(Reader::kChooseByProbe, n); }, 1, 1},
        {"probe on half a signature", halfSignature,
            [](Reader& r, unsigned& n) { return r.BeginRead(Reader::kChooseByProbe, n); }, 1, 0},
        {"probe on text", {'t', 'e', 'x', 't', ' ', 'o', 'n', 'l', 'y'},
            [](Reader& r, unsigned& n) { return r.BeginRead(Reader::kChooseByProbe, n); }, 0, 0},
        {"extension", png, [](Reader& r, unsigned& n) { return r.BeginRead(u".PNG", n); }, 1, 1},
        {"unknown extension", png, [](Reader& r, unsigned& n) { return r.BeginRead(u"tga", n); }, 0,
            0},
        {"extension of a memory stream", png,
            [](Reader& r, unsigned& n) { return r.BeginRead(Reader::kChooseByExtension, n); }, 0,
            0},
        {"unknown id", png, [](Reader& r, unsigned& n) { return r.BeginRead(99, n); }, 0, 0},
    };
    for (const Case& c : cases) {
        Input input(c.bytes);
        Reader reader;
        ASSERT_TRUE(reader.SetInput(input.stream()));
        // Starts at 7 so the check can see that BeginRead wrote the count.
        unsigned frames = 7;
        EXPECT_EQ(c.begin(reader, frames), c.result) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(frames, c.frames) << c.name;
            Info* info = reader.GetFrameInfo(0);
            // Frame info exists exactly when a frame was reported; FreeGInfo then gets null in the
            // 0-frame cases.
            EXPECT_EQ(info != nullptr, c.frames == 1) << c.name;
            reader.FreeGInfo(info);
            unsigned again = 0;
            // A second BeginRead on the same reader fails while the first read is open.
            EXPECT_EQ(reader.BeginRead(4, again), 0) << c.name << ": already reading";
        }
    }
}

TEST_F(PngImportTest, RgbComesOutBlueGreenRedOpaqueAt32Bits)
{
    // Worked: the pixel 10 20 30 becomes blue 30, green 20, red 10, and alpha 255 is added because
    // RGB has none.
    EXPECT_EQ(Decode(Rgb2x1(), 32), (std::vector<uint8_t> {30, 20, 10, 255, 60, 50, 40, 255}));
}

TEST_F(PngImportTest, DeliversTheAskedDepthForEachColourType)
{
    PngSpec rgba;
    rgba.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.pixels = {1, 2, 3, 4};
    PngSpec rgba16 = rgba;
    rgba16.bitDepth = 16;
    rgba16.pixels = {0x11, 0x00, 0x22, 0x00, 0x33, 0x00, 0x44, 0x00};
    PngSpec grey;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.width = 2;
    grey.pixels = {7, 200};
    PngSpec greyAlpha;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.pixels = {9, 100};
    PngSpec grey2bit;
    grey2bit.colourType = PNG_COLOR_TYPE_GRAY;
    grey2bit.bitDepth = 2;
    grey2bit.width = 4;
    grey2bit.pixels = {0b00011011};
    struct Case {
        const char* name;
        PngSpec spec;
        uint32_t bitsPerPixel;
        std::vector<uint8_t> expected;
    };
    // 16-bit samples keep their high bytes (0x1100 gives 0x11). 2-bit grey 0b00011011 splits into
    // 0, 1, 2, 3 without scaling. Grey at 32 repeats the level into blue, green and red. At 8
    // bits, palette images give raw indices and grey with alpha loses its alpha.
    const Case cases[] = {
        {"RGBA at 32", rgba, 32, {3, 2, 1, 4}},
        {"16-bit RGBA stripped at 32", rgba16, 32, {0x33, 0x22, 0x11, 0x44}},
        {"grey at 8", grey, 8, {7, 200}},
        {"grey expanded at 32", grey, 32, {7, 7, 7, 255, 200, 200, 200, 255}},
        {"grey with alpha at 32", greyAlpha, 32, {9, 9, 9, 100}},
        {"grey with alpha at 8 drops alpha", greyAlpha, 8, {9}},
        {"2-bit grey unpacked", grey2bit, 8, {0, 1, 2, 3}},
        {"palette indices at 8", PaletteWithTransparency(), 8, {0, 1, 3, 4}},
        {"palette colours at 32", PaletteWithTransparency(), 32,
            {0, 0, 255, 0, 0, 255, 0, 128, 7, 8, 9, 255, 3, 2, 1, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.spec, c.bitsPerPixel), c.expected) << c.name;
    }
}

// Pixels delivered at 32 bits lie in memory as blue, green, red, alpha: read
// as little-endian words they compare with the reference's A<<24|R<<16|G<<8|B.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = &bytes[i * 4];
        // Worked: bytes 30 20 10 255 make the word 0xFF0A141E.
        words[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    return words;
}

TEST_F(PngImportTest, MatchesLibpngForEveryKindAt32Bits)
{
    // Each kind in the shared list is encoded, then decoded by the reference and by the importer
    // at 32 bits, and compared word for word.
    for (const PngTest::PngKind& kind : PngTest::AllPngKinds()) {
        const std::vector<uint8_t> png = PngTest::EncodePng(kind.spec);
        std::vector<uint32_t> reference;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(PngTest::ReferenceDecode(png, reference, width, height)) << kind.label;
        EXPECT_EQ(Words(DecodeBytes(png, 32)), reference) << kind.label;
    }
}

TEST_F(PngImportTest, GreyTransparencyReachesThePaletteAt8Bits)
{
    for (const PngTest::PngKind& kind : PngTest::AllPngKinds()) {
        const PngTest::PngSpec& spec = kind.spec;
        // Only grey images of 8 bits or less are used; at 8 bits they come out as levels indexing
        // a 256-entry palette.
        if (spec.colourType != PNG_COLOR_TYPE_GRAY || spec.depth > 8) {
            continue;
        }
        const std::vector<uint8_t> png = PngTest::EncodePng(spec);
        std::vector<uint32_t> reference;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(PngTest::ReferenceDecode(png, reference, width, height)) << kind.label;
        std::vector<uint32_t> palette;
        const std::vector<uint8_t> levels = DecodeBytes(png, 8, &palette);
        ASSERT_EQ(levels.size(), reference.size()) << kind.label;
        ASSERT_EQ(palette.size(), 256u) << kind.label;
        for (size_t i = 0; i < levels.size(); ++i) {
            // On a little-endian host the top byte of each copied entry is its fourth, alpha,
            // byte, and the reference word holds alpha there too. So a pixel's palette entry must
            // carry the reference's alpha.
            ASSERT_EQ(palette[levels[i]] >> 24, reference[i] >> 24) << kind.label << " pixel " << i;
        }
    }
}

TEST_F(PngImportTest, RefusesDamagedFiles)
{
    const std::vector<uint8_t> valid = PngTest::EncodePng({4, 4, PNG_COLOR_TYPE_RGB, 8});
    // The undamaged file must decode, so every empty result below comes from the damage alone.
    ASSERT_FALSE(DecodeBytes(valid, 32).empty());
    for (const PngTest::PngDamage& damage : PngTest::kPngDamages) {
        EXPECT_TRUE(DecodeBytes(PngTest::Damage(valid, damage.fault), 32).empty()) << damage.label;
    }
}

// A memory stream that remembers the largest read asked of it.
class ReadRecorder : public Qorv::IO::FixedMemoryStream {
public:
    explicit ReadRecorder(std::vector<uint8_t>& bytes)
        : FixedMemoryStream(bytes.data(), static_cast<uint32_t>(bytes.size()))
    {
        AddRef();
    }
    uint32_t Read(void* buffer, uint32_t size) override
    {
        // Records the largest size asked in one call, not the total; a request beyond the file's
        // length shows that a declared length was used as a read size.
        m_Largest = std::max(m_Largest, size);
        return FixedMemoryStream::Read(buffer, size);
    }
    uint32_t largest() const { return m_Largest; }

private:
    uint32_t m_Largest = 0;
};

// A file of a 1 x 1 header and a text chunk that declares 453 MB and holds
// a few bytes, 112 bytes in all.
std::vector<uint8_t> HugeTextChunk()
{
    std::vector<uint8_t> png = PngTest::EncodePng({1, 1, PNG_COLOR_TYPE_RGB, 8});
    // Keeps the 8-byte signature and the 25-byte IHDR chunk (length, type, 13 data bytes, CRC).
    png.resize(8 + 25); // the signature and the header chunk
    // The four bytes before the type are the chunk's big-endian length, far beyond the bytes that
    // follow.
    png.insert(png.end(), {0x1B, 0x00, 0x00, 0x00, 't', 'E', 'X', 't'});
    const char text[] = "Comment";
    png.insert(png.end(), text, text + sizeof(text));
    // The 'x' filler takes the file to 112 bytes, leaving the chunk short of its length, with no
    // valid CRC and no IEND.
    png.resize(112, 'x');
    return png;
}

// A whole valid file whose header declares `side` x `side` pixels.
std::vector<uint8_t> Square(uint32_t side)
{
    std::vector<uint8_t> png = PngTest::EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8});
    // Offsets 16 and 20 are the IHDR width and height, written big-endian: 20000 becomes 0, 0,
    // 0x4E, 0x20.
    for (int field : {16, 20}) {
        for (int i = 0; i < 4; ++i) {
            png[field + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
        }
    }
    // The CRC covers the 4-byte chunk type and 13 data bytes from offset 12, and goes big-endian
    // at offset 29 so the header stays valid.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

TEST_F(PngImportTest, DeclaredSizesAreBoundedBeforeAnythingIsRead)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    Case cases[] = {
        {"text chunk of 453 MB in 112 bytes", HugeTextChunk()},
        {"20000 x 20000 pixels", Square(20000)},
    };
    for (Case& c : cases) {
        ReadRecorder stream(c.bytes);
        Reader reader;
        ASSERT_TRUE(reader.SetInput(&stream)) << c.name;
        unsigned frames = 7;
        // The result is not checked, only that no frame is reported and no read asked beyond the
        // file.
        reader.BeginRead(4, frames);
        EXPECT_EQ(frames, 0u) << c.name;
        EXPECT_LE(stream.largest(), c.bytes.size()) << c.name;
        reader.EndRead();
    }
    // The limits leave ordinary files alone.
    EXPECT_EQ(Words(DecodeBytes(Square(1), 32)).size(), 1u);
}

TEST_F(PngImportTest, DescribesTheFrame)
{
    Input input(EncodePng(PaletteWithTransparency()));
    Input rgb(EncodePng(Rgb2x1()));
    Reader reader; // after the inputs: it lets go of them first
    unsigned frames = 0;
    ASSERT_TRUE(reader.SetInput(input.stream()));
    ASSERT_EQ(reader.BeginRead(4, frames), 1);
    Info* info = reader.GetFrameInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 4u);
    EXPECT_EQ(info->height, 1u);
    EXPECT_EQ(info->bitsPerPixel, 8u);
    // The palette image is delivered and stored at 8 bits, with 8 alpha bits because of its
    // transparency values.
    EXPECT_EQ(info->fileBitsPerPixel, 8u);
    EXPECT_EQ(info->alphaBits, 8u);
    EXPECT_EQ(info->paletteCount, 5u);
    EXPECT_EQ(info->palette[1][1], 255); // green, in blue-green-red-alpha order
    EXPECT_EQ(info->palette[1][3], 128);
    // Entries 3 and 4 lie past the transparency values and read as opaque.
    EXPECT_EQ(info->palette[3][3], 255);
    EXPECT_EQ(info->palette[4][3], 255);
    EXPECT_EQ(info->colourModel, 1u);
    EXPECT_EQ(info->imageSize, 4u);
    EXPECT_EQ(reader.GetFrameInfo(1), nullptr);
    reader.FreeGInfo(info);

    ASSERT_TRUE(reader.SetInput(rgb.stream())); // ends the first read
    ASSERT_EQ(reader.BeginRead(4, frames), 1);
    info = reader.GetFrameInfo(0);
    ASSERT_NE(info, nullptr);
    // Without a palette the default delivery is 32 bits, although the file holds 24.
    EXPECT_EQ(info->bitsPerPixel, 32u);
    EXPECT_EQ(info->fileBitsPerPixel, 24u);
    EXPECT_EQ(info->alphaBits, 0u);
    EXPECT_EQ(info->blueBits, 8u);
    EXPECT_EQ(info->colourModel, 9u);
    reader.FreeGInfo(info);
}

TEST_F(PngImportTest, BadInputFailsCleanly)
{
    PngSpec big;
    big.width = 64;
    big.height = 64;
    big.pixels.assign(64 * 64 * 3, 77);
    std::vector<uint8_t> truncated = EncodePng(big);
    // Half the bytes keep the header but lose image data, so BeginRead and GetFrameInfo succeed
    // and only the pixel read fails.
    truncated.resize(truncated.size() / 2);
    Input input(truncated);
    Reader reader;
    unsigned frames = 0;
    ASSERT_TRUE(reader.SetInput(input.stream()));
    ASSERT_EQ(reader.BeginRead(4, frames), 1);
    ASSERT_EQ(frames, 1u); // the header is whole
    Info* info = reader.GetFrameInfo(0);
    ASSERT_NE(info, nullptr);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    EXPECT_EQ(reader.GetFramePixels(info, pixels.data(), 64 * 4), 0);
    // A 192-byte pitch is less than the 256 bytes a 64-pixel row needs at 32 bits.
    EXPECT_EQ(reader.GetFramePixels(info, pixels.data(), 64 * 3), 0); // rows would not fit
    reader.FreeGInfo(info);
}

TEST_F(PngImportTest, AWriteOnlyStreamIsRefused)
{
    class WriteOnly : public Qorv::IO::FixedMemoryStream {
    public:
        // Reporting write access alone makes SetInput refuse the stream.
        int GetAccessFlags() const override { return Qorv::IO::kAccessWrite; }
    };
    WriteOnly stream;
    stream.AddRef();
    Reader reader;
    EXPECT_FALSE(reader.SetInput(&stream));
    unsigned frames = 0;
    // With no input accepted, BeginRead fails.
    EXPECT_EQ(reader.BeginRead(4, frames), 0);
}

TEST(ImvarMemoryTest, AllocatesAlignedAndRefusesNegativeSizes)
{
    void* block = Qorv::Imvar::galloc(100);
    ASSERT_NE(block, nullptr);
    // Blocks are 16-byte aligned; gfree returns 1 for a block and for null, and a negative size
    // gives null.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(Qorv::Imvar::gfree(block), 1);
    EXPECT_EQ(Qorv::Imvar::galloc(-1), nullptr);
    EXPECT_EQ(Qorv::Imvar::gfree(nullptr), 1);
}

} // namespace
