#pragma once
// A view controller of the game for the tests, built from the layout
// "xibTestPanel": it takes touches when told to, records the touches it is
// asked about and the orientations it is laid out for and told of; its view
// records the touches handed to it. One source file of each test program
// defines TEST_PANEL_IMPLEMENTATION before including this header.

#include "flow/BaseViewController.h"
#include "flow/MainViewController.h"
#include "objects/runtime/dString.h"
#include "objects/views/CRegistrator.h"
#include "objects/views/MPP_UIView.h"

#include <string>
#include <vector>

// Views built from "xibTestPanel" so far.
inline int g_iTestPanelBuilds = 0;

class TestPanelView : public MPP_UIView {
    D_DECLARE_CLASS(TestPanelView, MPP_UIView)

public:
    bool touchesBegan(dCocoa::dSet*, UIEvent*) override { return record("began"); }
    bool touchesMoved(dCocoa::dSet*, UIEvent*) override { return record("moved"); }
    bool touchesEnded(dCocoa::dSet*, UIEvent*) override { return record("ended"); }

    std::vector<std::string> touches;

protected:
    TestPanelView() = default;

private:
    bool record(const char* phase)
    {
        touches.push_back(phase);
        return true;
    }
};

class TestPanel : public Qorv::VantryDavivov::BaseViewController {
    D_DECLARE_CLASS(TestPanel, Qorv::VantryDavivov::BaseViewController)

public:
    // Initialised with its view built; the caller owns it.
    static TestPanel* Make(const char* name, MainViewController* parent, int viewIndex = 1)
    {
        TestPanel* panel = _alloc_impl();
        dCocoa::dString* nib = dCocoa::dString::_alloc_impl()->initWithCString("xibTestPanel");
        panel->initWithNibName(nib, nullptr, viewIndex, nullptr, parent, nullptr, nullptr);
        nib->release();
        panel->name = name;
        return panel;
    }

    bool touchesBegan(dCocoa::dSet*, UIEvent*) override { return asked("began"); }
    bool touchesMoved(dCocoa::dSet*, UIEvent*) override { return asked("moved"); }
    bool touchesEnded(dCocoa::dSet*, UIEvent*) override { return asked("ended"); }
    void changeOrientation(UIInterfaceOrientation orientation) override
    {
        laidOut.push_back(orientation);
    }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override
    {
        rotated.push_back(orientation);
    }
    void setAnimating(bool animating) { m_bAnimating = animating; }
    TestPanelView* panelView() { return static_cast<TestPanelView*>(_get_view()); }

    std::string name;
    bool takes = false;
    // "name phase" of every touch the panel was asked about, for all panels.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    std::vector<int> laidOut;
    std::vector<int> rotated;

protected:
    TestPanel() = default;

private:
    bool asked(const char* phase)
    {
        log().push_back(name + " " + phase);
        return takes;
    }
};

#ifdef TEST_PANEL_IMPLEMENTATION
D_IMPLEMENT_CLASS(TestPanelView, "TestPanelView", MPP_UIView)
D_IMPLEMENT_CLASS(TestPanel, "TestPanel", Qorv::VantryDavivov::BaseViewController)

namespace {

void* BuildTestPanel(MPP_UIViewController*, MPP_UIView* view)
{
    ++g_iTestPanelBuilds;
    view->_set_frame({{0.0f, 0.0f}, {200.0f, 100.0f}});
    return view;
}

const CRegistrator kTestPanelLayout(
    "xibTestPanel", BuildTestPanel, "TestPanel", "TestPanelView", 1024, 768);

} // namespace
#endif
