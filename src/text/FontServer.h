#pragma once
// The registry of faces by family and the factory and cache of fonts. Until
// the font server is built it keeps whether it is initialised and records
// the calls made on it (Platform::Os::CallRecord).

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class FontServer {
public:
    // A null allocator means the text library's allocator.
    explicit FontServer(Allocator::ICoreAllocator* allocator);
    ~FontServer();
    FontServer(const FontServer&) = delete;
    FontServer& operator=(const FontServer&) = delete;

    bool Init();
    bool Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    bool m_bInitialized = false;
};

} // namespace Qorv::Text
