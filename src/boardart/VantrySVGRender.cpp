/*
 * Draws vector board-art documents into engine textures. parseDocument loads "<name>.svg"
 * directly, or else from the folder that init stored, and parses it with a translator that looks
 * up text keys in the static map filled by setText. drawDocument renders the parsed document to a
 * GL texture with a renderer that skips images. generateTexture wraps that texture in a new engine
 * texture, or fills one with white when nothing was drawn. deinit and clearImageHash only record
 * their call.
 */
#include "boardart/VantrySVGRender.h"

#include "engine/txfile/TXFileManager.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txtexture/TXTexture.h"
#include "files/io/FixedMemoryStream.h"
#include "files/xml/XmlDomReader.h"
#include "gfx/svg/ISVGTranslationClass.h"
#include "gfx/svg/SVGParserImplClass.h"
#include "gfx/svg/SVGRenderOpenGLClass.h"
#include "platform/os/CallRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

using Platform::Os::CallRecord;

// Shared by every document and call.
std::map<std::string, std::string> VantrySVGRender::s_textMap;
std::string VantrySVGRender::s_folder;

namespace {

using Qorv::COM::AutoRefCount;

class TextMapTranslator : public Qorv::SVG::ISVGTranslationClass {
public:
    using ISVGTranslationClass::ISVGTranslationClass;
    // Unknown keys give an empty string; the arguments are ignored.
    std::string TranslateText(const std::string& key, const std::vector<std::string>&) override
    {
        const auto& map = VantrySVGRender::getTextMap();
        const auto it = map.find(key);
        return it != map.end() ? it->second : std::string();
    }
};

// Draws without images: a document's pictures are not part of the art.
class ArtRenderer : public Qorv::SVG::SVGRenderOpenGLClass {
public:
    using SVGRenderOpenGLClass::SVGRenderOpenGLClass;
    // Every image gets texture 0, alpha included, so images draw nothing.
    unsigned LoadImageIntoTexture(const std::string&, unsigned* alphaTexture) override
    {
        *alphaTexture = 0;
        return 0;
    }
    void FinishedWithTexture(unsigned) override { }
};

AutoRefCount<Qorv::SVG::SVGClass> parseDocument(const char* name)
{
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    std::string file = std::string(name) + ".svg";
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(files->loadFile(file.c_str(), &size));
    // The folder is tried only when the bare name fails and a folder is set. `file` keeps the path
    // that was tried last, which also names the reader's stream.
    if (bytes == nullptr && !VantrySVGRender::getFolder().empty()) {
        file = VantrySVGRender::getFolder() + "/" + file;
        bytes.reset(files->loadFile(file.c_str(), &size));
    }
    // An empty file also gives no document.
    if (bytes == nullptr || size <= 0)
        return {};
    auto parser = Qorv::SVG::CreateParser(nullptr);
    AutoRefCount<Qorv::SVG::ISVGTranslationClass> translator(
        Qorv::SVG::SVGNew<TextMapTranslator>(nullptr, 4));
    parser->SetTranslationInterface(translator);
    // The reader holds the stream by reference count; ours keeps it until
    // the document is parsed.
    auto* input = new Qorv::IO::FixedMemoryStream(bytes.get(), uint32_t(size));
    input->AddRef();
    AutoRefCount<Qorv::SVG::SVGClass> document;
    {
        // The reader is scoped so that it is destroyed before our stream reference is released.
        Qorv::XML::XmlDomReader reader(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator());
        reader.PushInputStream(input, Qorv::XML::XmlReader::kEncodingUTF8, file.c_str());
        document = parser->Parse(reader);
    }
    input->Release();
    return document;
}

// The document drawn into a new GL texture; 0 without a document or GL.
unsigned drawDocument(
    const char* name, int width, int height, int& textureWidth, int& textureHeight)
{
    Qorv::Graphics::IOpenGLES20* gl = tarnex::lookupOpenGLES20();
    AutoRefCount<Qorv::SVG::SVGClass> document = parseDocument(name);
    // Either a missing GL or a missing document gives 0, and the caller then falls back to white.
    if (gl == nullptr || !document)
        return 0;
    AutoRefCount<ArtRenderer> renderer(Qorv::SVG::SVGNew<ArtRenderer>(nullptr, 4, gl));
    renderer->SetRequestedSize(width, height);
    AutoRefCount<Qorv::SVG::SVGConstClass> root(document.get());
    renderer->RenderDocument(root);
    // The renderer's texture sides become the engine texture's size.
    textureWidth = renderer->TextureWidth();
    textureHeight = renderer->TextureHeight();
    return renderer->RenderTexture();
}

} // namespace

void VantrySVGRender::init(const std::string& folder)
{
    s_folder = folder;
    CallRecord::Add("VantrySVGRender::init");
}

void VantrySVGRender::deinit()
{
    CallRecord::Add("VantrySVGRender::deinit");
}

void VantrySVGRender::clearImageHash()
{
    CallRecord::Add("VantrySVGRender::clearImageHash");
}

void VantrySVGRender::setText(const std::string& key, const std::string& value)
{
    s_textMap[key] = value;
}

int VantrySVGRender::roundUpToPowerOfTwo(int value)
{
    return Qorv::SVG::SVGRenderOpenGLClass::RoundUpToPowerOfTwo(value);
}

tarnex::TXTexture* VantrySVGRender::generateTexture(const char* name, int width, int height)
{
    CallRecord::Add("VantrySVGRender::generateTexture", {width, height});
    tarnex::TXRenderer* r = tarnex::TXRenderer::s_pInstance;
    // A null renderer or name, or a side of zero or less, returns null before any texture is made.
    if (r == nullptr || name == nullptr || width <= 0 || height <= 0)
        return nullptr;
    tarnex::TXTexture* texture = r->createTextureInstance();
    if (texture == nullptr)
        return nullptr;
    tarnex::TXTexture::InitParam param;
    int drawnWidth = 0, drawnHeight = 0;
    param.glName = drawDocument(name, width, height, drawnWidth, drawnHeight);
    if (param.glName != 0) {
        // The drawing changed GL state behind the renderer's back.
        r->commitState();
        // A drawn texture is declared as RGB 565.
        param.format = tarnex::TXTexture::kFormatRGB;
        param.dataType = tarnex::TXTexture::kPixel565;
        param.width = uint16_t(drawnWidth);
        param.height = uint16_t(drawnHeight);
        texture->init(param);
    } else {
        // A blank page is white, as a drawn document's is before its first
        // shape: storage without pixels has whatever the driver's memory
        // held (black on some drivers, white or garbage on others).
        param.width = uint16_t(roundUpToPowerOfTwo(width));
        param.height = uint16_t(roundUpToPowerOfTwo(height));
        texture->init(param);
        const std::vector<uint8_t> white(size_t(param.width) * param.height * 4, 0xFF);
        texture->allocateEmpty(false, white.data());
    }
    // Adds the caller's reference.
    texture->addRef();
    return texture;
}
