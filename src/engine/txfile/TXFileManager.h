#pragma once
// Finds engine files in an ordered list of typed search locations (the last
// added is searched first) and loads them whole: as a new array, into a
// shared static buffer, or as a stream. A missing file gives null (or 0)
// with any size out-parameter set to 0. Main thread only.

#include <cstdint>
#include <vector>

namespace tarnex {

class TXByteStream;
class TXFileStream;
class TXTambletPackageManager;

class TXFileManager {
public:
    enum FileLocationType : int32_t {
        kLocationApplication = 0, // the application's bundle and download directories
        kLocationCustom = 1, // a custom directory (content sets)
        kLocationPackage = 2 // served by the package manager
    };
    static constexpr int kMaxPath = 255;

    struct FileLocation {
        FileLocationType type = kLocationApplication;
        char path[kMaxPath + 1] = {};
    };

    static TXFileManager* getInstance();
    static void shutdown();

    // The path is cut to 255 characters.
    void addSearchLocation(FileLocationType type, const char* path);
    // Removes every custom location, keeping the order of the others.
    void clearCustomSearchLocations();
    const std::vector<FileLocation>& getSearchLocations() const { return m_locations; }
    // Takes over a package manager that serves the package locations.
    void attachPackageManager(TXTambletPackageManager* packages);

    // A new array (delete[]) holding the whole file, or null.
    uint8_t* loadFile(const char* name, int32_t* size = nullptr);
    // With a null location, as the form without one.
    uint8_t* loadFileFromLocation(const char* name, int32_t* size, const FileLocation* location);
    TXFileStream* loadFileAsStream(const char* name, int32_t* size = nullptr);
    TXFileStream* loadFileAsStreamFromLocation(
        const char* name, int32_t* size, const FileLocation* location);
    // A stream that owns the loaded bytes.
    TXByteStream* loadFileAsByteStream(const char* name, int32_t* size = nullptr);
    // A stream over the shared static buffer: its bytes stay valid until the
    // next static-buffer load. The caller deletes the stream, never the buffer.
    TXByteStream* loadFileIntoStaticBuffer(const char* name, int32_t* size = nullptr);
    TXByteStream* loadFileIntoStaticBufferFromLocation(
        const char* name, int32_t* size, const FileLocation* location);
    // loadFileAsStream of prefix + middle + "." + extension.
    TXFileStream* loadStreamHelper(const char* prefix, const char* middle, const char* extension);
    // name + "." + extension in `buffer`, or in the manager's scratch text
    // (valid until the next call) when no buffer is given.
    const char* getFileNameWithExtension(
        const char* name, const char* extension, char* buffer = nullptr, int bufferSize = 0);

    // 1 when the file is in the location (any location when null), else 0.
    int doesFileExistInLocation(const char* name, const FileLocation* location);
    // Key of the location the file is found in; 0 when found nowhere.
    uint32_t getLocationKeyForFile(const char* name);
    uint32_t getLocationKeyForFileFromLocation(const char* name, const FileLocation* location);
    // The location that holds the file, searched from the last added.
    const FileLocation* findLocationForFile(const char* name);
    static uint32_t genFileNameKey(const char* name);

    static uint8_t* loadFileFromSystem(const char* path, int32_t* size);
    static TXFileStream* loadFileStreamFromSystem(const char* path, int32_t* size);
    // Reads the whole file into *buffer, replacing it by an array of exactly
    // the file's size when its capacity is smaller. 1 on success; 0 without a
    // buffer pointer or when the file cannot be read whole.
    static int loadFileFromSystemIntoBufferExpandAsRequired(
        const char* path, uint8_t** buffer, int32_t* capacity, int32_t* size);

    const char* getLastPath() const { return m_szLastPath; }

private:
    TXFileManager() = default;
    ~TXFileManager();
    TXFileManager(const TXFileManager&) = delete;
    TXFileManager& operator=(const TXFileManager&) = delete;

    // Joins location and name into the scratch path; false when it does not
    // fit (such a name cannot be found there).
    bool joinPath(const FileLocation& location, const char* name);
    bool existsIn(const FileLocation& location, const char* name);
    // The given location (or the one found by the search) when it holds the
    // file, with the joined path in the scratch text; null otherwise.
    const FileLocation* resolve(const char* name, const FileLocation* location);

    static TXFileManager* m_pInstance;
    TXTambletPackageManager* m_pPackageManager = nullptr;
    std::vector<FileLocation> m_locations;
    char m_szLastPath[kMaxPath + 1] = {};
    char m_szLastName[kMaxPath + 1] = {};
    uint8_t* m_pStaticBuffer = nullptr;
    int32_t m_iStaticBufferCapacity = 0;
};

} // namespace tarnex
