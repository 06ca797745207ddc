#pragma once
// The game's application module. It holds the module's two property sets:
// the application properties from the module's own INI file in the bundle
// ("GameApplication.ini", optional; its sections are chosen by the device's
// platform and name) and the save-data properties of the section
// "SaveGameData" of "SaveGameData.ini" in the application-data directory,
// read at start-up and written back at shutdown. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/main/Properties.h"

namespace Qorv::Brisel {
class IDevice;
}

namespace Qorv::VantryDavivov {

// The save-data file in the application-data directory.
inline constexpr const char* kSaveGameFilename = "SaveGameData.ini";

class GameApplication {
public:
    static constexpr const char* kModuleName = "GameApplication";
    static constexpr const char* kSaveGameSection = "SaveGameData";

    // The one instance: the latest constructed, cleared by its destructor.
    static GameApplication* mApplication;

    explicit GameApplication(Allocator::ICoreAllocator* allocator);
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The device module whose platform name and device name select the
    // sections of the INI file; without one only "default" sections apply.
    void SetDeviceModule(Brisel::IDevice* device) { mDevice = device; }

    // Reads "GameApplication.ini" of the bundle into the application
    // properties; a missing file leaves them as they are.
    void LoadProperties();
    // Reads the "SaveGameData" section of "SaveGameData.ini"; a missing file
    // leaves the save-data properties empty.
    void LoadSaveGame();
    // Adds the four fixed entries and replaces "SaveGameData.ini" with the
    // save-data properties (through a temporary file and a rename, so a
    // failed write leaves the old file). False when it could not be written.
    bool WriteSaveGame();

    // Per entry of the INI section: adds name and value (as UTF-8) to the
    // Properties given as `properties`; true to go on.
    static bool EnumSectionPropertiesCallback(
        const char16_t* name, const char16_t* value, void* properties);

    Brisel::Properties& GetApplicationProperties() { return mApplicationProperties; }
    Brisel::Properties& GetSaveGameProperties() { return mSaveGameProperties; }

    // ---- What the game flow uses (GameApplication_flow.cpp); until the
    // module's display and views are built these record their calls ----
    // Turns the display to an engine screen orientation (`fromDevice`: the
    // device's own orientation instead).
    void forceOrientation(int engineOrientation, bool fromDevice);
    // Places the module's view and its root layer view: frame, then a
    // rotation in radians.
    void placeViews(float x, float y, float width, float height, float radians);
    // Ends the application with `code`.
    void Exit(int code);

    // Set once the main menu has been reached; the controller reads it.
    bool m_bMenuStarted = false;
    // The display was not wider than tall at set-up.
    bool m_bPortraitNatural = false;

private:
    Allocator::ICoreAllocator* mAllocator;
    Brisel::IDevice* mDevice = nullptr;
    Brisel::Properties mApplicationProperties;
    Brisel::Properties mSaveGameProperties;
};

} // namespace Qorv::VantryDavivov
