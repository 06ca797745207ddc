#pragma once
// A 2-D screen of the screen stack, as the game flow uses it. Until the UI
// toolkit is built a screen only keeps its stack state and records the calls
// made on it (Platform::Os::CallRecord); showing and hiding take effect at once.

#include <initializer_list>
#include <string>

namespace Qorv::VantryDavivov {

class ScreenController {
public:
    // Stack states of a screen.
    enum Substate {
        kUnloaded = 0,
        kLoaded = 1,
        kEntering = 2,
        kActive = 3,
        kExiting = 4,
        kExitedKept = 5,
    };

    explicit ScreenController(short id)
        : m_sId(id)
    {
    }
    virtual ~ScreenController() = default;
    ScreenController(const ScreenController&) = delete;
    ScreenController& operator=(const ScreenController&) = delete;

    short id() const { return m_sId; }
    int getSubstate() const { return m_iSubstate; }
    bool isEnteringOrActive() const { return m_iSubstate == kEntering || m_iSubstate == kActive; }

    // Pushes the screen unless it is already pushed or being pushed.
    virtual void show();
    // Pops the screen (`keep`: it stays loaded without its exit).
    virtual void hide(signed char keep);
    virtual void update(float dt);
    void Unload();
    void SetUIOrientation(int orientation);
    // Clears the latch that lets the back key act once per activation.
    void rearmBackKey()
    {
        m_bBackKeyLatched = false;
        record("rearmBackKey");
    }

protected:
    // Records "Screen<id>::operation(args)" (Platform::Os::CallRecord).
    void record(const char* operation, std::initializer_list<long long> args = {}) const;
    void recordText(const char* operation, const std::string& text) const;
    void record16(const char* operation, const char16_t* text) const;

private:
    short m_sId;
    int m_iSubstate = kUnloaded;
    bool m_bBackKeyLatched = false;
};

} // namespace Qorv::VantryDavivov
