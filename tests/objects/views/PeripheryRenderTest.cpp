/*
 * Renders image views, a highlighted button and a scrolled view offscreen, then checks single
 * pixels or compares against a golden image. SolidImage builds a one-colour RGBA buffer and
 * returns an autoreleased image made from it.
 */
#include "ViewFixture.h"
#include "ViewRenderFixture.h"

#include "objects/views/UIButton.h"
#include "objects/views/UIColor.h"
#include "objects/views/UIImage.h"
#include "objects/views/UIImageView.h"
#include "objects/views/UIScrollView.h"

namespace {

// A solid image, rows bottom first.
UIImage* SolidImage(
    unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b)
{
    // Four bytes for each of width times height pixels.
    std::vector<unsigned char> pixels;
    for (unsigned i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {r, g, b, 255});
    }
    return UIImage::_alloc_impl()->initWithData(pixels.data(), width, height, 4)->autorelease();
}

class ImageViewDrawTest : public ViewRenderTest {
protected:
    ImageViewDrawTest()
        : ViewRenderTest(100, 100)
    {
    }
};

TEST_F(ImageViewDrawTest, FitModeKeepsTheAspectRatioCentred)
{
    Owned<UIImageView> view(
        UIImageView::_alloc_impl()->initWithImage(SolidImage(200, 100, 255, 0, 0)));
    // Content mode 1 fits a 200 by 100 image into 100 by 100. Scale 0.5 gives 100 by 50, centred
    // at y 25, so rows 25 to 74 are red and rows 24 and 75 are not.
    view->_set_frame({{0, 0}, {100, 100}});
    view->contentMode = 1;
    view->Render();
    const Platform::Gl::FrameImage frame = ReadFrame();
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_EQ(frame.Pixel(50, 24)[0], 0);
    EXPECT_EQ(frame.Pixel(50, 25)[0], 255); // 100 x 50 at (0, 25)
    EXPECT_EQ(frame.Pixel(0, 50)[0], 255);
    EXPECT_EQ(frame.Pixel(99, 74)[0], 255);
    EXPECT_EQ(frame.Pixel(50, 75)[0], 0);
}

class PeripheryGoldenTest : public ViewRenderTest {
protected:
    PeripheryGoldenTest()
        : ViewRenderTest(128, 64)
    {
    }
};

TEST_F(PeripheryGoldenTest, AButtonAnImageViewAndAScrolledView)
{
    // Restored to 1024 by 768 right after rendering, before the frame is compared.
    g_TestDisplaySize = {128, 64}; // the scroll view clips in display pixels
    Owned<MPP_UIView> root(NewView(0, 0, 128, 64));
    root->setBackgroundColor(UIColor::colorWithWhite(0.15f, 1));

    UIButton* button = UIButton::_alloc_impl();
    button->initWithFrame({{4, 4}, {40, 20}});
    button->setBackgroundImage(SolidImage(4, 4, 60, 160, 220), 0);
    // State 1 has its own image, which the highlighted flag selects.
    button->setBackgroundImage(SolidImage(4, 4, 250, 250, 120), 1);
    button->highlighted = 1;
    // The children are not released here; the root takes over their single reference.
    root->addSubviewNoRetain(button);

    UIImageView* picture
        = UIImageView::_alloc_impl()->initWithImage(SolidImage(40, 20, 230, 120, 40));
    picture->_set_frame({{4, 30}, {40, 30}});
    picture->contentMode = 1;
    root->addSubviewNoRetain(picture);

    UIScrollView* scroll = UIScrollView::_alloc_impl();
    scroll->initWithFrame({{56, 4}, {64, 56}});
    scroll->setBackgroundColor(UIColor::colorWithWhite(0.35f, 1));
    scroll->_set_contentSize({64, 200});
    for (int i = 0; i < 6; ++i) {
        // Six rows placed 30 apart from y 4 reach past the 56-high frame. Content height 200 and
        // an offset of 40 scroll the first rows partly out of view.
        MPP_UIView* row = NewView(4, 4 + 30.0f * i, 56, 24);
        row->setBackgroundColor(UIColor::colorWithRed(0.2f + 0.13f * i, 0.5f, 0.9f - 0.13f * i, 1));
        scroll->addSubviewNoRetain(row);
    }
    scroll->setContentOffset({0, 40}, 0);
    root->addSubviewNoRetain(scroll);

    root->Render();
    g_TestDisplaySize = {1024, 768};
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "objects/periphery_views.png", 2));
}

} // namespace
