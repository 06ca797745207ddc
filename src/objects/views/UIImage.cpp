/*
 * Loads images from resource files and shares them. initWithContentsOfFile hands back the existing
 * image for a path already in the path map. imageNamed first resolves a name to a path, then
 * reuses an image from the name list or loads one and adds it there. Both registries hold plain
 * pointers that dealloc removes, so a cached image lives only while something holds a reference to
 * it.
 */
#include "objects/views/UIImage.h"

#include "files/io/File.h"
#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "objects/views/CGLImage.h"

D_IMPLEMENT_CLASS(UIImage, "UIImage", dCocoa::dObject)

std::map<std::string, UIImage*> UIImage::g_ImageFromFileCache;
std::list<UIImage*> UIImage::g_ImageCache;

namespace {

// Where imageNamed looks, under the resource path, in this order.
constexpr const char* kImageFolders[] = {"/", "/en.lproj/",
    "/content_full_davivov/env_davivov_1930/images/", "/content_full_davivov/ui_davivov/ui.bundle/",
    "/content_full_davivov/rules_davivov/textures/cards/",
    "/content_full_davivov/ui_davivov/ui.bundle/enus.lproj/",
    "/content_full_davivov/rules_davivov/textures/boards/enUS/"};

// Candidate paths longer than this (in characters) are not tried.
constexpr size_t kMaxPathLength = 511;

// Tries each folder in order and stops at the first file that exists. If none exists, the last
// candidate within the length limit is returned, or an empty string if none fit.
std::string FindImage(const std::string& name)
{
    const std::string base = dCocoa::_TOSTL(dCocoa::dBundle::mainBundle()->resourcePath());
    std::string path;
    for (const char* folder : kImageFolders) {
        const std::string candidate = base + folder + name;
        if (candidate.size() > kMaxPathLength) {
            continue;
        }
        path = candidate;
        if (Qorv::IO::File::Exists(path.c_str())) {
            break;
        }
    }
    return path;
}

} // namespace

UIImage* UIImage::imageNamed(dCocoa::dString* name)
{
    const std::string text = dCocoa::_TOSTL(name);
    const std::string path = FindImage(text);
    // The path is resolved before this lookup; a hit returns the cached image with one extra,
    // autoreleased reference.
    for (UIImage* image : g_ImageCache) {
        if (image->m_CacheName == text) {
            return image->retain()->autorelease();
        }
    }
    UIImage* image = _alloc_impl()->initWithContentsOfFile(
        dCocoa::dString::stringWithUTF8String(path.c_str()));
    if (image == nullptr) {
        return nullptr;
    }
    // Init returns one owned reference (the new object or a retained cached one), which this
    // autorelease balances.
    image->autorelease();
    // An image taken from the path map may already be in the name list under its first name; it
    // keeps that entry and that name.
    if (image->m_pCacheEntry == nullptr) {
        g_ImageCache.push_back(image);
        image->m_pCacheEntry = new std::list<UIImage*>::iterator(std::prev(g_ImageCache.end()));
        image->m_CacheName = text;
    }
    return image;
}

UIImage* UIImage::initWithContentsOfFile(dCocoa::dString* path)
{
    const std::string text = dCocoa::_TOSTL(path);
    const auto cached = g_ImageFromFileCache.find(text);
    // When the cached entry is this same object, init goes ahead and loads the texture again.
    if (cached != g_ImageFromFileCache.end() && cached->second != this) {
        UIImage* image = cached->second->retain();
        release(); // the receiver is not needed
        return image;
    }
    // Registering the path here means a later init of the same path returns this object.
    g_ImageFromFileCache[text] = this;
    dObject::init();
    delete m_pImage;
    m_pImage = new CGLImage(text.c_str(), true, false, 0, 0);
    m_Path = text;
    return this;
}

UIImage* UIImage::initWithData(dCocoa::dData*)
{
    release();
    return nullptr;
}

UIImage* UIImage::initWithData(
    unsigned char* bytes, unsigned width, unsigned height, unsigned components)
{
    dObject::init();
    delete m_pImage;
    m_pImage = new CGLImage(bytes, static_cast<int>(width), static_cast<int>(height),
        static_cast<int>(components), true, false, 0, 0);
    return this;
}

UIImage* UIImage::initWithCGImage(CGImage*)
{
    release();
    return nullptr;
}

CGSize UIImage::GetSize()
{
    // Read from the texture on each call and stored; without a texture the size is 0 by 0.
    m_Size = m_pImage == nullptr ? CGSize {0, 0} : m_pImage->getImageSize();
    return m_Size;
}

// The image is shared through the caches, so the caps apply to every holder of it.
UIImage* UIImage::stretchableImageWithLeftCapWidth(long left, long top)
{
    m_iLeftCap = static_cast<int32_t>(left);
    m_iTopCap = static_cast<int32_t>(top);
    return this;
}

void UIImage::drawAtPoint(CGPoint point)
{
    if (m_pImage != nullptr) {
        m_pImage->paint(nullptr, CPoint {static_cast<int>(point.x), static_cast<int>(point.y)});
    }
}

void UIImage::drawAtPoint(CGPoint point, CGBlendMode mode, float alpha)
{
    // Other modes only trip the assertion; the drawing is the same.
    dCocoa::__TheConsoleAssert(mode == kCGBlendModeNormal, "only the normal blend mode is drawn");
    if (m_pImage != nullptr) {
        const CGSize size = GetSize();
        m_pImage->paint(nullptr,
            CRectangle {static_cast<int>(point.x), static_cast<int>(point.y),
                static_cast<int>(size.width), static_cast<int>(size.height)},
            alpha, -1, -1, -1);
    }
}

void UIImage::drawInRect(CGRect rect)
{
    drawInRect(rect, kCGBlendModeNormal, 1.0f);
}

void UIImage::dealloc()
{
    const auto cached = g_ImageFromFileCache.find(m_Path);
    // Erases the path entry only when it belongs to this image, leaving another image's entry
    // alone.
    if (cached != g_ImageFromFileCache.end() && cached->second == this) {
        g_ImageFromFileCache.erase(cached);
    }
    delete m_pImage;
    m_pImage = nullptr;
    if (m_pCacheEntry != nullptr) {
        // The stored iterator erases the list entry directly, without a search.
        g_ImageCache.erase(*m_pCacheEntry);
        delete m_pCacheEntry;
        m_pCacheEntry = nullptr;
    }
    dObject::dealloc();
}
