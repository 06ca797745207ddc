#pragma once
// Owner of the glyph cache, font server and style manager, one per process.
// Until the text library is built it keeps whether it was initialised and
// records the calls made on it (Platform::Os::CallRecord).

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class TextService {
public:
    // The glyph-cache texture of width x height on the GL ES 2.0 interface.
    bool Init(
        Allocator::ICoreAllocator* allocator, void* gles20, int width, int height, int option);
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
};

} // namespace Qorv::Text
