// Writing a file the object owns: the edit is made on a copy in memory, and
// the file is replaced whole (temporary file, sync, rename).

#include "files/ini/FileReplacement.h"
#include "files/ini/IniFile.h"

#include "files/io/File.h"
#include "files/io/MemoryStream.h"

namespace Qorv::IO {

namespace {

constexpr uint32_t kCopyPiece = 4096;

} // namespace

// A missing file gives an empty copy.
bool IniFile::CopyOwnFile(MemoryStream& copy)
{
    char path8[FileStream::kMaxPathLength];
    mFileStream.GetPath(path8, sizeof(path8));
    if (!File::Exists(path8)) {
        return true;
    }
    if ((mFileStream.GetAccessFlags() & kAccessRead) == 0 && !Open(kAccessRead)) {
        return false;
    }
    if (!mFileStream.SetPosition(0)) {
        return false;
    }
    uint8_t piece[kCopyPiece];
    for (;;) {
        const uint32_t got = mFileStream.Read(piece, sizeof(piece));
        if (got == kSizeTypeError) {
            return false;
        }
        if (got == 0) {
            return copy.SetPosition(0);
        }
        if (!copy.Write(piece, got)) {
            return false;
        }
    }
}

bool IniFile::CommitCopy(MemoryStream& copy)
{
    char path8[FileStream::kMaxPathLength];
    mFileStream.GetPath(path8, sizeof(path8));
    const bool replaced = ReplaceFileContents(path8, copy.GetData(), copy.GetSize());
    // An open descriptor still refers to the file that was replaced.
    mFileStream.Close();
    mbWritable = false;
    return replaced;
}

bool IniFile::WriteEntryReplacing(
    const char16_t* section, const char16_t* entry, const char16_t* value)
{
    MemoryStream copy;
    copy.SetOption(MemoryStream::kOptionResizeEnabled, 1);
    bool written = false;
    if (CopyOwnFile(copy)) {
        // The copy is edited as a caller's stream would be; the index is
        // rebuilt from it, so its positions hold for the new file.
        mpStream = &copy;
        const bool edited = LoadSectionNames(kAccessReadWrite) && EditStream(section, entry, value);
        mpStream = &mFileStream;
        written = edited && CommitCopy(copy);
    }
    if (!written) {
        mbIndexLoaded = false; // it may describe the copy, not the file
        mbWritable = (mFileStream.GetAccessFlags() & kAccessWrite) != 0;
        EndCall();
        return false;
    }
    if (!mbKeepOpen || !Open(kAccessReadWrite)) {
        Close();
    }
    return true;
}

} // namespace Qorv::IO
