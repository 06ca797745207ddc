/*
 * Maps a file extension to a loader and keeps the decoded pixel buffer. init must run before load
 * can find any loader. load checks that the file exists, opens it as a stream and passes it to the
 * loader chosen by getFileExtension. The object owns the new[] buffer that the loader returns.
 */
#include "objects/views/UImageIO.h"

#include "core/trace/TracePoint.h"
#include "files/io/File.h"
#include "files/io/FileStream.h"

std::map<std::string, UImageIO::LoadFunction> UImageIO::m_loadFuncs;
std::map<std::string, UImageIO::SaveFunction> UImageIO::m_saveFuncs;

// The map is case-sensitive, so both spellings are registered. "icon.Png" finds no loader.
void UImageIO::init()
{
    m_loadFuncs[".png"] = PNGLoader;
    m_loadFuncs[".PNG"] = PNGLoader;
}

UImageIO::~UImageIO()
{
    delete[] m_pPixels;
}

bool UImageIO::load(const char* path)
{
    m_Path = path == nullptr ? "" : path;
    if (!Qorv::IO::File::Exists(m_Path.c_str())) {
        QORV_TRACE("Objects", Qorv::Trace::kLevelInfo, "image %s not found", m_Path.c_str());
        return false;
    }
    // The AddRef here is balanced by the Release below, on every path after the stream is made.
    auto* stream = new Qorv::IO::FileStream(m_Path.c_str());
    stream->AddRef();
    bool loaded = false;
    if (stream->Open(Qorv::IO::kAccessRead, Qorv::IO::kCreateDefault, 1, 0)) {
        const auto loader = m_loadFuncs.find(getFileExtension(m_Path));
        unsigned char* pixels = loader == m_loadFuncs.end()
            ? nullptr
            : loader->second(this, stream, m_Path.c_str(), &m_Size[0], &m_Size[1], &m_iComponents);
        // The old buffer is freed only once new pixels have arrived, so a failed load keeps the
        // previous image.
        if (pixels != nullptr) {
            delete[] m_pPixels;
            m_pPixels = pixels;
            loaded = true;
        }
        stream->Close();
    }
    stream->Release();
    if (!loaded) {
        QORV_TRACE_ERROR("Objects", "image %s could not be loaded", m_Path.c_str());
    }
    return loaded;
}

std::string getFileExtension(const std::string& path)
{
    // The search takes the last dot. For example, "img/icon.png" gives ".png".
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}
