/*
 * Keeps the process's preferences in a key-ordered map and moves them to and from one file in the
 * application-data directory. readFile builds the path, clears leftover replacement files, reads
 * the bytes and hands them to parse. When parse stops early, the raw bytes are kept so that
 * swapFile can write them aside before its first rewrite. swapFile refuses to run without a path
 * or after an unreadable file, and otherwise writes serialize's output over the file. ensureLoaded
 * calls readFile again on each call until one succeeds, and the single holder lives from
 * instance() until shutdown().
 */
#include "objects/runtime/CPreferencesHolder.h"

#include "core/trace/TracePoint.h"
#include "files/ini/FileReplacement.h"
#include "files/io/StorageDirectory.h"
#include "objects/runtime/dData.h"
#include "objects/runtime/dString.h"
#include "platform/os/PosixFile.h"

#include <cerrno>
#include <memory>

using Platform::Os::PosixFile;

namespace {

// The single holder. shutdown sets it back to null, so a later instance() builds a fresh one.
CPreferencesHolder* g_pref_holder = nullptr;

constexpr char kDefaultName[] = "PrefCurApp";
constexpr char kExtension[] = ".bin";
constexpr char kDamagedSuffix[] = ".damaged";

// Whole file into `out`; 0, or the negated error number.
int ReadWholeFile(const std::string& path, std::vector<unsigned char>& out)
{
    // A negative descriptor is passed straight back as the error, which lets the caller compare it
    // with -ENOENT.
    const int descriptor = PosixFile::Open(path.c_str(), PosixFile::kRead, 0);
    if (descriptor < 0) {
        return descriptor;
    }
    // Reads in 16 KiB pieces until Read returns 0 at end of file or a negative error. A 40000-byte
    // file takes reads of 16384, 16384, 7232, then 0.
    unsigned char chunk[16384];
    int64_t count = 0;
    while ((count = PosixFile::Read(descriptor, chunk, sizeof(chunk))) > 0) {
        out.insert(out.end(), chunk, chunk + count);
    }
    PosixFile::Close(descriptor);
    // On a read error the bytes gathered so far stay in out, but the caller looks only at the
    // negative result.
    return count < 0 ? static_cast<int>(count) : 0;
}

} // namespace

CPreferencesHolder& CPreferencesHolder::instance()
{
    // Nothing here guards against threads; the header limits use to the main thread.
    if (g_pref_holder == nullptr) {
        g_pref_holder = new CPreferencesHolder();
    }
    return *g_pref_holder;
}

void CPreferencesHolder::shutdown()
{
    delete g_pref_holder;
    g_pref_holder = nullptr;
}

bool CPreferencesHolder::ensureLoaded()
{
    // Once true, readFile is not called again. While false (file missing or unreadable, or no
    // directory), each call tries again.
    if (!m_bLoaded) {
        m_bLoaded = readFile(nullptr) == 1;
    }
    return m_bLoaded;
}

const CPreferencesHolder::TPreferencesItem* CPreferencesHolder::valueForKey(
    const std::string& key) const
{
    const auto found = m_Entries.find(key);
    return found == m_Entries.end() ? nullptr : &found->second;
}

dCocoa::dObject* CPreferencesHolder::plistValueForItem(const TPreferencesItem& item)
{
    // Type 0 wraps the raw bytes; an item with no bytes passes a length of 0.
    if (item.type == 0) {
        dCocoa::dData* data = dCocoa::dData::_alloc_impl();
        return data == nullptr ? nullptr : data->initWithBytes(item.data.data(), item.data.size());
    }
    // Type 1 is copied into a std::string first, so c_str() supplies a terminating zero that the
    // stored bytes need not have.
    if (item.type == 1) {
        dCocoa::dString* text = dCocoa::dString::_alloc_impl();
        const std::string bytes(item.data.begin(), item.data.end()); // cut at a zero byte below
        return text == nullptr ? nullptr : text->initWithCString(bytes.c_str());
    }
    // Removed items (-1) and any other type give null.
    return nullptr;
}

