/*
 * Tests view controllers and the objects around them. It covers nib names derived from class
 * names, and the registry that maps a nib name to a builder function, a controller class and a
 * view class. It also covers lazy view building on first access, how the controller link and
 * references move when a view is replaced or forgotten, and the shared application, screen and
 * colour objects. Two controller subclasses and their builders are registered at static
 * initialisation, before any test runs, and the tests look them up by the names given to
 * CRegistrator.
 */
#include "ViewFixture.h"

#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "objects/views/CRegistrator.h"
#include "objects/views/MPP_UIViewController.h"
#include "objects/views/UIApplication.h"
#include "objects/views/UIColor.h"
#include "objects/views/UIScreen.h"

namespace {

class CombatTextController : public MPP_UIViewController {
    D_DECLARE_CLASS(CombatTextController, MPP_UIViewController)

public:
    MPP_UIView* m_pOutlet = nullptr; // set by the builder, not retained

protected:
    CombatTextController() = default;
};
D_IMPLEMENT_CLASS(CombatTextController, "CombatTextController", MPP_UIViewController)

class Panel : public MPP_UIViewController {
    D_DECLARE_CLASS(Panel, MPP_UIViewController)

protected:
    Panel() = default;
};
D_IMPLEMENT_CLASS(Panel, "Panel", MPP_UIViewController)

int g_iBuilds = 0;

// Counts its calls in g_iBuilds so tests can see when the view is built. It gives the view a 1024
// by 768 frame and adds a label with tag 5, whose reference passes to the view's subview list. It
// then stores the label, unretained, in the controller's outlet.
void* BuildCombatText(MPP_UIViewController* controller, MPP_UIView* view)
{
    ++g_iBuilds;
    view->_set_frame({{0, 0}, {1024, 768}});
    MPP_UIView* label = NewView(10, 10, 100, 20);
    label->setTag(5);
    view->addSubviewNoRetain(label);
    static_cast<CombatTextController*>(controller)->m_pOutlet = label;
    return view;
}

// Only sets the 300 by 200 frame.
void* BuildPanel(MPP_UIViewController*, MPP_UIView* view)
{
    view->_set_frame({{0, 0}, {300, 200}});
    return view;
}

// Registered under the nib name with its controller and view class names. The key does not carry
// the 480 by 320 given here; see KeysCarryTheFixedSize.
CRegistrator g_CombatTextBuilder(
    "xibCombatText", BuildCombatText, "CombatTextController", "dRecordingView", 480, 320);
// Names a view class that does not exist, so building falls back to a plain MPP_UIView.
CRegistrator g_PanelBuilder("xibPanel", BuildPanel, "Panel", "NoSuchViewClass", 0, 0);

dCocoa::dString* Text(const char* text)
{
    return dCocoa::dString::stringWithUTF8String(text);
}

TEST_F(ViewTest, NibNamesComeFromTheClassNameUpToController)
{
    Owned<CombatTextController> combat(CombatTextController::_alloc_impl());
    combat->initWithNibName(nullptr, nullptr);
    // The nib name is the class name with the trailing Controller cut off. Panel has no such
    // suffix and keeps its whole name.
    EXPECT_EQ(dCocoa::_TOSTL(combat->_get_nibName()), "CombatText");
    Owned<Panel> panel(Panel::_alloc_impl());
    panel->initWithNibName(nullptr, nullptr);
    EXPECT_EQ(dCocoa::_TOSTL(panel->_get_nibName()), "Panel");
    // With no bundle given, the main bundle is used, and nothing is loaded until the view is asked
    // for.
    EXPECT_EQ(panel->_get_nibBundle(), dCocoa::dBundle::mainBundle());
    EXPECT_FALSE(panel->isViewLoaded());
}

TEST(ViewBuilderRegistryTest, KeysCarryTheFixedSize)
{
    // The key appends the test display size, 1024x768, not the 480 by 320 passed at registration.
    EXPECT_EQ(CRegistrator::KeyFor("xibCombatText"), "xibCombatText(1024x768)");
    const CRegistrator::SReg* reg = CRegistrator::GetReg("xibCombatText");
    ASSERT_NE(reg, nullptr);
    EXPECT_STREQ(reg->viewClassName, "dRecordingView");
    EXPECT_NE(getCreatorMap().find("xibCombatText(1024x768)"), getCreatorMap().end());
    EXPECT_EQ(CRegistrator::GetReg("xibMissing"), nullptr);
    // Registering again under the same name leaves the first entry in place.
    CRegistrator again("xibCombatText", nullptr, "Other", "Other", 1, 1);
    EXPECT_EQ(CRegistrator::GetReg("xibCombatText")->builder, BuildCombatText); // first one kept
}

TEST_F(ViewTest, TheViewIsBuiltOnFirstUseFromItsBuilder)
{
    // The counter is reset because it is shared by every test in the process.
    g_iBuilds = 0;
    Owned<CombatTextController> controller(CombatTextController::_alloc_impl());
    controller->initWithNibName(Text("xibCombatText"), nullptr);
    EXPECT_EQ(g_iBuilds, 0);
    // The first access runs the builder, creates the registered dRecordingView, links it to the
    // controller and lays it out. Later accesses return the same view without building again.
    MPP_UIView* view = controller->_get_view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(g_iBuilds, 1);
    EXPECT_EQ(view->runtimeClass(), dRecordingView::staticClass());
    EXPECT_EQ(view->viewController, controller.get());
    EXPECT_EQ(view->viewWithTag(5), controller->m_pOutlet);
    EXPECT_FALSE(view->needsLayout); // viewDidLoad laid it out
    EXPECT_EQ(controller->_get_view(), view);
    EXPECT_EQ(g_iBuilds, 1);

    Owned<Panel> panel(Panel::_alloc_impl());
    panel->initWithNibName(Text("xibPanel"), nullptr);
    EXPECT_EQ(panel->_get_view()->runtimeClass(), MPP_UIView::staticClass());

    Owned<Panel> unregistered(Panel::_alloc_impl());
    // A nib name with no registration gives no view rather than an error.
    unregistered->initWithNibName(Text("xibNothing"), nullptr);
    EXPECT_EQ(unregistered->_get_view(), nullptr);
}

TEST_F(ViewTest, ReplacingTheViewMovesTheControllerLink)
{
    Owned<Panel> panel(Panel::_alloc_impl());
    panel->initWithNibName(nullptr, nullptr);
    Owned<MPP_UIView> first(NewView(0, 0, 1, 1));
    Owned<MPP_UIView> second(NewView(0, 0, 1, 1));
    // Setting a view sets its viewController back-link.
    panel->_set_view(first.get());
    EXPECT_EQ(first->viewController, panel.get());
    panel->_set_view(second.get());
    EXPECT_EQ(first->viewController, nullptr);
    EXPECT_EQ(second->viewController, panel.get());
    // The panel's reference to first is gone; only the Owned holder's remains.
    EXPECT_EQ(first->_get_retainCount(), 1);
    panel->_set_view(nullptr);
}

TEST_F(ViewTest, TheEleventhForgottenViewDropsTheFourOldest)
{
    std::vector<MPP_UIView*> kept;
    // Each controller is released while the test still holds its view, so the view moves to the
    // forgotten list and loses its controller link.
    for (int i = 0; i < 11; ++i) {
        Panel* panel = Panel::_alloc_impl();
        panel->initWithNibName(nullptr, nullptr);
        MPP_UIView* view = NewView(0, 0, 1, 1);
        panel->_set_view(view);
        kept.push_back(view); // somebody else still holds it
        panel->release();
        EXPECT_EQ(view->viewController, nullptr);
    }
    // Eleven forgotten views exceed the limit, so the four oldest are dropped. That leaves seven,
    // starting with the fifth.
    ASSERT_EQ(MPP_UIViewController::__viewsForgotten.size(), 7u);
    EXPECT_EQ(MPP_UIViewController::__viewsForgotten.front(), kept[4]);
    // The four oldest were released down to nothing; the others are held by
    // their owners and the list.
    for (int i = 4; i < 11; ++i) {
        EXPECT_EQ(kept[i]->_get_retainCount(), 2);
    }
    // These loops hand back the list's references and empty it, because the static list outlives
    // this test.
    for (MPP_UIView* view : MPP_UIViewController::__viewsForgotten) {
        view->release();
    }
    MPP_UIViewController::__viewsForgotten.clear();
    for (int i = 4; i < 11; ++i) {
        kept[i]->release();
    }
}

TEST_F(ViewTest, ApplicationAndScreenObjects)
{
    UIApplication* application = UIApplication::sharedApplication();
    EXPECT_EQ(UIApplication::sharedApplication(), application);
    // An end with nothing begun leaves the application not ignoring events. So one begin
    // afterwards turns ignoring on, and two ends after it turn it off.
    application->endIgnoringInteractionEvents();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
    application->beginIgnoringInteractionEvents();
    EXPECT_TRUE(application->isIgnoringInteractionEvents());
    application->endIgnoringInteractionEvents();
    application->endIgnoringInteractionEvents();
    EXPECT_FALSE(application->isIgnoringInteractionEvents());
    // Opening a null URL reports failure with 0.
    EXPECT_EQ(application->openURL(nullptr), 0);
    shutdown_UIApplication();

    UIScreen* screen = UIScreen::mainScreen();
    EXPECT_EQ(UIScreen::mainScreen(), screen);
    // The application frame is as wide as the screen bounds.
    EXPECT_EQ(screen->applicationFrame.size.width, screen->bounds.size.width);
    shutdown_UIScreen();
}

TEST_F(ViewTest, ColoursAreNamedAndMadeAutoreleased)
{
    UIColor* clear = UIColor::colorWithWhite(0, 0);
    EXPECT_EQ(clear->red(), 0);
    EXPECT_EQ(clear->alpha(), 0);
    EXPECT_EQ(clear->_get_retainCount(), 1); // the pool's
    // redColor is a shared instance. colorWithAlphaComponent keeps its channels and replaces only
    // alpha.
    UIColor* faded = UIColor::redColor->colorWithAlphaComponent(0.25f);
    EXPECT_EQ(faded->red(), 1);
    EXPECT_EQ(faded->alpha(), 0.25f);
    EXPECT_EQ(UIColor::darkGrayColor->red(), 0.333f);
    EXPECT_EQ(UIColor::brownColor->blue(), 0.6f);
    EXPECT_EQ(UIColor::brownColor->green(), 0.0f);
    EXPECT_EQ(UIColor::clearColor->alpha(), 0.0f);
    shutdown_UIColor();
    EXPECT_EQ(UIColor::whiteColor, nullptr);
    EXPECT_EQ(UIColor::clearColor, nullptr);
    UIColor::_staticCtor(); // back for the tests that follow in this process
}

} // namespace
