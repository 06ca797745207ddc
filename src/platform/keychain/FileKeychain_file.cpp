// The keychain file's bytes: reading, checking and writing the layout.
#include "platform/keychain/FileKeychain.h"

#include "platform/os/PosixFile.h"
#include "platform/os/ReplaceFile.h"
#include "platform/os/StoragePaths.h"

#include <cerrno>
#include <cstring>

namespace Platform::Keychain {

namespace {

using Platform::Os::PosixFile;

constexpr char kMagic[4] = {'D', 'K', 'C', 'H'};
constexpr uint8_t kVersion = 1;
constexpr unsigned kPermissions = 0600;
// Once the buffer reaches 64 MiB, reading stops and reports -EFBIG, which Load turns into an I/O
// failure.
constexpr int64_t kLargestFile = 64 * 1024 * 1024;

// Walks a byte vector from the front. Each Take, Number and Block either consumes its bytes or
// returns false without reading past the end.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes)
        : mBytes(bytes)
    {
    }
    bool Take(void* out, size_t size)
    {
        // mAt never exceeds the size, so the subtraction cannot wrap; it compares the bytes left
        // with the bytes asked for.
        if (mBytes.size() - mAt < size)
            return false;
        if (size != 0)
            std::memcpy(out, mBytes.data() + mAt, size);
        mAt += size;
        return true;
    }
    bool Number(uint32_t& value, size_t size)
    {
        uint8_t raw[4] = {};
        if (!Take(raw, size))
            return false;
        value = 0;
        // Little-endian: the bytes 0x34 0x12 with size 2 give 0x12, then 0x1234.
        for (size_t i = size; i-- > 0;)
            value = (value << 8) | raw[i];
        return true;
    }
    // A length of lengthSize bytes, then that many bytes, into a string or a byte vector.
    template <class Bytes> bool Block(Bytes& out, size_t lengthSize)
    {
        uint32_t length = 0;
        if (!Number(length, lengthSize) || mBytes.size() - mAt < length)
            return false;
        out.assign(mBytes.begin() + static_cast<std::ptrdiff_t>(mAt),
            mBytes.begin() + static_cast<std::ptrdiff_t>(mAt + length));
        mAt += length;
        return true;
    }
    bool AtEnd() const { return mAt == mBytes.size(); }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
};

// Low byte first, size bytes: 0x1234 with size 2 appends 0x34, then 0x12.
void PutNumber(std::vector<uint8_t>& bytes, uint32_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

template <class Bytes>
void PutBlock(std::vector<uint8_t>& bytes, const Bytes& block, size_t lengthSize)
{
    PutNumber(bytes, static_cast<uint32_t>(block.size()), lengthSize);
    bytes.insert(bytes.end(), block.begin(), block.end());
}

// The whole file into `bytes`; -ENOENT when there is none.
int ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    const int descriptor = PosixFile::Open(path.c_str(), PosixFile::kRead, 0);
    if (descriptor < 0)
        return descriptor;
    bytes.clear();
    uint8_t chunk[4096];
    int64_t count = 0;
    // Reads 4096-byte chunks until end of file or a read error.
    while ((count = PosixFile::Read(descriptor, chunk, sizeof(chunk))) > 0
        && static_cast<int64_t>(bytes.size()) < kLargestFile)
        bytes.insert(bytes.end(), chunk, chunk + count);
    PosixFile::Close(descriptor);
    if (count < 0)
        return static_cast<int>(count);
    // Gives 0 only when the file stayed under 64 MiB.
    return static_cast<int64_t>(bytes.size()) < kLargestFile ? 0 : -EFBIG;
}

} // namespace

std::string FileKeychain::Path()
{
    const std::string directory = Platform::Os::StoragePaths::DataDirectory();
    // An empty directory gives an empty path, which Load and Store report as an I/O failure.
    return directory.empty() ? directory : directory + "/" + kFileName;
}

bool FileKeychain::Parse(const std::vector<uint8_t>& bytes, std::vector<Item>& items)
{
    items.clear();
    Reader reader(bytes);
    char magic[4] = {};
    uint32_t version = 0;
    uint32_t count = 0;
    // The magic, then a one-byte version that must be 1, then the four-byte item count.
    if (!reader.Take(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0
        || !reader.Number(version, 1) || version != kVersion || !reader.Number(count, 4))
        return false;
    std::vector<Item> parsed;
    // The count only bounds the loop; a count larger than the items present fails on the first
    // block that is not there.
    for (uint32_t i = 0; i < count; ++i) {
        Item item;
        if (!reader.Block(item.identifier, 2) || !reader.Block(item.accessGroup, 2)
            || !reader.Block(item.data, 4))
            return false;
        parsed.push_back(std::move(item));
    }
    if (!reader.AtEnd())
        return false;
    // `items` receives the list only after the whole file was read with no trailing bytes.
    items = std::move(parsed);
    return true;
}

bool FileKeychain::Serialize(const std::vector<Item>& items, std::vector<uint8_t>& bytes)
{
    bytes.assign(kMagic, kMagic + sizeof(kMagic));
    bytes.push_back(kVersion);
    PutNumber(bytes, static_cast<uint32_t>(items.size()), 4);
    for (const Item& item : items) {
        // Sizes are checked before each item is appended, so the casts in PutBlock keep the true
        // lengths. On false, Store writes nothing.
        if (item.identifier.size() > 0xFFFF || item.accessGroup.size() > 0xFFFF
            || item.data.size() > 0xFFFFFFFFu)
            return false;
        PutBlock(bytes, item.identifier, 2);
        PutBlock(bytes, item.accessGroup, 2);
        PutBlock(bytes, item.data, 4);
    }
    return true;
}

int FileKeychain::Load(std::vector<Item>& items)
{
    items.clear();
    const std::string path = Path();
    if (path.empty())
        return kStatusIoFailure;
    std::vector<uint8_t> bytes;
    const int read = ReadWhole(path, bytes);
    // A missing file counts as an empty keychain, so the first Add creates it.
    if (read == -ENOENT)
        return kStatusSuccess;
    if (read != 0)
        return kStatusIoFailure;
    // A file that does not parse is reported as damaged. Each mutating call returns before Store
    // in that case, leaving the file untouched.
    return Parse(bytes, items) ? kStatusSuccess : kStatusDamaged;
}

int FileKeychain::Store(const std::vector<Item>& items)
{
    const std::string path = Path();
    std::vector<uint8_t> bytes;
    // Serialisation comes first, so an oversized item fails as a bad parameter before the path
    // matters.
    if (!Serialize(items, bytes))
        return kStatusBadParameter;
    if (path.empty()
        || Platform::Os::ReplaceFileContents(path.c_str(), bytes.data(), bytes.size(), kPermissions)
            != 0)
        return kStatusIoFailure;
    return kStatusSuccess;
}

} // namespace Platform::Keychain
