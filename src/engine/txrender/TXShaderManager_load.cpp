/*
 * Reads a program file through the file manager and builds one component per record through the
 * renderer's factory, adding each component to a new program. Every field is checked as it is
 * read. The first short read, oversize length or out-of-range value aborts the whole program, and
 * the Released deleter drops whatever was built. The GLSL files a record names are loaded right
 * after its paths are read and before its uniform entries are read from the program stream.
 */
#include "engine/txrender/TXShaderManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXStream.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txrender/TXShaderProgram.h"

#include <memory>
#include <string>

namespace tarnex {

namespace {

// A length-prefixed text of at most `limit` bytes.
bool readText(TXStream& stream, int limit, std::string& out)
{
    int16_t length = 0;
    // A negative length, or one over limit, fails before any bytes are read; a length of 0
    // succeeds with an empty text.
    if (!stream.readI16(length) || length < 0 || length > limit)
        return false;
    out.resize(static_cast<size_t>(length));
    return stream.read(out.data(), static_cast<unsigned>(length)) == static_cast<unsigned>(length);
}

// The whole content of a GLSL file.
bool readGlslFile(const std::string& path, TXString& text)
{
    int32_t size = 0;
    std::unique_ptr<TXByteStream> bytes(
        TXFileManager::getInstance()->loadFileAsByteStream(path.c_str(), &size));
    if (bytes == nullptr) {
        QORV_TRACE_ERROR("Engine", "shader text %s not found", path.c_str());
        return false;
    }
    // The text is taken with the size the file manager reports, so the GLSL file needs no
    // terminator.
    text.set(reinterpret_cast<const char*>(bytes->getData()), size);
    return true;
}

// Deleter for reference-counted objects: it pairs one addRef with one release, so the object's
// reference count, not delete, decides whether it is freed.
template <typename T> struct Released {
    void operator()(T* p) const
    {
        p->addRef();
        p->release();
    }
};

} // namespace

TXShaderComponent* TXShaderManager::_loadComponent(TXStream* stream)
{
    uint32_t uniforms = 0;
    std::string name;
    uint32_t stage = 0;
    int32_t sortId = 0;
    std::string declarationPath, entryPath;
    // Fields are read in file order, and the chain stops at the first failure. More than 128
    // uniforms, or a stage other than 0 or 1, rejects the record.
    if (!stream->readU32(uniforms) || uniforms > kMaxFileUniforms
        || !readText(*stream, kMaxNameLength, name) || !stream->readU32(stage) || stage > 1
        || !stream->readI32(sortId) || !readText(*stream, kMaxPathLength, declarationPath)
        || !readText(*stream, kMaxPathLength, entryPath))
        return nullptr;
    // The component is sized for exactly the declared uniform count, so every uniform entry read
    // below fits.
    std::unique_ptr<TXShaderComponent, Released<TXShaderComponent>> component(
        TXRenderer::s_pInstance->createShaderComponent(static_cast<int>(uniforms)));
    if (component == nullptr)
        return nullptr;
    TXString componentName;
    componentName.set(name.data(), static_cast<int>(name.size()));
    component->init(componentName, static_cast<TXShaderDefs::ShaderTp>(stage), sortId);
    TXString declaration, entry;
    // The paths are passed as written in the record and are not joined with the folder given to
    // loadProgram.
    if (!readGlslFile(declarationPath, declaration) || !readGlslFile(entryPath, entry))
        return nullptr;
    component->setDeclaration(declaration.c_str(), static_cast<int>(declaration.length()));
    component->setEntry(entry.c_str(), static_cast<int>(entry.length()));
    for (uint32_t u = 0; u < uniforms; ++u) {
        std::string uniformName;
        int32_t type = 0;
        // The type is read as a signed word and stored without a range check; values outside -1 to
        // 14 get 0 bytes from dataSize.
        if (!readText(*stream, kMaxNameLength, uniformName) || !stream->readI32(type))
            return nullptr;
        component->addUniform(uniformName.c_str(), static_cast<TXShaderDefs::DataTp>(type));
    }
    return component.release();
}

TXShaderProgram* TXShaderManager::loadProgram(
    const char* folder, const char* name, const char* extension)
{
    // Without a renderer there is no factory for programs or components, so this returns null
    // without logging.
    if (TXRenderer::s_pInstance == nullptr)
        return nullptr;
    TXSmartPointer<TXStream> stream(
        TXFileManager::getInstance()->loadStreamHelper(folder, name, extension));
    if (stream == nullptr) {
        QORV_TRACE_ERROR("Engine", "shader program %s%s not found", folder ? folder : "", name);
        return nullptr;
    }
    uint32_t ignored = 0;
    uint32_t count = 0;
    // The two leading words are read only to step past them. More than 32 components rejects the
    // file.
    if (!stream->readU32(ignored) || !stream->readU32(ignored) || !stream->readU32(count)
        || count > kMaxFileComponents) {
        QORV_TRACE_ERROR("Engine", "shader program %s refused: bad header", name);
        return nullptr;
    }
    std::unique_ptr<TXShaderProgram, Released<TXShaderProgram>> program(
        TXRenderer::s_pInstance->createShaderProgram());
    // If the factory returns a null program, the loop is skipped and null is returned without
    // logging.
    for (uint32_t c = 0; program != nullptr && c < count; ++c) {
        TXShaderComponent* component = _loadComponent(stream.get());
        if (component == nullptr) {
            QORV_TRACE_ERROR("Engine", "shader program %s refused: component %u damaged", name, c);
            // Returning here hands the partly filled program to its Released deleter.
            return nullptr;
        }
        program->addComponent(component);
    }
    return program.release();
}

} // namespace tarnex
