#include "boardart/VantrySVGRender.h"

#include "engine/txrender/TXRenderer.h"
#include "engine/txtexture/TXTexture.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

std::map<std::string, std::string> VantrySVGRender::s_textMap;
std::string VantrySVGRender::s_folder;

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
    int p = 1;
    while (p < value && p < (1 << 14))
        p <<= 1;
    return p;
}

tarnex::TXTexture* VantrySVGRender::generateTexture(const char* name, int width, int height)
{
    CallRecord::Add("VantrySVGRender::generateTexture", {width, height});
    tarnex::TXRenderer* r = tarnex::TXRenderer::s_pInstance;
    if (r == nullptr || name == nullptr || width <= 0 || height <= 0)
        return nullptr;
    tarnex::TXTexture* texture = r->createTextureInstance();
    if (texture == nullptr)
        return nullptr;
    tarnex::TXTexture::InitParam param;
    param.width = uint16_t(roundUpToPowerOfTwo(width));
    param.height = uint16_t(roundUpToPowerOfTwo(height));
    texture->init(param);
    texture->allocateEmpty(false, nullptr);
    texture->addRef();
    return texture;
}
