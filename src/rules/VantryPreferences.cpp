/*
 * Keeps binary values in the application preferences under string keys, each wrapped in an 8-byte
 * frame of CRC and length. save builds the frame in the static buffer and passes it to store,
 * which writes the value and synchronises unless a Group is open. load strips the frame through
 * ReadPayload only when the length and CRC agree. Groups share a static depth and changed flag, so
 * only the outermost commit writes the file.
 */
#include "rules/VantryPreferences.h"

#include "core/trace/TracePoint.h"
#include "engine/txutility/TXUtil.h"
#include "objects/runtime/CFPreferences.h"
#include "objects/runtime/CPreferencesHolder.h"
#include "objects/runtime/dData.h"
#include "objects/runtime/dString.h"

#include <cstring>
#include <new>
#include <vector>

int VantryPreferences::g_PrefVersion = 1;
// Holds one frame at a time, with the header in bytes 0 to 7 and the payload after it, so a
// 3992-byte payload fills all 4000 bytes.
unsigned char VantryPreferences::m_buffer[VantryPreferences::kBufferSize];
int VantryPreferences::m_iGroupDepth = 0;
bool VantryPreferences::m_bGroupChanged = false;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads little-endian: the bytes 10 0F 00 00 (hex) give 3856. The top byte is widened first so it
// never lands in int's sign bit.
uint32_t GetU32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A null key counts as length 0, so null and empty keys both fail.
bool KeyFits(const char* key)
{
    const size_t length = key == nullptr ? 0 : std::strlen(key);
    return length >= 1 && length <= CPreferencesHolder::kMaxKeyLength;
}

// Owns the string object made from an 8-bit key.
class KeyString {
public:
    explicit KeyString(const char* key)
    {
        dCocoa::dString* string = dCocoa::dString::_alloc_impl();
        m_pString = string == nullptr ? nullptr : string->initWithCString(key);
    }
    ~KeyString()
    {
        if (m_pString != nullptr) {
            m_pString->release();
        }
    }
    KeyString(const KeyString&) = delete;
    KeyString& operator=(const KeyString&) = delete;
    CFStringRef get() const { return m_pString; }

private:
    dCocoa::dString* m_pString;
};

// The raw stored bytes of `key`; false when it has no binary value.
bool CopyRaw(const char* key, Bytes& out)
{
    KeyString string(key);
    CFPropertyListRef value
        = CFPreferencesCopyAppValue(string.get(), kCFPreferencesCurrentApplication);
    // A stored value that is not a data object fails the cast and reads as absent.
    const auto* data = dynamic_cast<const dCocoa::dData*>(value);
    if (data != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(data->bytes());
        // The bytes are copied before the release below, which may free them.
        out.assign(bytes, bytes + data->length());
    }
    if (value != nullptr) {
        value->release();
    }
    return data != nullptr;
}

// The payload of an intact stored value (framed, or raw for version 0).
bool ReadPayload(const char* key, Bytes& payload)
{
    if (!KeyFits(key) || !CopyRaw(key, payload)) {
        return false;
    }
    if (VantryPreferences::g_PrefVersion == 0) {
        return true;
    }
    // Values of header size or less are refused before the header words at offsets 0 and 4 are
    // read.
    if (payload.size() <= VantryPreferences::kHeaderSize) {
        return false;
    }
    // Example: a 3-byte payload is stored as 11 bytes, with length word 3 and a CRC over the 7
    // bytes from offset 4.
    const uint32_t length = GetU32(payload.data() + 4);
    const uint32_t crc
        = tarnex::TXUtil::crc32(1, payload.data() + 4, static_cast<unsigned>(payload.size() - 4));
    if (length != payload.size() - VantryPreferences::kHeaderSize
        || crc != GetU32(payload.data())) {
        return false;
    }
    payload.erase(payload.begin(), payload.begin() + VantryPreferences::kHeaderSize);
    return true;
}

} // namespace

