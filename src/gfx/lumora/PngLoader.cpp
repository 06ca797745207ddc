/*
 * Loads a PNG file into a new GL texture. The file is read whole, png2native decodes it into
 * 32-bit words padded to powers of two, and the padded and picture sizes go into the ImageData.
 * The words are then uploaded with linear filtering under the services' GL lock, and the decoded
 * pixels are not kept in the image.
 */
#include "gfx/gles/IOpenGLES20.h"
#include "gfx/lumora/ImageData.h"
#include "gfx/lumora/ImageFileReading.h"
#include "gfx/lumora/ImageLoaders.h"
#include "gfx/lumora/LMGameServices.h"

#include <memory>

namespace Lumora {

bool PngLoader(const char* folder, const char* name, ImageData* image, unsigned& glName,
    Qorv::Graphics::IOpenGLES20* gl)
{
    std::vector<uint8_t> file;
    if (!ReadImageFile(folder, name, file))
        return false;
    unsigned* decoded = nullptr;
    unsigned paddedWidth = 0, paddedHeight = 0, width = 0, height = 0, bits = 0;
    if (png2native(file.data(), int(file.size()), &decoded, &paddedWidth, &paddedHeight, &width,
            &height, &bits)
        != 0)
        return false;
    // Owns the decoded array, so it is freed with array delete on every return after decoding.
    std::unique_ptr<unsigned[]> pixels(decoded);
    image->width = paddedWidth;
    image->height = paddedHeight;
    image->imageWidth = width;
    image->imageHeight = height;
    image->bitsPerTexel = bits;

    LMGameServices& services = LMGameServices::GetInstance();
    // Generation, binding and upload all happen under the lock, and the texture is unbound before
    // the lock is released.
    services.AcquireThreadGC();
    gl->glGenTextures(1, &glName);
    gl->glBindTexture(GL_TEXTURE_2D, glName);
    // The words lie in memory as B, G, R, A.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(paddedWidth), GLsizei(paddedHeight), 0,
        GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels.get());
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    services.ReleaseThreadGC();
    return true;
}

} // namespace Lumora
