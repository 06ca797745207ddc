/*
 * Renders small view trees into the off-screen frame of a `ViewRenderTest` fixture and checks the
 * results by reading pixels back. The checks cover screen rectangles, hiding, alpha cut-offs,
 * stretchable images and one golden picture. `dContentView` counts its `_Render` calls and fills
 * its frame, so a test can tell from the counter and from the pixels whether a view's content was
 * drawn. `dCountingController` counts the appear and disappear calls it gets from its view. Each
 * test builds a tree, calls `Render` on the root (or draws an image directly) and then compares
 * `ReadFrame` against fixed pixels or a reference file.
 */
#include "ViewFixture.h"
#include "ViewRenderFixture.h"

#include "objects/views/MPP_UIViewController.h"
#include "objects/views/UIColor.h"
#include "objects/views/UIImage.h"
#include "objects/views/UIImageView.h"

#include <cmath>

namespace {

using Frame = Platform::Gl::FrameImage;

// A view whose content is a solid square it fills itself, so a test can see
// whether _Render ran.
class dContentView : public MPP_UIView {
    D_DECLARE_CLASS(dContentView, MPP_UIView)

public:
    // Counts every call, then fills the frame with each coordinate truncated to a whole pixel, so
    // both the counter and the frame show whether this view's content was reached.
    void _Render(float alpha) override
    {
        ++renders;
        const CGRect f = _get_frame();
        CGLImage::FillRectangle(
            {static_cast<int>(f.origin.x), static_cast<int>(f.origin.y),
                static_cast<int>(f.size.width), static_cast<int>(f.size.height)},
            alpha, 0, 0, 1);
    }
    // Read by the tests after `Render`; it stays 0 for a view whose content a render pass skipped.
    int renders = 0;

protected:
    // Instances come from `_alloc_impl()` followed by `initWithFrame`, as in the tests below.
    dContentView() = default;
};
D_IMPLEMENT_CLASS(dContentView, "dContentView", MPP_UIView)

// A controller that counts the appear and disappear calls of its view.
class dCountingController : public MPP_UIViewController {
    D_DECLARE_CLASS(dCountingController, MPP_UIViewController)

public:
    // The int argument is ignored; only the number of calls matters to the tests.
    void viewDidAppear(int) override { ++appeared; }
    void viewDidDisappear(int) override { ++disappeared; }
    int appeared = 0;
    int disappeared = 0;

protected:
    dCountingController() = default;
};
D_IMPLEMENT_CLASS(dCountingController, "dCountingController", MPP_UIViewController)

class ViewRenderCaseTest : public ViewRenderTest {
protected:
    // A 64 x 64 surface, which the alpha test fills with a 64 x 64 root split into 32 x 32
    // quadrants.
    ViewRenderCaseTest()
        : ViewRenderTest(64, 64)
    {
    }
};

// The expected values pin down how a child's screen rectangle follows its parent: the root at x =
// 100 keeps its frame, and the 11 x 10 child lands at x = 99.5, y = 50 with its size unchanged.
TEST_F(ViewRenderCaseTest, ScreenRectanglesFollowTheAccumulatedTransform)
{
    Owned<MPP_UIView> root(NewView(100, 50, 200, 100));
    Owned<MPP_UIView> child(NewView(0, 0, 11, 10));
    root->addSubview(child.get());
    root->Render();
    EXPECT_EQ(root->screenRect.origin.x, 100); // identity: the frame unchanged
    EXPECT_EQ(child->screenRect.origin.x, 99.5f);
    EXPECT_EQ(child->screenRect.origin.y, 50);
    EXPECT_EQ(child->screenRect.size.width, 11);
    EXPECT_EQ(child->screenRect.size.height, 10);

    // A quarter turn swaps the box to 50 x 100 and keeps the frame's centre (50, 25): origin.x =
    // 25 and origin.y = -25, so 25 + 25 = 50 and -25 + 50 = 25.
    Owned<MPP_UIView> turned(NewView(0, 0, 100, 50));
    turned->_set_transform(CGAffineTransformMakeRotation(static_cast<float>(M_PI / 2)));
    turned->Render();
    EXPECT_EQ(turned->screenRect.size.width, 50);
    EXPECT_EQ(turned->screenRect.size.height, 100);
    EXPECT_EQ(turned->screenRect.origin.x + 25, 50);
    EXPECT_EQ(turned->screenRect.origin.y + 50, 25);
}

// The controller should be told once per visibility change, not once per render: two visible
// passes give one appear, and two hidden passes give one disappear.
TEST_F(ViewRenderCaseTest, HiddenViewsAreSkippedAndControllersToldOncePerChange)
{
    Owned<dCountingController> controller(dCountingController::_alloc_impl());
    controller->initWithNibName(nullptr, nullptr);
    Owned<dContentView> view(dContentView::_alloc_impl());
    view->initWithFrame({{0, 0}, {10, 10}});
    // Added with `addSubviewNoRetain`, so the parent holds the only reference and the test never
    // releases `child`.
    dContentView* child = dContentView::_alloc_impl();
    child->initWithFrame({{1, 1}, {2, 2}});
    view->addSubviewNoRetain(child);
    controller->_set_view(view.get());
    view->Render();
    view->Render();
    EXPECT_EQ(controller->appeared, 1);
    view->_set_hidden(1);
    view->Render();
    view->Render();
    EXPECT_EQ(controller->disappeared, 1);
    // Only the two visible passes drew content; the hidden passes skipped this view and all of its
    // subviews.
    EXPECT_EQ(view->renders, 2);
    EXPECT_EQ(child->renders, 2); // not drawn while its parent is hidden
    // Detaches the view from the controller before the `Owned` handles go out of scope.
    controller->_set_view(nullptr);
}

// A background is drawn only when its alpha exceeds 0.1, and content only when the accumulated
// alpha exceeds 0.01; the three quadrants at (0,0), (32,0) and (0,32) each test one side of a
// cut-off.
TEST_F(ViewRenderCaseTest, BackgroundsAboveATenthAndContentAboveAHundredthAreDrawn)
{
    Owned<MPP_UIView> root(NewView(0, 0, 64, 64));
    MPP_UIView* faint = NewView(0, 0, 32, 32);
    MPP_UIView* shown = NewView(32, 0, 32, 32);
    faint->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 0.1f));
    shown->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 0.11f));
    root->addSubviewNoRetain(faint);
    root->addSubviewNoRetain(shown);
    dContentView* dim = dContentView::_alloc_impl();
    dim->initWithFrame({{0, 32}, {32, 32}});
    // An alpha of exactly 0.01 sits on the content cut-off, so `_Render` must not run, yet the
    // white background still shows in the red channel at (10, 50).
    dim->_set_alpha(0.01f);
    dim->setBackgroundColor(UIColor::whiteColor);
    dContentView* inner = dContentView::_alloc_impl();
    inner->initWithFrame({{0, 0}, {8, 8}});
    dim->addSubviewNoRetain(inner);
    root->addSubviewNoRetain(dim);
    root->Render();
    EXPECT_EQ(dim->renders, 0);
    EXPECT_EQ(inner->renders, 0); // its accumulated alpha is 0.01 as well
    const Frame frame = ReadFrame();
    ASSERT_FALSE(frame.IsEmpty());
    // The pixel (10, 10) lies in `faint`, (40, 10) in `shown` and (10, 50) in `dim`, with row 0 at
    // the top.
    EXPECT_EQ(frame.Pixel(10, 10)[0], 0); // alpha 0.1: not drawn
    EXPECT_GT(frame.Pixel(40, 10)[0], 20); // 0.11: drawn
    EXPECT_GT(frame.Pixel(10, 50)[0], 0); // the dim view's background is drawn faintly
}

