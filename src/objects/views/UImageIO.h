#pragma once
// Reads an image file into a pixel buffer through the loader registered for
// the file's extension (only PNG: ".png" and ".PNG"). Loaded pixels are
// 4-byte R, G, B, A with the image's last row first.

#include <cstdio>
#include <map>
#include <string>

namespace Qorv::IO {
class FileStream;
}

class UImageIO {
public:
    // Returns a new pixel buffer (new[]) and fills width, height and the
    // components per pixel, or null.
    using LoadFunction = unsigned char* (*)(UImageIO* io, Qorv::IO::FileStream* stream,
        const char* path, int* width, int* height, int* components);
    using SaveFunction = bool (*)(UImageIO* io, std::FILE* file);

    // Extension (with its dot, case-sensitive) to loader.
    static std::map<std::string, LoadFunction> m_loadFuncs;
    // Nothing registers a saver.
    static std::map<std::string, SaveFunction> m_saveFuncs;

    // Registers the PNG loader.
    static void init();

    UImageIO() = default;
    explicit UImageIO(const char* path) { load(path); }
    virtual ~UImageIO();
    UImageIO(const UImageIO&) = delete;
    UImageIO& operator=(const UImageIO&) = delete;

    // True when the file existed, opened and its loader gave pixels.
    bool load(const char* path);
    const unsigned char* getPixels() const { return m_pPixels; }
    // Width then height.
    const int* getSize() const { return m_Size; }
    int getImageComponents() const { return m_iComponents; }

private:
    std::string m_Path;
    unsigned char* m_pPixels = nullptr;
    int m_Size[2] = {0, 0};
    int m_iComponents = 0;
};

// The text from the last "." to the end, dot included; empty without a dot.
std::string getFileExtension(const std::string& path);

// The PNG loader: decodes through the image import library.
unsigned char* PNGLoader(UImageIO* io, Qorv::IO::FileStream* stream, const char* path, int* width,
    int* height, int* components);
