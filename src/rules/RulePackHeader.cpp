/*
 * Parses a rule pack's header section with a RecordReader. loadRulePack then splits the file at
 * the offset that read returns: a 20-byte board section, then the rules section filling the rest.
 * The per-language arrays are reached through the engine-id table, and the lookups fall back to
 * defaults.
 */
#include "rules/RulePackHeader.h"

#include "board/BoardManager.h"
#include "rules/Game.h"
#include "rules/RecordReader.h"

#include "core/trace/TracePoint.h"

namespace {
// The position in this table is the index into currency and mortgageMarker: engine id 4 maps to
// index 2, and an id not listed gives -1.
const int kEngineLanguages[RulePackHeader::kLanguages] = {1, 2, 4, 8, 16, 32, 64, 128, 512};
const size_t kBoardSectionSize = 20;

void readCardImages(RecordReader& c, RulePackHeader& h)
{
    const uint16_t n = c.u16();
    // Stopping on failure keeps a large count over truncated data from looping through empty
    // records.
    for (uint16_t i = 0; i < n && !c.failed(); ++i) {
        // values is brace-initialised to zeros, which is what packs older than version 4 keep.
        RulePackHeader::CardImage image {c.prefixedText(63), {}};
        if (h.version >= kPackVersionCardImageValues) {
            for (int32_t& v : image.values)
                v = c.i32();
        }
        h.cardImages.push_back(std::move(image));
    }
}
} // namespace

int RulePackHeader::read(const char* data, size_t size)
{
    *this = RulePackHeader();
    RecordReader c(data, size);
    version = c.i16();
    c.skip(4);
    moneyFormat = c.u8();
    c.skip(1);
    extraNames = c.u8();
    if (version >= kPackVersionSkippedName)
        skippedName = c.prefixedText(-1);
    for (uint16_t& ch : currency)
        ch = c.u16();
    for (std::string& name : mortgageMarker)
        name = c.prefixedText(255);
    for (uint32_t& id : houseRulesStrings)
        id = c.u32();
    for (uint32_t& id : helpStrings)
        id = c.u32();
    readCardImages(c, *this);
    if (extraNames != 0) {
        c.skip(4);
        const uint16_t m = c.u16();
        for (uint16_t i = 0; i < m && !c.failed(); ++i)
            extraNameList.push_back(c.prefixedText(63));
    }
    // The position after the last field is where the board section starts.
    return c.failed() ? -1 : static_cast<int>(c.pos());
}

int RulePackHeader::languageIndex(int engineLanguage)
{
    for (int i = 0; i < kLanguages; ++i) {
        if (kEngineLanguages[i] == engineLanguage)
            return i;
    }
    return -1;
}

uint16_t RulePackHeader::currencyFor(int engineLanguage) const
{
    const int i = languageIndex(engineLanguage);
    if (i < 0 || currency[i] == 0)
        return u'$';
    return currency[i];
}

std::string RulePackHeader::mortgageMarkerFor(int engineLanguage) const
{
    const int i = languageIndex(engineLanguage);
    if (i < 0 || mortgageMarker[i].empty())
        return "propertymarkermorticon";
    return mortgageMarker[i];
}

bool loadRulePack(
    const char* data, size_t size, RulePackHeader& header, BoardManager& board, Game& game)
{
    RulePackHeader parsed;
    const int boardAt = parsed.read(data, size);
    // boardAt never exceeds size, so the subtraction does not wrap. A 1000-byte pack whose header
    // ends at 300 gives the board bytes 300 to 319 and the rules 680 bytes from 320.
    if (boardAt < 0 || size - size_t(boardAt) < kBoardSectionSize) {
        QORV_TRACE_ERROR("Rules", "rule pack refused: header section malformed (%zu bytes)", size);
        return false;
    }
    const size_t rulesAt = size_t(boardAt) + kBoardSectionSize;
    // Check the rules section before the board keeps anything from this pack.
    const auto version = static_cast<unsigned short>(parsed.version);
    if (game.loadRuleSet(version, data + rulesAt, size - rulesAt) < 0) {
        QORV_TRACE_ERROR("Rules", "rule pack refused: rules section malformed (version %d)",
            int(parsed.version));
        return false;
    }
    board.loadRuleSet(version, data + boardAt, kBoardSectionSize);
    // header is replaced only after the rules were accepted, so a refused pack leaves it
    // untouched.
    header = std::move(parsed);
    return true;
}
