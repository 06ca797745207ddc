/*
 * Implements IniFile's stream handling and section index. It chooses between a caller's stream and
 * the own FileStream on mPathW, opens the own file with timed retries, closes, detects the
 * encoding and builds the index. Open detects the encoding that GetFileLine decodes with, so
 * LoadSectionNames opens before it reads any line. EndCall closes after an operation unless
 * keep-open is set. The index maps each lower-cased section name to the byte position of its
 * header line, and mSectionNames keeps each section's spelling.
 */
#include "files/ini/IniFile.h"

#include "core/stdc/StringConversion.h"
#include "core/thread/ThreadTime.h"
#include "files/ini/IniLine.h"
#include "files/io/File.h"
#include "files/io/IOAllocator.h"

namespace Qorv::IO {

namespace {

constexpr uint32_t kFirstRetryWaitMs = 40;
constexpr uint32_t kRetryWaitStepMs = 20;

Allocator::ICoreAllocator* ChooseAllocator(Allocator::ICoreAllocator* allocator)
{
    return allocator != nullptr ? allocator : GetAllocator();
}

Thread::ThreadTime Milliseconds(uint32_t ms)
{
    // Splits milliseconds into seconds and nanoseconds: 1500 gives {1, 500000000}.
    return {static_cast<int64_t>(ms / 1000), static_cast<int32_t>((ms % 1000) * 1000000)};
}

bool HasUnits(const char16_t* text)
{
    return text != nullptr && text[0] != 0;
}

} // namespace

// mbWritable follows the given stream's write flag. A null allocator becomes the library's
// allocator, for both maps and for mpAllocator.
IniFile::IniFile(IStream* stream, Allocator::ICoreAllocator* allocator)
    : mpStream(stream)
    , mbWritable(stream != nullptr && (stream->GetAccessFlags() & kAccessWrite) != 0)
    , mSectionIndex(IniAllocator<SectionIndex::value_type>(ChooseAllocator(allocator)))
    , mSectionNames(IniAllocator<SectionNames::value_type>(ChooseAllocator(allocator)))
    , mpAllocator(ChooseAllocator(allocator))
{
}

IniFile::~IniFile()
{
    mFileStream.Close();
}

void IniFile::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    mpAllocator = ChooseAllocator(allocator);
    // Copies each map into a container using the new allocator, then move-assigns it. Because
    // propagate_on_container_move_assignment is true, the members take the new allocator, and
    // later nodes come from it.
    SectionIndex index(mSectionIndex.begin(), mSectionIndex.end(),
        IniAllocator<SectionIndex::value_type>(mpAllocator));
    SectionNames names(mSectionNames.begin(), mSectionNames.end(),
        IniAllocator<SectionNames::value_type>(mpAllocator));
    mSectionIndex = std::move(index);
    mSectionNames = std::move(names);
}

int IniFile::GetOption(int option) const
{
    return option == kOptionKeepOpen && mbKeepOpen ? 1 : 0;
}

void IniFile::SetOption(int option, uint32_t value)
{
    if (option == kOptionKeepOpen) {
        mbKeepOpen = value != 0;
        // Turning keep-open off closes at once and drops the index.
        if (!mbKeepOpen) {
            Close();
        }
    } else if (option == kOptionRetryTimeMs) {
        mnRetryTimeMs = value;
    }
}

bool IniFile::SetPath(const char* path8)
{
    char16_t path[kMaxPathLength];
    if (path8 == nullptr) {
        return false;
    }
    // Converts the UTF-8 path to 16-bit units. A negative length, or one that reaches the
    // capacity, means the path does not fit.
    const int length = StdC::Strlcpy(path, path8, kMaxPathLength, ~size_t(0));
    if (length < 0 || static_cast<size_t>(length) >= kMaxPathLength) {
        return false;
    }
    return SetPath(path);
}

bool IniFile::SetPath(const char16_t* path)
{
    // Refused while a stream is in use with a loaded index; Close clears the index first.
    if (!HasUnits(path) || (mbIndexLoaded && mpStream != nullptr)) {
        return false;
    }
    const size_t length = std::char_traits<char16_t>::length(path);
    if (length >= kMaxPathLength) {
        return false; // a cut path would name another file
    }
    // The own stream may still be open on the previous path; left open it
    // would keep serving (and receiving writes for) the old file.
    mFileStream.Close();
    // The own stream is now closed, so it is not writable until Open succeeds.
    mbWritable = false;
    std::char_traits<char16_t>::copy(mPathW, path, length + 1);
    mFileStream.SetPath(mPathW);
    mpStream = &mFileStream;
    return true;
}

bool IniFile::SetStream(IStream* stream)
{
    // A non-null stream displaces the current one only while no index is loaded. Otherwise, a
    // stream in use makes the call fail.
    if (stream != nullptr && !mbIndexLoaded) {
        Close();
        mpStream = nullptr;
    }
    if (mpStream != nullptr) {
        return false;
    }
    mpStream = stream;
    mbWritable = stream != nullptr && (stream->GetAccessFlags() & kAccessWrite) != 0;
    // The stream in use is no longer the file named by mPathW, so the path is cleared.
    mPathW[0] = 0;
    return true;
}

