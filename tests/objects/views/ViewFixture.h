#pragma once
// Views for the tests: made with a frame, owned by the fixture's pool or
// by the test, and a view class that records the touches it receives.

#include "objects/Owned.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/views/MPP_UIView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class dRecordingView : public MPP_UIView {
    D_DECLARE_CLASS(dRecordingView, MPP_UIView)

public:
    static std::vector<std::string>& log();

    bool touchesBegan(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesMoved(dCocoa::dSet* touches, UIEvent* event) override;
    bool touchesEnded(dCocoa::dSet* touches, UIEvent* event) override;

    std::string name;
    bool takes = false; // answer of touchesBegan when no subview took it

protected:
    dRecordingView() = default;
};

// The display size the tests report in place of the game application
// module (1024 x 768 unless a test sets it).
extern CGSize g_TestDisplaySize;

// A view with the frame; the caller owns it.
inline MPP_UIView* NewView(float x, float y, float w, float h)
{
    return MPP_UIView::_alloc_impl()->initWithFrame({{x, y}, {w, h}});
}

inline dRecordingView* NewRecordingView(const char* name, float x, float y, float w, float h)
{
    dRecordingView* view = dRecordingView::_alloc_impl();
    view->initWithFrame({{x, y}, {w, h}});
    view->name = name;
    return view;
}

// A set of one touch at (x, y) in screen pixels, autoreleased.
dCocoa::dSet* TouchAt(int x, int y);

// Every test runs inside a pool, as the frames of the application do.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPool = dCocoa::dAutoPool::_alloc_impl()->init();
        dRecordingView::log().clear();
    }
    void TearDown() override { m_pPool->release(); }

    dCocoa::dAutoPool* m_pPool = nullptr;
};
