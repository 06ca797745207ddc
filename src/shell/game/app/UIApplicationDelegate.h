#pragma once
// The object layer's application delegate: a plain class (not a counted
// object) whose application events all do nothing here; the game's frame
// object overrides the few it needs.

#include "objects/runtime/CGGeometry.h"

class UIApplication;
class NSDictionary;
namespace dCocoa {
class dData;
class dURL;
} // namespace dCocoa

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(UIApplication*) { }
    virtual void applicationDidFinishLaunchingWithOptions(UIApplication*, NSDictionary*) { }
    virtual void applicationDidBecomeActive(UIApplication*) { }
    virtual void applicationWillResignActive(UIApplication*) { }
    // An opened URL.
    virtual void application(UIApplication*, dCocoa::dURL*) { }
    virtual void applicationDidReceiveMemoryWarning(UIApplication*) { }
    virtual void applicationWillTerminate(UIApplication*) { }
    virtual void applicationSignificantTimeChange(UIApplication*) { }
    // The status-bar orientation will change (with the duration), did change.
    virtual void application(UIApplication*, int, double) { }
    virtual void application(UIApplication*, int) { }
    // The status-bar frame.
    virtual void application(UIApplication*, CGRect, int) { }
    // The push device token.
    virtual void application(UIApplication*, dCocoa::dData*) { }
    // A remote notification.
    virtual void application(UIApplication*, NSDictionary*) { }
};
