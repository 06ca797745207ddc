// Finding and reading the pack files of the current language.
#include "core/trace/TracePoint.h"
#include "files/io/FileStream.h"
#include "files/io/StorageDirectory.h"
#include "files/localization/LanguageTable.h"
#include "files/localization/LocalizationManager.h"

#include <new>

namespace Qorv::Localization {

namespace {

// `format` with `code` for its "%s" and "%" for "%%"; other text is copied
// as it stands, so a format from data can never read further arguments.
std::string Substitute(const char* format, const char* code)
{
    std::string path;
    bool substituted = false;
    // Only the first "%s" is replaced; a later "%s" or a lone "%" is copied as text. For example,
    // "packs/%s_%%.dat" with "fr" gives "packs/fr_%.dat".
    for (const char* p = format; *p != 0; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            path += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !substituted) {
            path += code;
            substituted = true;
            ++p;
        } else {
            path += *p;
        }
    }
    return path;
}

} // namespace

int LocalizationManager::LoadStrings()
{
    return LoadStrings(m_stringsFolder.c_str(), nullptr);
}

int LocalizationManager::LoadStrings(const char* folder, const char* format)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // An unreadable file returns the current pack count, which is the number the next pack would
    // get.
    if (!ReadLanguageFile(PackPath(folder, format), data, size)) {
        return m_packCount;
    }
    const int number = AddStrings(data, size);
    // The store copies what it keeps, so the file buffer is freed whether or not the pack was
    // accepted.
    m_allocator->Free(data, size);
    if (number < 0) {
        return m_packCount;
    }
    // Read only once the pack itself is in: a refused pack changes nothing.
    if (const int fallbackNumber = LoadFallbackStrings(folder, format); fallbackNumber >= 0) {
        // This pairing lets RemoveStrings drop the matching fallback pack together with this one.
        m_fallbackPacks.push_back({number, fallbackNumber});
    }
    return number;
}

int LocalizationManager::LoadFallbackStrings(const char* folder, const char* format)
{
    // The fallback manager has kLanguageFallback, so this check ends the recursion through its
    // LoadStrings.
    if (m_language == kLanguageFallback || m_language < 0) {
        return -1;
    }
    if (m_fallback == nullptr) {
        m_fallback = new (std::nothrow) LocalizationManager(kLanguageFallback, m_allocator);
        if (m_fallback == nullptr) {
            return -1;
        }
    }
    const int count = m_fallback->GetPackCount();
    const int number = m_fallback->LoadStrings(folder, format);
    // LoadStrings also returns the pack count on failure, so only a changed count shows success.
    // With 2 fallback packs and a missing file it returns 2, the count stays 2, and the result is
    // -1.
    return m_fallback->GetPackCount() != count ? number : -1;
}

std::string LocalizationManager::PackPath(const char* folder, const char* format) const
{
    const char* code = GetLanguageCode();
    if (format != nullptr) {
        // With a format, the folder is ignored and no resource directory is put in front.
        return Substitute(format, code);
    }
    IO::Path::PathString8 root;
    IO::StorageDirectory::GetAppBundledResourceDirectory(root);
    std::string path(root.c_str(), root.size());
    return path + (folder != nullptr ? folder : "") + "strings_" + code + ".dat";
}

bool LocalizationManager::ReadLanguageFile(const std::string& path, uint8_t*& data, uint32_t& size)
{
    IO::FileStream stream(path.c_str());
    if (!stream.Open(IO::kAccessRead, IO::kOpenExisting, 1, 0)) {
        return false;
    }
    size = stream.GetSize();
    // A size of 0 or kSizeTypeError leaves data null, so the read counts as failed.
    data = size != 0 && size != IO::kSizeTypeError
        ? static_cast<uint8_t*>(m_allocator->Alloc(size, "QorvLocalization/Pack", 0))
        : nullptr;
    bool complete = data != nullptr;
    for (uint32_t done = 0; complete && done < size;) {
        const uint32_t got = stream.Read(data + done, size - done);
        // A read of 0 or kSizeTypeError ends the loop and fails the load, so a file shorter than
        // its size cannot loop forever.
        complete = got != 0 && got != IO::kSizeTypeError;
        done += complete ? got : 0;
    }
    // Close runs even after a failed read, and a failed close fails the load as well.
    complete = stream.Close() && complete;
    if (!complete)
        QORV_TRACE_ERROR("Files", "string pack %s could not be read", path.c_str());
    if (!complete && data != nullptr) {
        m_allocator->Free(data, size);
        data = nullptr;
    }
    return complete;
}

} // namespace Qorv::Localization
