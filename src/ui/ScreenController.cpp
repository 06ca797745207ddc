/*
 * Screen state changes at once: show makes a screen active, hide returns it to loaded, and Unload
 * unloads only a screen that is not entering or active. Each call is recorded under a name built
 * from the screen id.
 */
#include "ui/ScreenController.h"

#include "core/stdc/StringConversion.h"
#include "platform/os/CallRecord.h"

#include <string>

namespace Qorv::VantryDavivov {

void ScreenController::show()
{
    if (isEnteringOrActive())
        return;
    m_iSubstate = kActive;
    record("show");
}

void ScreenController::hide(signed char)
{
    if (!isEnteringOrActive())
        return;
    m_iSubstate = kLoaded;
    record("hide");
}

void ScreenController::update(float) { }

void ScreenController::Unload()
{
    if (!isEnteringOrActive())
        m_iSubstate = kUnloaded;
    // Recorded even when the screen stays entering or active and keeps its state.
    record("Unload");
}

void ScreenController::SetUIOrientation(int orientation)
{
    record("SetUIOrientation", {orientation});
}

void ScreenController::record(const char* operation, std::initializer_list<long long> args) const
{
    // Id 7 and "show" give "Screen7::show".
    const std::string name = "Screen" + std::to_string(m_sId) + "::" + operation;
    Platform::Os::CallRecord::Add(name.c_str(), args);
}

void ScreenController::recordText(const char* operation, const std::string& text) const
{
    const std::string name = "Screen" + std::to_string(m_sId) + "::" + operation;
    Platform::Os::CallRecord::AddText(name.c_str(), text);
}

void ScreenController::record16(const char* operation, const char16_t* text) const
{
    std::string utf8;
    if (text != nullptr) {
        // Leaves room for the UTF-8 length plus the terminator Strlcpy writes; pop_back then drops
        // that terminator. Null text records an empty string.
        utf8.resize(Qorv::StdC::StrlenUTF8Encoded(text) + 1);
        Qorv::StdC::Strlcpy(utf8.data(), text, utf8.size(), size_t(-1));
        utf8.pop_back();
    }
    recordText(operation, utf8);
}

} // namespace Qorv::VantryDavivov
