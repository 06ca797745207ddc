/*
 * Serialises a value tree to bytes and back: a four-byte magic and a version byte, then one tag
 * byte per value followed by its payload. Numbers are little-endian, and integers and reals take
 * eight bytes. Texts, data and dictionary keys take a four-byte length and then their bytes, and
 * arrays and dictionaries a four-byte count and then their items. Writer and Reader walk the tree
 * recursively and count container nesting against Archiver::kMaxDepth; the first failure stops
 * them, and unarchiving also requires every input byte to be used.
 */
#include "sdk/foundation/Archiver.h"

#include "sdk/foundation/Dictionary.h"

#include <cstring>

namespace Korrin::Foundation {

namespace {

constexpr char kMagic[4] = {'K', 'R', 'N', 'A'};
constexpr uint8_t kVersion = 1;

class Writer {
public:
    bool value(const Value& value, int depth);
    // Public so that archive can put the header in before the value and take the result out.
    Bytes m_bytes;

private:
    void tag(char tag) { m_bytes.push_back(static_cast<uint8_t>(tag)); }
    // Writes the low byte first: 5 in four bytes is 05 00 00 00.
    void number(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void real(double value)
    {
        uint64_t bits = 0;
        // The double's bit pattern is copied, not converted, so the reader gets the same value
        // back.
        std::memcpy(&bits, &value, sizeof(bits));
        number(bits, 8);
    }
    bool block(const void* data, size_t size)
    {
        // Lengths must fit the four-byte field; a larger text or data block fails the whole
        // archive.
        if (size > UINT32_MAX)
            return false;
        number(size, 4);
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return true;
    }
    bool container(const Value& value, int depth);
};

bool Writer::value(const Value& value, int depth)
{
    switch (value.kind()) {
    case Value::Kind::kNull:
        tag('N');
        return true;
    case Value::Kind::kBool:
        tag(value.boolValue() ? 'T' : 'F');
        return true;
    case Value::Kind::kInteger:
        tag('I');
        // The signed integer is stored in two's complement through the unsigned cast, and the
        // reader casts it back.
        number(static_cast<uint64_t>(value.integerValue()), 8);
        return true;
    case Value::Kind::kReal:
        tag('R');
        real(value.realValue());
        return true;
    case Value::Kind::kDate:
        tag('W');
        // A date is stored as its seconds, a real, under its own tag, so it comes back as a date
        // and not a number.
        real(value.date().seconds);
        return true;
    case Value::Kind::kText:
        tag('S');
        return block(value.text().data(), value.text().size());
    case Value::Kind::kData:
        tag('D');
        return block(value.data().data(), value.data().size());
    case Value::Kind::kArray:
    case Value::Kind::kDictionary:
        // Only containers count toward the depth: a top-level array is at depth 1, and nesting
        // past kMaxDepth fails.
        return depth < Archiver::kMaxDepth && container(value, depth + 1);
    case Value::Kind::kObject:
        // Object values cannot be archived, so any tree that holds one fails.
        return false;
    }
    return false;
}

bool Writer::container(const Value& value, int depth)
{
    if (value.kind() == Value::Kind::kArray) {
        tag('A');
        number(value.array().size(), 4);
        for (const Value& item : value.array()) {
            if (!this->value(item, depth))
                return false;
        }
        return true;
    }
    tag('O');
    number(value.dictionary().size(), 4);
    for (const auto& [key, item] : value.dictionary()) {
        // Each key goes in as a length-prefixed block before its value; the reader accepts keys
        // only in strictly ascending order.
        if (!block(key.data(), key.size()) || !this->value(item, depth))
            return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }
    bool header()
    {
        char magic[4] = {};
        uint64_t version = 0;
        // Fails on too few bytes, another magic, or any version but kVersion.
        return take(magic, 4) && std::memcmp(magic, kMagic, 4) == 0 && number(version, 1)
            && version == kVersion;
    }
    bool value(Value& out, int depth);
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    bool take(void* out, size_t size)
    {
        // m_at never passes the end, so the subtraction cannot wrap.
        if (m_bytes.size() - m_at < size)
            return false;
        std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    bool number(uint64_t& value, int size)
    {
        uint8_t raw[8] = {};
        if (!take(raw, static_cast<size_t>(size)))
            return false;
        value = 0;
        // Builds the value from the last byte down, undoing the writer's low-byte-first order: 05
        // 00 00 00 reads as 5.
        for (int i = size; i-- > 0;)
            value = (value << 8) | raw[i];
        return true;
    }
    bool real(double& value)
    {
        uint64_t bits = 0;
        if (!number(bits, 8))
            return false;
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }
    template <class Out> bool block(Out& out)
    {
        uint64_t size = 0;
        // The length is checked against the bytes left before anything is copied.
        if (!number(size, 4) || m_bytes.size() - m_at < size)
            return false;
        out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
            m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + size));
        m_at += size;
        return true;
    }
    // A count no larger than the bytes left (every item takes one at least).
    bool count(uint64_t& value) { return number(value, 4) && value <= m_bytes.size() - m_at; }
    bool array(Value& out, int depth);
    bool dictionary(Value& out, int depth);

