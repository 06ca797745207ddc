#pragma once
// The object layer's reference-counted image, made from an image file. Until
// the object layer's images are built this part stands in for it: the image
// keeps a CGLImage stand-in for its file and draws nothing.

#include "objects/runtime/dClass.h"

class CGLImage;

namespace dCocoa {
class dString;
}

class UIImage : public dCocoa::dObject {
    D_DECLARE_CLASS(UIImage, dCocoa::dObject)

public:
    // Makes the image from the file at `path` and returns the receiver (an
    // image without texture when the file is missing).
    virtual UIImage* initWithContentsOfFile(dCocoa::dString* path);

    // The image made from the file; null before initWithContentsOfFile.
    CGLImage* getCGLImage() const { return m_pImage; }

protected:
    UIImage() = default;
    void dealloc() override;

private:
    CGLImage* m_pImage = nullptr;
};
