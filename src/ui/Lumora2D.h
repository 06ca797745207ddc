#pragma once
// The 2-D front end: the screens' renderer, resources, fonts and screen
// stack, as the application module drives it. Until the UI toolkit is built
// it only records the calls made on it (Platform::Os::CallRecord): it draws
// nothing, and a pointer is taken by a screen only when a test says so.
// Sprite images are made for real, from the sheets under "interface/sprites".

namespace Ulvo {
class IUlvoImageClass;
}

namespace Qorv::VantryDavivov {

class Lumora2D {
public:
    // The front end, created on first use.
    static Lumora2D* GetInstance();
    static void Destroy();

    void InitGraphics2D();
    void ShutdownGraphics2D();
    // True when a screen took the pointer.
    bool OnPointerDown(unsigned id, float x, float y);
    bool OnPointerMove(unsigned id, float x, float y);
    bool OnPointerUp(unsigned id, float x, float y);
    bool OnPointerCancel(unsigned id, float x, float y);
    void OnDisplayResize(unsigned width, unsigned height);
    // Draws the screens (the loading frame).
    void Render();
    // Updates and draws the screen stack.
    void OnUpdate(float dt);
    // Frame `frame` of sprite sheet `sheet` (an index of the sheet table,
    // loaded from "interface/sprites" when it is not loaded yet), holding one
    // reference for the caller; null for an index outside the table. The two
    // floats are not used.
    Ulvo::IUlvoImageClass* LoadUlvoImage(unsigned short sheet, unsigned short frame, float, float);

    // Whether the screens take the pointers offered to them.
    bool m_bScreensTakePointers = false;

private:
    Lumora2D() = default;
};

} // namespace Qorv::VantryDavivov
