#pragma once
// The registry of view builders: functions generated from layout files that
// build a view controller's view. Each generated file registers its builder
// through a static CRegistrator under its layout name; the key is the name
// followed by the fixed size text "(1024x768)".

#include <map>
#include <string>

class MPP_UIView;
class MPP_UIViewController;

class CRegistrator {
public:
    using Builder = void* (*)(MPP_UIViewController* controller, MPP_UIView* view);

    struct SReg {
        Builder builder;
        const char* controllerClassName;
        const char* viewClassName;
    };

    // Registers under nibName + "(1024x768)"; a key already present keeps
    // its first registration. Width and height are not used.
    CRegistrator(const char* nibName, Builder builder, const char* controllerClassName,
        const char* viewClassName, int width, int height);

    // The registration for the layout name, or null.
    static const SReg* GetReg(const char* nibName);
    static std::string KeyFor(const char* nibName);
};

std::map<std::string, CRegistrator::SReg>& getCreatorMap();