// Null bytes store a null value, which is how erase removes a key. A failed allocation returns 0
// before anything changes.
int VantryPreferences::store(const char* key, const unsigned char* bytes, int length)
{
    KeyString string(key);
    dCocoa::dData* data = nullptr;
    if (bytes != nullptr) {
        data = dCocoa::dData::_alloc_impl();
        if (data == nullptr) {
            return 0;
        }
        data->initWithBytes(bytes, static_cast<unsigned long>(length));
    }
    CFPreferencesSetAppValueData(string.get(), data, kCFPreferencesCurrentApplication);
    if (data != nullptr) {
        data->release();
    }
    // Inside a group the change stays in memory and is flagged for the outermost commit.
    if (m_iGroupDepth > 0) {
        m_bGroupChanged = true;
        return 1;
    }
    return CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication) ? 1 : 0;
}

int VantryPreferences::save(const char* key, const void* data, int len)
{
    // Checked before m_buffer is touched, so the 4000-byte buffer is never overrun. Null data
    // passes only with length 0.
    if (!KeyFits(key) || len < 0 || len > kMaxPayload || (data == nullptr && len > 0)) {
        QORV_TRACE_ERROR("Rules", "preference value of %d bytes refused", len);
        return 0;
    }
    if (g_PrefVersion == 0) {
        return store(key, nullptr, 0);
    }
    PutU32(m_buffer + 4, static_cast<uint32_t>(len));
    if (len > 0) {
        std::memcpy(m_buffer + kHeaderSize, data, static_cast<size_t>(len));
    }
    // Written last because the CRC covers the length word and payload written above, len + 4 bytes
    // in all.
    PutU32(m_buffer, tarnex::TXUtil::crc32(1, m_buffer + 4, static_cast<unsigned>(len + 4)));
    return store(key, m_buffer, len + kHeaderSize);
}

// dst is written only after every check passes, including an exact size match, so a failure leaves
// it unchanged.
int VantryPreferences::load(const char* key, void* dst, int len)
{
    Bytes payload;
    if (dst == nullptr || len < 0 || !ReadPayload(key, payload)
        || payload.size() != static_cast<size_t>(len)) {
        return 0;
    }
    std::memcpy(dst, payload.data(), payload.size());
    return 1;
}

int VantryPreferences::load(const char* key, unsigned char** out, int* outLen)
{
    Bytes payload;
    unsigned char* copy = nullptr;
    if (ReadPayload(key, payload) && !payload.empty()) {
        copy = new (std::nothrow) unsigned char[payload.size()];
    }
    if (copy != nullptr) {
        std::memcpy(copy, payload.data(), payload.size());
    }
    // With out null the copy is freed at once, and only the result and the length are reported.
    if (out != nullptr) {
        *out = copy;
    } else {
        delete[] copy;
    }
    if (outLen != nullptr) {
        *outLen = copy == nullptr ? 0 : static_cast<int>(payload.size());
    }
    return copy != nullptr ? 1 : 0;
}

int VantryPreferences::erase(const char* key)
{
    return KeyFits(key) ? store(key, nullptr, 0) : 0;
}

int VantryPreferences::exists(const char* key)
{
    Bytes raw;
    // Makes no frame check, so any binary value counts.
    return KeyFits(key) && CopyRaw(key, raw) ? 1 : 0;
}

// Only the outermost group clears the changed flag.
VantryPreferences::Group::Group()
{
    if (m_iGroupDepth++ == 0) {
        m_bGroupChanged = false;
    }
}

VantryPreferences::Group::~Group()
{
    commit();
}

int VantryPreferences::Group::commit()
{
    // A second call, such as the destructor after an explicit commit, answers 1 without touching
    // the depth.
    if (!m_bOpen) {
        return 1;
    }
    m_bOpen = false;
    // Example: with two nested groups, the inner commit takes the depth from 2 to 1 and answers 1.
    // The outer commit takes it to 0 and synchronises only if a save or erase ran since it opened.
    if (--m_iGroupDepth > 0 || !m_bGroupChanged) {
        return 1;
    }
    if (CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication)) {
        return 1;
    }
    QORV_TRACE_ERROR("Rules", "preference values of one change could not be written");
    return 0;
}
