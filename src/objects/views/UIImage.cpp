#include "objects/views/UIImage.h"

#include "objects/runtime/dString.h"
#include "objects/views/CGLImage.h"

D_IMPLEMENT_CLASS(UIImage, "UIImage", dCocoa::dObject)

UIImage* UIImage::initWithContentsOfFile(dCocoa::dString* path)
{
    if (dObject::init() == nullptr)
        return nullptr;
    delete m_pImage;
    m_pImage = new CGLImage(dCocoa::_TOSTL(path).c_str());
    return this;
}

void UIImage::dealloc()
{
    delete m_pImage;
    m_pImage = nullptr;
    dObject::dealloc();
}