// Columns of a 21 x 3 image: 0..9 red, 10 green, 11..20 blue.
std::vector<unsigned char> CappedImagePixels()
{
    // Each of the 3 rows holds 21 RGBA pixels, so the buffer is 21 * 3 * 4 = 252 bytes with no row
    // padding.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 21; ++x) {
            pixels.insert(pixels.end(),
                {static_cast<unsigned char>(x < 10 ? 255 : 0),
                    static_cast<unsigned char>(x == 10 ? 255 : 0),
                    static_cast<unsigned char>(x > 10 ? 255 : 0), 255});
        }
    }
    return pixels;
}

// With a left cap of 10, the right cap is 21 - 10 - 1 = 10 columns and only column 10 stretches.
// Drawn 60 wide, the caps cover x 0..9 and 50..59, and the green column fills x 10..49.
TEST_F(ViewRenderCaseTest, ALeftCapStretchesOneColumn)
{
    std::vector<unsigned char> pixels = CappedImagePixels();
    Owned<UIImage> image(UIImage::_alloc_impl()->initWithData(pixels.data(), 21, 3, 4));
    // Nearest filtering keeps the colours pure at the column edges, so the exact 255 checks hold.
    image->glImage()->setFilterMode(CGLImage::kFilterNearest);
    image->stretchableImageWithLeftCapWidth(10, 0);
    image->drawInRect({{0, 0}, {60, 3}});
    const Frame frame = ReadFrame();
    ASSERT_FALSE(frame.IsEmpty());
    const int y = 1;
    EXPECT_EQ(frame.Pixel(5, y)[0], 255); // left cap
    EXPECT_EQ(frame.Pixel(30, y)[1], 255); // the stretched middle column
    EXPECT_EQ(frame.Pixel(55, y)[2], 255); // right cap, R = 21 - 10 - 1
}

