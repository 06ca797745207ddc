/*
 * Builds each tutorial step's bubble list by joining a fixed table of text ids and styles with
 * screen points read from a JSON positions file. The constructor picks the file by the ad setting
 * and hands the base class two candidate paths; ParseJson is the override that receives the file
 * text. It finds the section named after the size class last given to SetScreenSizeClass and
 * passes each entry's key and points to InitTutorial, which appends to m_Steps. Bubbles accumulate
 * and are never cleared, so a step parsed twice holds its bubbles twice. GetTutorialData reads
 * them out by step index.
 */
#include "flow/TutorialManager.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/StorageDirectory.h"
#include "files/json/JsonReader.h"
#include "platform/os/StoragePaths.h"
#include "services/AdManager.h"

#include <cstring>

namespace Qorv::VantryDavivov {

namespace {

// Shared by every instance and read only when ParseJson runs; the default 4 maps to the "Large"
// section through SizeClassName.
int g_SizeClass = 4;

const char* const kPositionsFile = "UIData/tutorial_positions.json";
// Laid out for screens without an advertising banner.
const char* const kPositionsFileNoAds = "UIData/tutorial_positions_noads.json";

// `point` is an index into the x and y arrays of the step's entry in the positions file, not a
// coordinate.
struct BubbleRow {
    uint32_t textId;
    int point;
    uint8_t style;
};

// Only the first `count` of the five bubble slots are used; the rest are zero-filled and ignored.
struct Step {
    const char* key;
    BubbleRow bubbles[5];
    int count;
};

// Bubbles of each step in step order: text id, point index, style.
const Step kStepTable[TutorialManager::kSteps] = {
    {"kTutorialID_NewGame", {{0x572F0D37, 0, 1}, {0x5042C92E, 1, 1}, {0x2745F9B8, 2, 1}}, 3},
    {"kTutorialID_NewGameAfterDrag", {{0xBE4CA802, 0, 1}}, 1},
    {"kTutorialID_NewGameConfirmButton", {{0xC94B9894, 0, 0}}, 1},
    {"kTutorialID_YesTutorials", {{0x20283DA1, 0, 0}}, 1},
    {"kTutorialID_NoTutorials", {{0xCE265C8D, 0, 0}}, 1},
    {"kTutorialID_Doubles", {{0x3CA26FE6, 0, 0}, {0x4BA55F70, 1, 0}}, 2},
    {"kTutorialID_BuyProp", {{0xB66AFB53, 0, 0}, {0xC16DCBC5, 1, 0}}, 2},
    {"kTutorialID_PassGo", {{0x38AEC069, 0, 0}}, 1},
    {"kTutorialID_VantThruTrade", {{0x8A214426, 0, 0}, {0xFD2674B0, 1, 0}, {0x642F250A, 2, 0}}, 3},
    {"kTutorialID_TradeStart",
        {{0xC8753E18, 0, 0}, {0xBF720E8E, 1, 0}, {0x267B5F34, 2, 0}, {0x517C6FA2, 3, 0}}, 4},
    {"kTutorialID_TradeRevert", {{0xB81FCA97, 0, 1}}, 1},
    {"kTutorialID_TradePinpad", {{0x20368E62, 0, 0}}, 1},
    {"kTutorialID_TradeOffer", {{0x69744127, 0, 0}, {0x1E7371B1, 1, 0}, {0x877A200B, 2, 0}}, 3},
    {"kTutorialID_Manage", {{0x674096FA, 0, 0}, {0x1047A66C, 1, 0}}, 2},
    {"kTutorialID_Insight", {{0x894EF7D6, 0, 0}}, 1},
    {"kTutorialID_Mortgage", {{0xBAADA226, 0, 0}, {0xCDAA92B0, 1, 0}}, 2},
    {"kTutorialID_GotVantry", {{0xD39996F3, 0, 0}, {0x830C36B1, 1, 0}}, 2},
    {"kTutorialID_Build", {{0xA49EA665, 0, 1}, {0xA3F3627C, 1, 1}, {0x85C7F45A, 2, 1}}, 3},
    {"kTutorialID_Auction", {{0xE5B1FB45, 0, 1}, {0x92B6CBD3, 1, 1}}, 2},
    {"kTutorialID_AuctionTrick", {{0x0BBF9A69, 0, 1}}, 1},
    {"kTutorialID_AuctionPinpad", {{0xE2DC3F5C, 0, 0}, {0x0599BC9E, 1, 0}}, 2},
    {"kTutorialID_Debt", {{0x3F0F4A6E, 0, 0}, {0x48087AF8, 1, 0}, {0xD1012B42, 2, 0}}, 3},
    {"kTutorialID_JailEarly", {{0xE3C19A8B, 0, 1}, {0x0DCFFBA7, 1, 1}, {0x7AC8CB31, 2, 1}}, 3},
    {"kTutorialID_JailLate", {{0x23A96D9B, 0, 1}, {0xCDA70CB7, 1, 1}}, 2},
    {"kTutorialID_SkipAnimations", {{0x3D3B70E6, 0, 0}}, 1},
    {"kTutorialID_PassBuy", {{0x142FBC72, 0, 0}}, 1},
    {"kTutorialID_PassBuy_AI", {{0x7A2F91DB, 0, 0}}, 1},
    {"kTutorialID_FTUE2GameSettings1", {{0xA91E9AA9, 0, 1}, {0xDE19AA3F, 1, 1}}, 2},
    {"kTutorialID_FTUE2GameSettings2", {{0x640C0F28, 0, 1}}, 1},
    {"kTutorialID_GameSettings2_Rush", {{0x3DE7C960, 0, 1}, {0xA4EE98DA, 1, 1}}, 2},
    {"kTutorialID_NewGameQuickGameInfo", {{0x59F48505, 0, 0}, {0x2EF3B593, 1, 0}}, 2},
    {"kTutorialID_Rush_Roll",
        {{0x0D862441, 0, 0}, {0x948F75FB, 1, 0}, {0xE388456D, 2, 0}, {0x7DECD0CE, 3, 0},
            {0x0AEBE058, 4, 0}},
        5},
    {"kTutorialID_Rush_PassGo_RedDie", {{0xBBE4EA64, 0, 0}, {0x22EDBBDE, 1, 0}, {0x55EA8B48, 2, 0}},
        3},
    {"kTutorialID_Rush_PassGo_RedDie_AI",
        {{0xCF694008, 0, 0}, {0x566011B2, 1, 0}, {0x22EDBBDE, 2, 0}, {0x55EA8B48, 3, 0}}, 4},
    {"kTutorialID_Rush_Die_MrVantry", {{0x58FC80D5, 0, 0}}, 1},
    {"kTutorialID_Rush_Die_MrVantry_B", {{0xC1F5D16F, 0, 0}, {0xB6F2E1F9, 1, 0}}, 2},
    {"kTutorialID_Rush_Die_123", {{0xA26BB34F, 0, 0}}, 1},
    {"kTutorialID_Rush_Die_3_Of_A_Kind", {{0xD001C8DE, 0, 0}}, 1},
    {"kTutorialID_Rush_Die_Bus", {{0x025BBE85, 0, 0}}, 1},
    {"kTutorialID_Rush_Utilities", {{0x1E4C12ED, 0, 0}}, 1},
    {"kTutorialID_Rush_Jail", {{0x55CAE8CF, 0, 1}, {0x47429526, 1, 1}, {0xCCC3B975, 2, 1}}, 3},
    {"kTutorialID_Rush_Improvements", {{0xED3A628F, 0, 0}}, 1},
    {"kTutorialID_Rush_Improvements_Card", {{0x74333335, 0, 0}}, 1},
    {"kTutorialID_Rush_Forced_Trade", {{0xEF1FC0C1, 0, 0}, {0x7616917B, 1, 0}}, 2},
    {"kTutorialID_Rush_Special_Trade_AI", {{0xAD479B1C, 0, 0}, {0x344ECAA6, 1, 0}}, 2},
    {"kTutorialID_Rush_Fair_Trade", {{0x272A00C0, 0, 0}, {0xBE23517A, 1, 0}, {0xC92461EC, 2, 0}},
        3},
    {"kTutorialID_SpeedDie_Roll", {{0x2463CF07, 0, 0}, {0xBD6A9EBD, 1, 0}}, 2},
};

const char* SizeClassName(int sizeClass)
{
    static const char* const kNames[] = {"Small", "Medium", "MediumUltraHD", "Large", "LargeHD"};
    // Maps 1 to 5 onto section names, e.g. 3 gives kNames[2], "MediumUltraHD"; any other value
    // gives null, and ParseJson then reads nothing.
    return sizeClass >= 1 && sizeClass <= 5 ? kNames[sizeClass - 1] : nullptr;
}

using Json::JsonReader;

// Skips the value whose first event is `event` (containers whole).
bool SkipValue(JsonReader& json, int event)
{
    // `depth` counts open containers. A scalar first event leaves it at 0 and returns true without
    // reading on; a container is read until its matching end brings the depth back to 0.
    int depth = 0;
    for (;;) {
        if (event == JsonReader::kEventBeginObject || event == JsonReader::kEventBeginArray)
            ++depth;
        else if (event == JsonReader::kEventEndObject || event == JsonReader::kEventEndArray)
            --depth;
        else if (event == JsonReader::kEventError || event == JsonReader::kEventEndDocument
            || event == JsonReader::kEventNone)
            return false;
        if (depth <= 0)
            return true;
        event = json.Read();
    }
}

// Reads an array of numbers; false on anything else.
bool ReadNumbers(JsonReader& json, std::vector<float>& out)
{
    // Reads the opening event itself, so the caller must already have consumed the member name.
    // Integers are also read through GetDouble, and values are appended to `out` rather than
    // replacing it.
    if (json.Read() != JsonReader::kEventBeginArray)
        return false;
    for (;;) {
        const int event = json.Read();
        if (event == JsonReader::kEventEndArray)
            return true;
        if (event != JsonReader::kEventInteger && event != JsonReader::kEventDouble)
            return false;
        out.push_back(float(json.GetDouble()));
    }
}

} // namespace

TutorialManager::TutorialManager()
    : OverrrideSystemManager(Allocator::ICoreAllocator::GetDefaultAllocator())
{
    // Both candidate paths use the same file name, so the ad setting at construction decides the
    // layout for the singleton's whole life.
    const char* name = AdManager::Get()->m_bEnabled ? kPositionsFile : kPositionsFileNoAds;
    IO::Path::PathString8 bundle;
    IO::StorageDirectory::GetAppBundledResourceDirectory(bundle);
    // The root download folder first: a layout downloaded later wins.
    const std::string downloads = Platform::Os::StoragePaths::DataDirectory() + "/Downloads/";
    SetJsonFilePath(
        std::vector<std::string> {downloads + name, std::string(bundle.c_str()) + name});
}

TutorialManager* TutorialManager::sTutorialManagerInstance = nullptr;

// Created on first call. After Destroy, the next call builds a fresh instance with empty steps and
// a freshly read ad setting.
TutorialManager* TutorialManager::GetInstance()
{
    if (sTutorialManagerInstance == nullptr)
        sTutorialManagerInstance = new TutorialManager();
    return sTutorialManagerInstance;
}

void TutorialManager::Destroy()
{
    delete sTutorialManagerInstance;
    sTutorialManagerInstance = nullptr;
}

// Only stored: points already built keep their positions until the next ParseJson.
void TutorialManager::SetScreenSizeClass(int sizeClass)
{
    g_SizeClass = sizeClass;
}

const TutorialManager::TutorialData* TutorialManager::GetTutorialData(int id) const
{
    // -1 and every other out-of-range id return null instead of indexing m_Steps.
    return id >= 0 && id < kSteps ? &m_Steps[id] : nullptr;
}

void TutorialManager::InitTutorial(const char* key, const std::vector<Ulvo::UlvoPoint>& points)
{
    // Linear search by key; only the first matching step receives bubbles.
    for (int step = 0; step < kSteps; ++step) {
        if (std::strcmp(kStepTable[step].key, key) != 0)
            continue;
        for (int b = 0; b < kStepTable[step].count; ++b) {
            const BubbleRow& row = kStepTable[step].bubbles[b];
            // A point the file does not give stays at the origin.
            const Ulvo::UlvoPoint at
                = size_t(row.point) < points.size() ? points[size_t(row.point)] : Ulvo::UlvoPoint();
            // Appended, not replaced; the mascot frame is always -1 here.
            m_Steps[step].push_back({row.textId, at.x, at.y, -1, row.style});
        }
        return;
    }
}

// Expects a top-level array of section objects. Each section's first member holds the size class
// name, and its last member is named "EndOfData". Any deviation returns quietly and keeps the
// bubbles already added.
void TutorialManager::ParseJson(const std::string& text)
{
    const char* sizeClass = SizeClassName(g_SizeClass);
    JsonReader json;
    if (sizeClass == nullptr || !json.SetString(text.data(), uint32_t(text.size()), false))
        return;
    if (json.Read() != JsonReader::kEventBeginDocument
        || json.Read() != JsonReader::kEventBeginArray)
        return;
    for (;;) {
        if (json.Read() != JsonReader::kEventBeginObject)
            return;
        // Only the first member's value is checked, which must be a string; its name is not
        // compared.
        if (json.Read() != JsonReader::kEventName || json.Read() != JsonReader::kEventString)
            return;
        // Breaking here leaves the reader inside the matching section, just after its name string.
        if (std::strcmp(json.GetString(), sizeClass) == 0)
            break;
        // Not this size class: skip up to and past "EndOfData" and the section's end.
        for (;;) {
            const int event = json.Read();
            if (event != JsonReader::kEventName)
                return;
            const bool last = std::strcmp(json.GetName(), "EndOfData") == 0;
            // Every member value, scalar or container, is skipped whole; "EndOfData" is skipped
            // too before the loop ends.
            if (!SkipValue(json, json.Read()))
                return;
            if (last)
                break;
        }
        if (json.Read() != JsonReader::kEventEndObject)
            return;
    }
    // The member after the size class string must be an array of step entries; its name is not
    // checked.
    if (json.Read() != JsonReader::kEventName || json.Read() != JsonReader::kEventBeginArray)
        return;
    for (;;) {
        int event = json.Read();
        if (event != JsonReader::kEventBeginObject)
            return;
        // Each entry must be, in order: a string key, an x array, a y array, then the object's
        // end. An extra member makes the check at the end fail and stops parsing.
        if (json.Read() != JsonReader::kEventName || json.Read() != JsonReader::kEventString)
            return;
        // Keys longer than 49 characters are cut. Every table key is shorter than that, so a cut
        // key matches no step.
        char key[50];
        std::strncpy(key, json.GetString(), sizeof key - 1);
        key[sizeof key - 1] = 0;
        std::vector<float> xs, ys;
        if (json.Read() != JsonReader::kEventName || !ReadNumbers(json, xs))
            return;
        if (json.Read() != JsonReader::kEventName || !ReadNumbers(json, ys))
            return;
        // The x array sets the point count; missing y values become 0 and extra ones are dropped,
        // e.g. xs [10, 20] with ys [5] gives (10, 5) and (20, 0).
        std::vector<Ulvo::UlvoPoint> points(xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            points[i] = {xs[i], i < ys.size() ? ys[i] : 0.0f};
        InitTutorial(key, points);
        // The loop ends only through a return: normally the outer array's end fails the object
        // check at the top.
        if (json.Read() != JsonReader::kEventEndObject)
            return;
    }
}

} // namespace Qorv::VantryDavivov
