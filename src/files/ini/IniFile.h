#pragma once
// Reads and writes INI text over any stream, or over the object's own file
// stream when it is given a path. Files may be UTF-8, UTF-16 or UTF-32 in
// either byte order; names and values are 16-bit text in memory.
//
// Reading never loads the whole file: a lazily built index maps each
// section's lower-cased name to the position of its header line, and every
// operation seeks there and reads line by line. Writing through a caller's
// stream rewrites the stream in place from the changed line on. Writing a file
// the object owns (SetPath) applies the same edit to a copy in memory and
// replaces the file through a temporary file and a rename, so a crash never
// leaves half a file.
//
// Nothing throws: reads return -1, writes false. Not locked; one object per
// thread.

#include "core/allocator/ICoreAllocator.h"
#include "files/ini/IniAllocator.h"
#include "files/ini/IniEncoding.h"
#include "files/ini/IniText.h"
#include "files/io/FileStream.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Qorv::IO {

class MemoryStream;
struct IniLine;

class IniFile {
public:
    enum Option : int {
        kOptionKeepOpen = 1, // keep the stream open between calls (default on)
        kOptionRetryTimeMs = 2 // total milliseconds Open may spend retrying (default 0)
    };
    static constexpr size_t kMaxPathLength = 1024; // units of mPathW, terminator included

    // Return false to stop an enumeration. Sections are reported with value "".
    using EnumCallback = bool (*)(const char16_t* name, const char16_t* value, void* context);