class ViewTreeGoldenTest : public ViewRenderTest {
protected:
    // A 96 x 64 surface, matching the root view drawn in the golden test.
    ViewTreeGoldenTest()
        : ViewRenderTest(96, 64)
    {
    }
};

// A 16 x 16 checker of two colours with a red top-left block, rows bottom
// first as image loaders deliver them.
std::vector<unsigned char> Checker()
{
    // Rows go from y = 15 down to 0, so the marker rows (y < 4) come last in the buffer. Each 4 x
    // 4 block is light when its block indices add up to an even number; for example x = 5, y = 2
    // gives 1 + 0 = 1, which is dark.
    std::vector<unsigned char> pixels;
    for (int y = 15; y >= 0; --y) {
        for (int x = 0; x < 16; ++x) {
            const bool marker = x < 4 && y < 4;
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            pixels.insert(pixels.end(),
                {static_cast<unsigned char>(marker ? 220
                         : light                   ? 240
                                                   : 40),
                    static_cast<unsigned char>(marker ? 30
                            : light                   ? 200
                                                      : 90),
                    static_cast<unsigned char>(marker ? 30 : 60), 255});
        }
    }
    return pixels;
}

// The picture covers an opaque panel, a half-transparent inset blended over it, a box turned by 30
// degrees and a nearest-filtered image view. It is matched against the reference with a
// per-channel tolerance of 2.
TEST_F(ViewTreeGoldenTest, ASmallTreeDrawsAsExpected)
{
    Owned<MPP_UIView> root(NewView(0, 0, 96, 64));
    root->setBackgroundColor(UIColor::colorWithRed(0.1f, 0.2f, 0.4f, 1));
    MPP_UIView* panel = NewView(8, 8, 40, 48);
    panel->setBackgroundColor(UIColor::colorWithRed(0.9f, 0.8f, 0.3f, 1));
    root->addSubviewNoRetain(panel);
    MPP_UIView* inset = NewView(4, 28, 32, 16);
    inset->setBackgroundColor(UIColor::colorWithRed(0.2f, 0.6f, 0.3f, 0.5f));
    panel->addSubviewNoRetain(inset);
    MPP_UIView* tilted = NewView(56, 16, 28, 28);
    tilted->setBackgroundColor(UIColor::colorWithRed(0.8f, 0.2f, 0.2f, 1));
    tilted->_set_transform(CGAffineTransformMakeRotation(static_cast<float>(M_PI / 6)));
    root->addSubviewNoRetain(tilted);
    std::vector<unsigned char> checker = Checker();
    Owned<UIImage> image(UIImage::_alloc_impl()->initWithData(checker.data(), 16, 16, 4));
    image->glImage()->setFilterMode(CGLImage::kFilterNearest);
    UIImageView* imageView = UIImageView::_alloc_impl()->initWithImage(image.get());
    imageView->_set_frame({{12, 4}, {16, 16}});
    panel->addSubviewNoRetain(imageView);
    root->Render();
    EXPECT_TRUE(TestSupport::MatchesGolden(ReadFrame(), "objects/view_tree.png", 2));
}

} // namespace
