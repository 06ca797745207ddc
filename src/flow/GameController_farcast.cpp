// Promotion items delivered by the cross-promotion component: handed to the
// promotion strip or the main menu when they show, else kept for later.
#include "flow/GameController.h"

#include "platform/os/BrowserLauncher.h"
#include "screens/Screen_DiscoveryStrip.h"
#include "screens/Screen_Mainmenu.h"
#include "services/AdManager.h"
#include "services/TelemetryManager.h"
#include "ui/ScreenManager.h"

#include <algorithm>
#include <cctype>

using namespace Qorv::VantryDavivov;

namespace {

// Turns a null pointer into an empty string, so promotion fields can be compared and stored
// without null checks.
std::string Text(const char* s)
{
    return s != nullptr ? std::string(s) : std::string();
}

// Lowercases each byte; the cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// When the promotion strip is entering or active, the icon is queued on it at once. Otherwise it
// is stored in m_FarcastIcons until fillFarcastIconsWithQueue hands the stored icons over.
void GameController::setNewFarcastIcon(const char* a, const char* b, const char* c, const char* d)
{
    auto* strip = static_cast<Screen_DiscoveryStrip*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_DiscoveryStrip::kId));
    if (strip->isEnteringOrActive())
        strip->QueuePromoIconForLoad(a, b, c, d);
    else
        addFarcastIconData(m_FarcastIcons, a, b, c, d);
}

void GameController::setNewFarcastButton(
    const char* a, const char* b, const char* c, const char* d, const char* e, int type)
{
    const std::string fourth = Lower(Text(d));
    // Below the compliance age, a button whose fourth field contains "slots" in any letter case is
    // dropped.
    if (m_iAge < AgeComplianceManager::GetAgeOfCompliance() && fourth.size() >= 5
        && fourth.find("slots") != std::string::npos)
        return;
    auto* menu = static_cast<Screen_Mainmenu*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_Mainmenu::kId));
    const bool hasFirst = a != nullptr && a[0] != 0;
    // Type 0 buttons reach the main menu only while it shows and are otherwise dropped. Type 1
    // buttons are stored, with e taking the place of d.
    if (menu->isEnteringOrActive() && type == 0 && hasFirst)
        menu->queuePromoButtonForLoad(a, b, c, d, e);
    else if (type == 1 && hasFirst)
        addFarcastIconData(m_FarcastButtons, a, b, c, e);
}

void GameController::addFarcastIconData(
    std::vector<FarcastIconData>& list, const char* a, const char* b, const char* c, const char* d)
{
    // Duplicates are judged on the lowercased third argument, so "Abc" and "ABC" count as one
    // entry, and the entry stored first is kept.
    const std::string identity = Lower(Text(c));
    for (const FarcastIconData& item : list) {
        if (Lower(item.identity) == identity)
            return;
    }
    list.push_back({Text(c), Text(b), Text(a), Text(d)});
}

void GameController::fillFarcastIconsWithQueue()
{
    auto* strip = static_cast<Screen_DiscoveryStrip*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_DiscoveryStrip::kId));
    for (const FarcastIconData& item : m_FarcastIcons)
        strip->QueuePromoIconForLoad(
            item.first.c_str(), item.second.c_str(), item.identity.c_str(), item.fourth.c_str());
}

void GameController::farcastLaunch(const char* launchUri, const char* storeUri, const char* promoId)
{
    TelemetryManager* telemetry = TelemetryManager::GetInstance();
    // A zero return means the launch address opened, so the click is logged as successful together
    // with an install. Otherwise the store address is tried, and an error is logged only if that
    // fails too.
    if (Platform::Os::BrowserLauncher::Open(Text(launchUri)) == 0) {
        telemetry->LogFarcastClick(promoId, 1);
        telemetry->LogFarcastAppInstalled(promoId);
        return;
    }
    telemetry->LogFarcastClick(promoId, 0);
    if (Platform::Os::BrowserLauncher::Open(Text(storeUri)) != 0)
        telemetry->LogFarcastError(promoId);
}
