/*
 * Records every call the application module makes on the front end through CallRecord, and answers
 * pointer calls with the flag a test sets; only LoadUlvoImage builds something real, a frame image
 * taken from the sheet table. The instance lives in a function-local unique_ptr, so Destroy frees
 * it and the next GetInstance builds a new one.
 */
#include "ui/Lumora2D.h"

#include "platform/os/CallRecord.h"
#include "ui/ulvo/lumora/DravoFrameClass.h"

#include <memory>

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

namespace {

std::unique_ptr<Lumora2D>& Instance()
{
    static std::unique_ptr<Lumora2D> instance;
    return instance;
}

// The sprite sheets by index, all in "interface/sprites".
constexpr const char* kSpriteSheets[] = {"boardselect", "cards", "choosemenu", "qorvsplash",
    "gamebtn", "gli2x", "iconsbtn", "mainmenulogo", "main_menu_background", "moregamespopup2",
    "mr_vantry", "particles", "popup", "stats", "trade_auctions_coppa", "windowsprauction"};

// Truncates toward zero for the record, so 2.9 is recorded as 2 and -2.9 as -2.
long long Whole(float value)
{
    return static_cast<long long>(value);
}

} // namespace

Lumora2D* Lumora2D::GetInstance()
{
    // Created lazily; after Destroy this builds a fresh front end whose pointer flag is false
    // again.
    if (!Instance())
        Instance().reset(new Lumora2D());
    return Instance().get();
}

void Lumora2D::Destroy()
{
    Instance().reset();
}

void Lumora2D::InitGraphics2D()
{
    CallRecord::Add("Lumora2D::InitGraphics2D");
}

void Lumora2D::ShutdownGraphics2D()
{
    CallRecord::Add("Lumora2D::ShutdownGraphics2D");
}

bool Lumora2D::OnPointerDown(unsigned id, float x, float y)
{
    CallRecord::Add("Lumora2D::OnPointerDown", {id, Whole(x), Whole(y)});
    return m_bScreensTakePointers;
}

bool Lumora2D::OnPointerMove(unsigned id, float x, float y)
{
    CallRecord::Add("Lumora2D::OnPointerMove", {id, Whole(x), Whole(y)});
    return m_bScreensTakePointers;
}

bool Lumora2D::OnPointerUp(unsigned id, float x, float y)
{
    CallRecord::Add("Lumora2D::OnPointerUp", {id, Whole(x), Whole(y)});
    return m_bScreensTakePointers;
}

bool Lumora2D::OnPointerCancel(unsigned id, float x, float y)
{
    CallRecord::Add("Lumora2D::OnPointerCancel", {id, Whole(x), Whole(y)});
    return m_bScreensTakePointers;
}

void Lumora2D::OnDisplayResize(unsigned width, unsigned height)
{
    CallRecord::Add("Lumora2D::OnDisplayResize", {width, height});
}

void Lumora2D::Render()
{
    CallRecord::Add("Lumora2D::Render");
}

void Lumora2D::OnUpdate(float)
{
    CallRecord::Add("Lumora2D::OnUpdate");
}

Ulvo::IUlvoImageClass* Lumora2D::LoadUlvoImage(
    unsigned short sheet, unsigned short frame, float, float)
{
    CallRecord::Add("Lumora2D::LoadUlvoImage", {sheet, frame});
    // The table holds 16 names, so any sheet of 16 or more gives null; the call has already been
    // recorded either way.
    if (sheet >= sizeof kSpriteSheets / sizeof kSpriteSheets[0])
        return nullptr;
    auto* image = new Ulvo::DravoFrameClass(kSpriteSheets[sheet], "interface/sprites", frame, 0);
    // Images start at a count of 0, so this reference brings the count to 1, and the caller must
    // release it.
    image->AddRef();
    return image;
}

} // namespace Qorv::VantryDavivov
