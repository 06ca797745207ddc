#pragma once
// A control that tracks one touch: touch down when it begins inside, drag
// exit and enter as it leaves and comes back, touch up inside or outside
// when it ends. It draws the background image and the image of its state
// (0 normal, 1 highlighted).

#include "objects/views/UIControl.h"

#include <map>
#include <string>

class UIColor;
class UIImage;
class UILabel;

class UIButton : public UIControl {
    D_DECLARE_CLASS(UIButton, UIControl)

public:
    // Each replaces the value stored for the state; colours and images are
    // retained while stored.
    virtual void setTitle(dCocoa::dString* title, unsigned long state);
    virtual void setTitleColor(UIColor* colour, unsigned long state);
    virtual void setTitleShadowColor(UIColor* colour, unsigned long state);
    virtual void setImage(UIImage* image, unsigned long state);
    virtual void setBackgroundImage(UIImage* image, unsigned long state);
    // Autoreleased; null when the state has no title.
    virtual dCocoa::dString* titleForState(unsigned long state);
    virtual UIColor* titleColorForState(unsigned long state) { return m_TitleColours[state]; }
    virtual UIColor* titleShadowColorForState(unsigned long state)
    {
        return m_ShadowColours[state];
    }
    virtual UIImage* imageForState(unsigned long state) { return m_Images[state]; }
    virtual UIImage* backgroundImageForState(unsigned long state) { return m_Backgrounds[state]; }
    virtual CGRect backgroundRectForBounds(CGRect) { return {}; }
    virtual CGRect contentRectForBounds(CGRect) { return {}; }
    virtual CGRect titleRectForContentRect(CGRect) { return {}; }
    virtual CGRect imageRectForContentRect(CGRect) { return {}; }

    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;
    void _Render(float alpha) override;
    void _MouseUp(int x, int y) override;
    void _MouseDown(int x, int y) override;
    void _MouseMove(int x, int y) override;

    int highlighted = 0;
    UILabel* titleLabel = nullptr; // not drawn

protected:
    UIButton();
    void dealloc() override;

private:
    template <typename T>
    static void Store(std::map<unsigned long, T*>& map, unsigned long state, T* value);

    std::map<unsigned long, std::string> m_Titles;
    std::map<unsigned long, UIColor*> m_TitleColours;
    std::map<unsigned long, UIColor*> m_ShadowColours;
    std::map<unsigned long, UIImage*> m_Images;
    std::map<unsigned long, UIImage*> m_Backgrounds;
};