    // A reference, so the bytes passed to the constructor must outlive the reader.
    const Bytes& m_bytes;
    size_t m_at = 0;
};

bool Reader::value(Value& out, int depth)
{
    uint8_t tag = 0;
    if (!take(&tag, 1))
        return false;
    switch (tag) {
    case 'N':
        out = Value();
        return true;
    case 'F':
    case 'T':
        out = Value::boolean(tag == 'T');
        return true;
    case 'I': {
        uint64_t bits = 0;
        if (!number(bits, 8))
            return false;
        // Casting back restores negative integers.
        out = Value::integer(static_cast<int64_t>(bits));
        return true;
    }
    case 'R':
    case 'W': {
        double real = 0;
        if (!this->real(real))
            return false;
        // 'R' and 'W' share the eight-byte real, and the tag picks number or date.
        out = tag == 'R' ? Value::real(real) : Value(Date {real});
        return true;
    }
    case 'S': {
        std::string text;
        if (!block(text))
            return false;
        out = Value(std::move(text));
        return true;
    }
    case 'D': {
        Bytes data;
        if (!block(data))
            return false;
        out = Value(std::move(data));
        return true;
    }
    case 'A':
        return depth < Archiver::kMaxDepth && array(out, depth + 1);
    case 'O':
        return depth < Archiver::kMaxDepth && dictionary(out, depth + 1);
    // An unknown tag fails the whole read.
    default:
        return false;
    }
}

bool Reader::array(Value& out, int depth)
{
    uint64_t size = 0;
    if (!count(size))
        return false;
    Array items;
    // count already bounded the size by the bytes left, so this reservation stays within the
    // input's size.
    items.reserve(size);
    for (uint64_t i = 0; i < size; ++i) {
        Value item;
        if (!value(item, depth))
            return false;
        items.push_back(std::move(item));
    }
    out = Value(std::move(items));
    return true;
}

bool Reader::dictionary(Value& out, int depth)
{
    uint64_t size = 0;
    if (!count(size))
        return false;
    Dictionary entries;
    std::string previous;
    for (uint64_t i = 0; i < size; ++i) {
        std::string key;
        Value item;
        // Keys must rise strictly, so a repeated or out-of-order key fails the read and each key
        // is set once.
        if (!block(key) || (i != 0 && !(previous < key)) || !value(item, depth))
            return false;
        entries.set(key, std::move(item));
        previous = std::move(key);
    }
    out = Value(std::move(entries));
    return true;
}

} // namespace

bool Archiver::isArchivable(const Value& value)
{
    Writer writer;
    // Runs the writer without the header only to see whether it fails; the bytes are discarded.
    return writer.value(value, 0);
}

std::optional<Bytes> Archiver::archive(const Value& value)
{
    Writer writer;
    writer.m_bytes.assign(kMagic, kMagic + sizeof(kMagic));
    writer.m_bytes.push_back(kVersion);
    if (!writer.value(value, 0))
        return std::nullopt;
    return std::move(writer.m_bytes);
}

std::optional<Value> Archiver::unarchive(const Bytes& bytes)
{
    Reader reader(bytes);
    Value value;
    // Bytes left after the top value make the input invalid, even when the value itself reads
    // fine.
    if (!reader.header() || !reader.value(value, 0) || !reader.atEnd())
        return std::nullopt;
    return value;
}

} // namespace Korrin::Foundation
