#include "rules/AIPlayer.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/TracePoint.h"
#include "engine/txutility/TXUtil.h"
#include "files/io/StorageDirectory.h"
#include "files/json/JsonReader.h"
#include "rules/SeatCodes.h"

namespace Qorv::VantryDavivov {

// Strength files are read by position: one object of five flat arrays
// (220, 32, 32, 36 and 80 integers), row by row with the four profile columns
// of a row together. A file that ends early or holds something other than a
// number where a value belongs is ignored (the compiled defaults stay); so is
// one whose index rows (group priorities, step count, trade codes and counts)
// lie outside what the decisions can index.
namespace {

using Qorv::Json::JsonReader;

const char* strengthFileName(int level)
{
    if (level == kAILevelEasy)
        return "AIData/aiplayer_easy.json";
    if (level == kAILevelHard)
        return "AIData/aiplayer_hard.json";
    return "AIData/aiplayer_normal.json";
}

// Advances `n` structural events; false when the document ends or fails first.
bool skip(JsonReader& reader, int n)
{
    for (int i = 0; i < n; ++i) {
        const int e = reader.Read();
        if (e == JsonReader::kEventError || e == JsonReader::kEventEndDocument
            || e == JsonReader::kEventNone)
            return false;
    }
    return true;
}

bool readValue(JsonReader& reader, int& value)
{
    const int e = reader.Read();
    if (e != JsonReader::kEventInteger && e != JsonReader::kEventDouble)
        return false;
    value = static_cast<int>(reader.GetInteger());
    return true;
}

using Setter = void (AIPlayerData::*)(short, int, int);

bool readTable(JsonReader& reader, AIPlayerData& out, Setter set, int first, int rows)
{
    for (int row = first; row < first + rows; ++row) {
        for (int col = 0; col < AIPlayerData::kProfiles; ++col) {
            int v = 0;
            if (!readValue(reader, v))
                return false;
            (out.*set)(static_cast<short>(row), col, v);
        }
    }
    return true;
}

void setAIDataRow(AIPlayerData& d, short row, int col, int v)
{
    d.SetAIData(row, col, v);
}

bool readAllTables(JsonReader& reader, AIPlayerData& out)
{
    if (!skip(reader, 4))
        return false;
    for (int row = 0; row < AIPlayerData::kRows; ++row) {
        for (int col = 0; col < AIPlayerData::kProfiles; ++col) {
            int v = 0;
            if (!readValue(reader, v))
                return false;
            setAIDataRow(out, static_cast<short>(row), col, v);
        }
    }
    return skip(reader, 3)
        && readTable(reader, out, &AIPlayerData::SetAIGroupValueModifier, 1, AIPlayerData::kGroups)
        && skip(reader, 3)
        && readTable(reader, out, &AIPlayerData::SetAIGroupFromPriority, 1, AIPlayerData::kGroups)
        && skip(reader, 3)
        && readTable(reader, out, &AIPlayerData::SetMortgageOrder, 0, AIPlayerData::kMortgageRows)
        && skip(reader, 3)
        && readTable(reader, out, &AIPlayerData::SetTradeOrder, 0, AIPlayerData::kTradeRows)
        && skip(reader, 2);
}

// Rows the decisions use as indices or loop bounds, for every profile column.
bool indexRowsValid(AIPlayerData d)
{
    const int kMaxGroup = 10;
    for (short p = 0; p < AIPlayerData::kProfiles; ++p) {
        d.SetProfileToUse(p);
        for (short prio = 1; prio <= AIPlayerData::kGroups; ++prio) {
            const int g = d.GetAIGroupFromPriority(prio);
            if (g < 0 || g > kMaxGroup)
                return false;
        }
        const int steps = d.GetMortgageOrder(0);
        if (steps < 0 || steps >= AIPlayerData::kMortgageRows)
            return false;
        for (short row = 0; row < 18; ++row) {
            const int code = d.GetTradeOrder(row);
            if (code < 0 || code / 100 > 3 || code % 100 > kMaxGroup)
                return false;
        }
        for (short row = 18; row < AIPlayerData::kTradeRows; ++row) {
            if (d.GetTradeOrder(row) < 0 || d.GetTradeOrder(row) > 18)
                return false;
        }
    }
    return true;
}

} // namespace

AIPlayer::AIPlayer()
    : OverrrideSystemManager(Allocator::ICoreAllocator::GetDefaultAllocator())
{
}

void AIPlayer::startGame()
{
    Player::startGame();
    ReadAIDataFromFile();
}

void AIPlayer::ReadAIDataFromFile()
{
    const int level = getAILevelCurrent();
    m_AIData.ForceDefaultAIData(level);
    const char* name = strengthFileName(level);
    IO::Path::PathString8 bundle;
    IO::StorageDirectory::GetAppBundledResourceDirectory(bundle);
    SetJsonFilePath(std::vector<std::string> {std::string(bundle.c_str()) + name});
    if (GetJsonText().empty())
        QORV_TRACE("Rules", 50, "strength file %s not found; compiled defaults kept", name);
}

void AIPlayer::ParseJson(const std::string& text)
{
    JsonReader reader;
    AIPlayerData parsed = m_AIData;
    if (!reader.SetString(text.data(), static_cast<uint32_t>(text.size()), false)
        || !readAllTables(reader, parsed)) {
        QORV_TRACE("Rules", 50, "strength file short or malformed; compiled defaults kept");
        return;
    }
    if (!indexRowsValid(parsed)) {
        QORV_TRACE_ERROR("Rules", "strength file refused: index row out of range");
        return;
    }
    m_AIData = parsed;
}

int AIPlayer::randomDraw(int n)
{
    if (n < 2)
        return 0;
    return static_cast<int>(tarnex::TXUtil::randomInt(static_cast<unsigned>(n)));
}

} // namespace Qorv::VantryDavivov