bool CPreferencesHolder::setValueForKey(
    const std::string& key, const dCocoa::dData* value, int32_t type)
{
    // Keys are held to 1..255 bytes because parse rejects any other key length, so every stored
    // record can be read back.
    if (key.empty() || key.size() > kMaxKeyLength || (type != 0 && type != 1)) {
        QORV_TRACE_ERROR("Objects", "preference key of %zu bytes refused", key.size());
        return false;
    }
    TPreferencesItem item;
    // A null value marks the key as removed instead of erasing it. valueForKey still finds an item
    // of type -1, and serialize skips it.
    if (value == nullptr) {
        item.type = -1;
    } else {
        item.type = type;
        const auto* bytes = static_cast<const unsigned char*>(value->bytes());
        if (bytes != nullptr) {
            // A value whose byte pointer is null leaves the item empty, and serialize omits empty
            // items just as it omits removed ones.
            item.data.assign(bytes, bytes + value->length());
        }
    }
    // Replaces any earlier item under the same key.
    m_Entries[key] = std::move(item);
    return true;
}

int CPreferencesHolder::readFile(const char* name)
{
    // The application-data directory (the framework's GetAppDataDirectory),
    // read from the files layer so the runtime stays below the framework.
    Qorv::IO::Path::PathString8 directory;
    // Clearing the path here also makes swapFile refuse to write.
    if (!Qorv::IO::StorageDirectory::GetDocumentsDirectory(directory)) {
        QORV_TRACE_ERROR("Objects", "no application-data directory for the preferences");
        m_Path.clear();
        return 0;
    }
    // The directory and the name are joined with no separator added: a directory "/data/" gives
    // "/data/PrefCurApp.bin".
    m_Path = std::string(directory.c_str()) + (name != nullptr ? name : kDefaultName) + kExtension;
    // A rewrite stopped by a crash leaves its temporary file beside a whole
    // original; nothing reads it.
    Qorv::IO::RemoveLeftoverReplacement(m_Path.c_str());
    // The aside copy gets the same cleanup, since swapFile writes it through the same replacement
    // call.
    Qorv::IO::RemoveLeftoverReplacement((m_Path + kDamagedSuffix).c_str());
    std::vector<unsigned char> bytes;
    const int result = ReadWholeFile(m_Path, bytes);
    // A missing file does not count as unreadable, so the first swapFile may still create it. Any
    // other error blocks writing.
    m_bUnreadable = result < 0 && result != -ENOENT;
    if (result < 0) {
        if (m_bUnreadable) {
            QORV_TRACE_ERROR(
                "Objects", "preferences %s unreadable (error %d)", m_Path.c_str(), -result);
        }
        // Returning 0 keeps ensureLoaded retrying, so a file that appears later is still read.
        return 0;
    }
    // parse adds to the entries already in the map. Keys set before the read are overwritten only
    // where the file holds the same key.
    const size_t good = parse(bytes);
    if (good != bytes.size()) {
        QORV_TRACE_ERROR("Objects",
            "preferences %s damaged at byte %zu of %zu; later records dropped", m_Path.c_str(),
            good, bytes.size());
        // The whole original buffer is kept, not just the damaged tail.
        m_DamagedFile = std::move(bytes);
    }
    // A damaged file still returns 1, so it counts as loaded and the next swapFile rewrites it
    // with the surviving records.
    return 1;
}

int CPreferencesHolder::swapFile()
{
    // m_bUnreadable changes only in readFile, so writing stays blocked until a later readFile gets
    // through.
    if (m_Path.empty() || m_bUnreadable) {
        return 0; // never replace a file whose content we could not see
    }
    // The aside copy goes first. If it fails, the main file is left untouched and the bytes stay
    // for the next call.
    if (!m_DamagedFile.empty()) {
        const std::string aside = m_Path + kDamagedSuffix;
        if (!Qorv::IO::ReplaceFileContents(
                aside.c_str(), m_DamagedFile.data(), static_cast<uint32_t>(m_DamagedFile.size()))) {
            QORV_TRACE_ERROR(
                "Objects", "damaged preferences could not be kept as %s", aside.c_str());
            return 0;
        }
        m_DamagedFile.clear();
    }
    // The sizes are cast to 32 bits for ReplaceFileContents.
    const std::vector<unsigned char> bytes = serialize();
    if (!Qorv::IO::ReplaceFileContents(
            m_Path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        QORV_TRACE_ERROR("Objects", "preferences %s could not be written", m_Path.c_str());
        return 0;
    }
    // A successful write counts as loaded, so ensureLoaded never reads the file after this.
    m_bLoaded = true;
    return 1;
}