bool IniFile::Open(int access)
{
    if (mpStream == nullptr) {
        return false;
    }
    // kAccessWrite becomes kAccessReadWrite, so the check below needs both flags.
    if (access & kAccessWrite) {
        access = kAccessReadWrite;
    }
    const int flags = mpStream->GetAccessFlags();
    // A stream that already grants every requested flag is used as it is. Otherwise only the own
    // file stream can be reopened, and kAccessNone never counts as granted.
    if ((flags & access) == access && access != kAccessNone) {
        mbWritable = (flags & kAccessWrite) != 0;
    } else if (mpStream != &mFileStream || !OpenOwnFile(access)) {
        return false;
    }
    // Detected from the start of the file whatever the position left by an
    // earlier call: from the middle of a 16-bit file the byte order would flip.
    const int32_t position = mpStream->GetPosition();
    mpStream->SetPosition(0);
    mnEncoding = GetEncoding();
    mpStream->SetPosition(position < 0 ? 0 : position);
    return true;
}

bool IniFile::OpenOwnFile(int access)
{
    const bool writing = (access & kAccessWrite) != 0;
    // A writer creates a missing file and passes sharing 0; a reader requires an existing file and
    // passes sharing 1.
    const int creation = writing ? kOpenAlways : kOpenExisting;
    const int sharing = writing ? 0 : 1;
    mFileStream.Close();
    if (!mFileStream.Open(access, creation, sharing, 0) && !RetryOpen(access, creation, sharing)) {
        mbWritable = false;
        return false;
    }
    mbWritable = (mFileStream.GetAccessFlags() & kAccessWrite) != 0;
    return true;
}

bool IniFile::RetryOpen(int access, int creation, int sharing)
{
    char path8[FileStream::kMaxPathLength];
    const long length = mFileStream.GetPath(path8, sizeof(path8));
    // Gives up when the path cannot be read back or fills the whole buffer.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path8)) {
        return false;
    }
    uint32_t waited = 0;
    // Retries only while the file exists, sleeping 40, 60, 80 ms and so on. With the default limit
    // of 0 there is one retry, after 40 ms. With a limit of 100 the waits 40 and 60 reach 100, and
    // the loop stops after the second retry.
    for (uint32_t wait = kFirstRetryWaitMs; File::Exists(path8); wait += kRetryWaitStepMs) {
        Thread::ThreadSleep(Milliseconds(wait));
        waited += wait;
        if (mFileStream.Open(access, creation, sharing, 0)) {
            return true;
        }
        if (waited >= mnRetryTimeMs) {
            break;
        }
    }
    return false;
}

bool IniFile::Close()
{
    if (mpStream == nullptr) {
        return true;
    }
    // A caller's stream stays open; only the index is dropped.
    if (mpStream == &mFileStream) {
        mFileStream.Close();
        mbWritable = false;
    }
    mSectionIndex.clear();
    mbIndexLoaded = false;
    return true;
}

void IniFile::EndCall()
{
    if (!mbKeepOpen) {
        Close();
    }
}

int IniFile::GetEncoding()
{
    if (mpStream == nullptr) {
        return kIniEncodingUTF8;
    }
    uint8_t sample[kIniEncodingSampleSize];
    uint32_t count = 0;
    // The position is restored afterwards; a negative position is restored as 0.
    const int32_t position = mpStream->GetPosition();
    while (count < sizeof(sample)) {
        const uint32_t got = mpStream->Read(sample + count, sizeof(sample) - count);
        // Stops at the end of the stream or on a read error, so a short file gives a smaller
        // sample.
        if (got == 0 || got == kSizeTypeError) {
            break;
        }
        count += got;
    }
    mpStream->SetPosition(position < 0 ? 0 : position);
    return DetectIniEncoding(sample, count);
}

bool IniFile::LoadSectionNames(int access)
{
    mSectionIndex.clear();
    mbIndexLoaded = false;
    // Open also sets mnEncoding, which GetFileLine decodes with.
    if (mpStream == nullptr || !Open(access) || !mpStream->SetPosition(0)) {
        return false;
    }
    IniWString line;
    for (bool first = true;; first = false) {
        // The position before the read is the line's start, which the index stores for a header.
        const int32_t position = mpStream->GetPosition();
        if (position < 0 || !GetFileLine(line)) {
            break;
        }
        // On the first line, a byte-order mark decoded as U+FEFF or U+FFFE is skipped, so a header
        // on line one still parses.
        const bool marked = first && !line.empty() && (line[0] == 0xFEFF || line[0] == 0xFFFE);
        const size_t skip = marked ? 1 : 0;
        const IniLine parsed = IniLine::Parse(line.data() + skip, line.size() - skip);
        if (parsed.mKind == IniLine::kHeader && parsed.mnNameLength != 0) {
            const IniWString key = IniLowered(parsed.mpName, parsed.mnNameLength);
            // emplace leaves existing keys untouched, so for a repeated section the first header's
            // position and spelling win: "[Net]" and later "[NET]" share one key.
            mSectionIndex.emplace(key, position);
            mSectionNames.emplace(key, IniWString(parsed.mpName, parsed.mnNameLength));
        }
    }
    mbIndexLoaded = true;
    return true;
}

bool IniFile::EnsureIndex(int access)
{
    // Builds the index only when it is missing; the first call after a Close rescans the stream.
    return mbIndexLoaded || LoadSectionNames(access);
}

} // namespace Qorv::IO
