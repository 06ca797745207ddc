#pragma once
// The image object that views draw: one texture per file path, shared
// through a cache by path, with optional stretchable caps. Images loaded
// by name are also found again by that name. Neither cache owns images: an
// image leaves both when it is deallocated.

#include "objects/runtime/CGGeometry.h"
#include "objects/runtime/dClass.h"

#include <list>
#include <map>
#include <string>

class CGLImage;
struct CGImage;
namespace dCocoa {
class dData;
class dString;
} // namespace dCocoa

enum CGBlendMode : int32_t {
    kCGBlendModeNormal = 0,
};

class UIImage : public dCocoa::dObject {
    D_DECLARE_CLASS(UIImage, dCocoa::dObject)

public:
    // Path to image, not retained.
    static std::map<std::string, UIImage*> g_ImageFromFileCache;
    // Images loaded by name, not retained.
    static std::list<UIImage*> g_ImageCache;

    // Autoreleased: the image of that name in the first of the game's
    // resource folders that holds it (the last folder when none does).
    static UIImage* imageNamed(dCocoa::dString* name);

    // The cached image of the path with one more reference (this receiver
    // is released), or this image with its texture made from the file.
    virtual UIImage* initWithContentsOfFile(dCocoa::dString* path);
    // Not supported: releases the receiver and returns null.
    virtual UIImage* initWithData(dCocoa::dData* data);
    // The texture from the pixels (rows bottom first).
    virtual UIImage* initWithData(
        unsigned char* bytes, unsigned width, unsigned height, unsigned components);
    // Not supported: releases the receiver and returns null.
    virtual UIImage* initWithCGImage(CGImage* image);
    virtual void drawAtPoint(CGPoint point);
    virtual void drawAtPoint(CGPoint point, CGBlendMode mode, float alpha);
    virtual void drawInRect(CGRect rect);
    virtual void drawInRect(CGRect rect, CGBlendMode mode, float alpha);
    virtual void drawAsPatternInRect(CGRect) { }
    // Sets the caps on this image and returns it (no copy).
    virtual UIImage* stretchableImageWithLeftCapWidth(long left, long top);

    // The texture's image size, also kept in the image.
    CGSize GetSize();
    CGLImage* glImage() const { return m_pImage; }
    // The file the image was made from (empty for pixel data).
    const std::string& filePath() const { return m_Path; }
    const std::string& cacheName() const { return m_CacheName; }

protected:
    UIImage() = default;
    void dealloc() override;

private:
    std::list<UIImage*>::iterator* m_pCacheEntry = nullptr; // in g_ImageCache
    CGSize m_Size = {0, 0};
    int32_t m_iLeftCap = 0;
    int32_t m_iTopCap = 0;
    CGLImage* m_pImage = nullptr;
    std::string m_Path;
    std::string m_CacheName;
};