    // Both may be null. A given stream becomes the stream in use.
    explicit IniFile(IStream* stream = nullptr, Allocator::ICoreAllocator* allocator = nullptr);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Allocator of the section maps (null: the file library's allocator).
    virtual void SetAllocator(Allocator::ICoreAllocator* allocator);
    virtual int GetOption(int option) const;
    virtual void SetOption(int option, uint32_t value);
    virtual const char16_t* GetPath() const { return mPathW; }
    // Makes the own file stream (on `path`) the stream in use. False for an
    // empty path, a path of kMaxPathLength units or more, or while the index
    // is loaded and a stream is in use.
    virtual bool SetPath(const char* path8);
    virtual bool SetPath(const char16_t* path);
    virtual IStream* GetStream() const { return mpStream; }
    // Makes a caller's stream the stream in use; false while another is in use.
    virtual bool SetStream(IStream* stream);
    // Makes the stream in use usable for `access` (write widens to read and
    // write; only the own file stream can be reopened) and detects the encoding.
    virtual bool Open(int access);
    // Closes the own file stream and drops the index. Always true.
    virtual bool Close();

    // Value of `entry` in `section` (names compared case-insensitively);
    // returns its length in units, or -1.
    virtual int ReadEntry(const char16_t* section, const char16_t* entry, IniWString& value);
    // UTF-8 names and value; returns the value's length in bytes, or -1.
    virtual int ReadEntry(const char* section, const char* entry, IniString8& value);
    // Scans the value with the core scanner; returns the conversions made.
    virtual int ReadEntryFormatted(
        const char16_t* section, const char16_t* entry, const char16_t* format, ...);
    virtual int ReadEntryFormatted(const char* section, const char* entry, const char* format, ...);
    // Sets `entry` to `value` (null: empty), adding the entry or the section
    // when missing. False for names or values holding CR or LF, which could
    // not be read back as written.
    virtual bool WriteEntry(const char16_t* section, const char16_t* entry, const char16_t* value);
    virtual bool WriteEntry(const char* section, const char* entry, const char* value);
    virtual bool WriteEntryFormatted(
        const char16_t* section, const char16_t* entry, const char16_t* format, ...);
    virtual bool WriteEntryFormatted(
        const char* section, const char* entry, const char* format, ...);
    // Hexadecimal value decoded into at most `capacity` bytes; returns the
    // text's length (two digits per byte) or -1.
    virtual int ReadBinary(
        const char16_t* section, const char16_t* entry, void* data, uint32_t capacity);
    // Writes the bytes as upper-case hexadecimal, high digit first.
    virtual bool WriteBinary(
        const char16_t* section, const char16_t* entry, const void* data, uint32_t size);
    // Sections in ascending order of their lower-cased names, spelled as first
    // seen; returns the number of sections (also when stopped early), or -1.
    virtual int EnumSections(EnumCallback callback, void* context);
    // Entries of `section` in file order; returns their number, 0 for a
    // missing section, -1 when the index cannot be built.
    virtual int EnumEntries(const char16_t* section, EnumCallback callback, void* context);
    virtual bool SectionExists(const char16_t* section);
    // Encoding of the bytes from the current position (restored afterwards).
    virtual int GetEncoding();
    // Rebuilds the section index from the whole stream.
    virtual bool LoadSectionNames(int access);
    // Line readers: the line without its break; false at the end of the stream.
    virtual bool GetFileLine8To8(IniString8& line);
    virtual bool GetFileLine16ToW(IniWString& line);
    virtual bool GetFileLine32ToW(IniWString& line);
    virtual bool GetFileLine(IniWString& line);
    // Writes `count` units in the file's encoding; returns the bytes written,
    // 0 on failure.
    virtual uint32_t ConvertAndWriteStream(const char16_t* text, uint32_t count);
    // As ReadEntry, copying at most capacity - 1 units and a terminator.
    virtual int ReadEntry(
        const char16_t* section, const char16_t* entry, char16_t* buffer, uint32_t capacity);

    int GetEncodingValue() const { return mnEncoding; }

private:
    using Key = IniWString;
    using SectionIndex
        = std::map<Key, int32_t, std::less<Key>, IniAllocator<std::pair<const Key, int32_t>>>;
    using SectionNames
        = std::map<Key, IniWString, std::less<Key>, IniAllocator<std::pair<const Key, IniWString>>>;

    // IniFile.cpp
    bool UsesOwnFile() const { return mpStream == &mFileStream && mPathW[0] != 0; }
    bool OpenOwnFile(int access);
    bool RetryOpen(int access, int creation, int sharing);
    void EndCall();
    bool EnsureIndex(int access);
    // IniFile_lines.cpp
    template <typename Unit> bool ReadUnitLine(uint32_t unitSize, Unit& line);
    bool ReadLastUnit(uint32_t& unit);
    // IniFile_read.cpp
    int FindEntry(const char16_t* section, const char16_t* entry, IniWString& value);
    bool SeekSectionBody(const char16_t* section);
    // IniFile_write.cpp
    bool EditStream(const char16_t* section, const char16_t* entry, const char16_t* value);
    bool WriteHeaderAndEntry(const char16_t* section, const char16_t* entry, const char16_t* value);
    bool WriteEntryLine(const char16_t* entry, const char16_t* value);
    bool WriteLineBreak();
    bool WriteBreakIfUnterminated();
    bool AppendSection(const char16_t* section, const char16_t* entry, const char16_t* value);
    bool UpdateSection(int32_t position, const char16_t* entry, const char16_t* value);
    bool SpliceAt(int32_t writeAt, int32_t keepFrom, const char16_t* entry, const char16_t* value,
        bool extraBreak);
    bool WriteEntryInPlace(const char16_t* section, const char16_t* entry, const char16_t* value);
    // IniFile_replace.cpp
    bool WriteEntryReplacing(const char16_t* section, const char16_t* entry, const char16_t* value);
    bool CopyOwnFile(MemoryStream& copy);
    bool CommitCopy(MemoryStream& copy);

    char16_t mPathW[kMaxPathLength] = {};
    FileStream mFileStream;
    IStream* mpStream = nullptr;
    int mnEncoding = kIniEncodingUTF8;
    bool mbWritable = false;
    bool mbKeepOpen = true;
    bool mbIndexLoaded = false;
    uint32_t mnRetryTimeMs = 0;
    SectionIndex mSectionIndex;
    SectionNames mSectionNames;
    Allocator::ICoreAllocator* mpAllocator;
};

} // namespace Qorv::IO
