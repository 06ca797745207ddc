// The board document rendered into its 2048 x 2048 texture on a headless
// context (Mesa's software rasteriser), as the board loader does in one step:
// parsing included, finished with glFinish. The counter budget_share is the
// time per render over the loader step's budget of 250 ms (below 1 fits).

#include "files/xml/XmlDomReader.h"
#include "files/io/IStream.h"
#include "files/xml/XmlReader.h"
#include "gfx/gles/OpenGLES20.h"
#include "gfx/svg/SVGParserImplClass.h"
#include "gfx/svg/SVGRenderOpenGLClass.h"
#include "platform/gl/GlContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using Qorv::COM::AutoRefCount;

// Reports no texture and no alpha for every image the document references, so no image files are
// loaded and image loading stays out of the timing.
class BoardRenderer : public Qorv::SVG::SVGRenderOpenGLClass {
public:
    using SVGRenderOpenGLClass::SVGRenderOpenGLClass;
    unsigned LoadImageIntoTexture(const std::string&, unsigned* alpha) override
    {
        *alpha = 0;
        return 0;
    }
    void FinishedWithTexture(unsigned) override { }
};

// Reads the whole document from a memory stream.
class Bytes : public Qorv::IO::IStream {
public:
    // Holds a reference to the text, which must outlive the stream; reads go forward only, because
    // seeking is refused.
    explicit Bytes(const std::string& text)
        : m_text(text)
    {
    }
    // Reference counts are fixed at 1: the object lives on the stack and is never freed through
    // Release.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    uint32_t GetType() const override { return 0; }
    int GetAccessFlags() const override { return Qorv::IO::kAccessRead; }
    int GetState() const override { return 0; }
    bool Close() override { return true; }
    uint32_t GetSize() const override { return uint32_t(m_text.size()); }
    bool SetSize(uint32_t) override { return false; }
    int32_t GetPosition(Qorv::IO::PositionType) const override { return int32_t(m_at); }
    bool SetPosition(int32_t, Qorv::IO::PositionType) override { return false; }
    uint32_t GetAvailable() const override { return uint32_t(m_text.size() - m_at); }
    uint32_t Read(void* buffer, uint32_t size) override
    {
        const size_t n = std::min<size_t>(size, m_text.size() - m_at);
        m_text.copy(static_cast<char*>(buffer), n, m_at);
        m_at += n;
        return uint32_t(n);
    }
    bool Flush() override { return true; }
    bool Write(const void*, uint32_t) override { return false; }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

void BM_BoardSvgTo2048(benchmark::State& state)
{
    // If the file is missing, document stays empty, and the benchmark is skipped below.
    std::ifstream in(DAVIVOV_BUNDLE_DIR "/ResourceFolder/BoardElements/Devavor/board.svg");
    const std::string document(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Platform::Gl::GlContextOptions options;
    options.kind = Platform::Gl::SurfaceKind::kHeadless;
    // The surface is only 16 x 16; the 2048 x 2048 output size is set on the renderer instead.
    options.width = options.height = 16;
    std::string error;
    auto context = Platform::Gl::CreateGlContext(options, &error);
    if (document.empty() || !context) {
        state.SkipWithError(
            document.empty() ? "no board document in the bundle" : "no headless GL");
        return;
    }
    Qorv::Graphics::OpenGLES20 gl(nullptr, Qorv::Graphics::kGLESVersion20);
    AutoRefCount<BoardRenderer> renderer(Qorv::SVG::SVGNew<BoardRenderer>(nullptr, 4, &gl));
    renderer->SetRequestedSize(2048, 2048);
    double seconds = 0;
    // Parser, stream and DOM reader are made anew each iteration, so every render includes parsing
    // the document from the start; the timing stops after glFinish.
    for (auto _ : state) {
        // A separate clock for budget_share, kept alongside the benchmark's own real-time
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        auto parser = Qorv::SVG::CreateParser(nullptr);
        Bytes bytes(document);
        Qorv::XML::XmlDomReader reader(nullptr);
        // The encoding is given as UTF-8 rather than detected.
        reader.PushInputStream(&bytes, Qorv::XML::XmlReader::kEncodingUTF8, "board.svg");
        AutoRefCount<Qorv::SVG::SVGConstClass> root(parser->Parse(reader).get());
        renderer->RenderDocument(root);
        gl.glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Mean seconds per render divided by 0.250 s, so 100 ms per render gives 0.4.
    state.counters["budget_share"] = seconds / double(state.iterations()) / 0.250;
}
BENCHMARK(BM_BoardSvgTo2048)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
