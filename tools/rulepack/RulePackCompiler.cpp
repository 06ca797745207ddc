/*
 * Turns a JSON rule description into rule pack bytes, checking each value before appending it to
 * m_Out. compile resets the writer and the error, writes the version, then runs header, board and
 * rules in that order; rules ends by calling decks, and decks calls card. The byte order is
 * therefore the call order, and the first failing step stops the chain. fail keeps only the first
 * message, so after a false result m_Error names the earliest problem and m_Out holds what was
 * written before it. m_iVersion adds fields: skippedName from 3, card image values from 4, deck
 * log ids from 5.
 */
#include "RulePackCompiler.h"

#include "rules/GameDimensions.h"

#include <cstdlib>

namespace {
const int kLanguages = 9;
const int kCardsPerDeck = 16;
// The reader refuses money values beyond this bound.
const int64_t kMaxPackMoney = 100000;
} // namespace

// Parses and range-checks like number, then narrows to plus or minus kMaxPackMoney, so 100000
// passes and 100001 fails.
bool RulePackCompiler::money(const Json::Value& v, const char* what, int64_t& out)
{
    if (!number(v, what, out))
        return false;
    if (out < -kMaxPackMoney || out > kMaxPackMoney)
        return fail(std::string("money value beyond 100000: ") + what);
    return true;
}

// Needs exactly count entries. Each entry is checked and written as an i32 before the next is
// read, so a failure part-way through leaves the earlier values in m_Out.
bool RulePackCompiler::moneyList(const Json::Value& array, size_t count, const char* what)
{
    if (!array.isArray() || array.size() != count)
        return fail(std::string(what) + ": expected " + std::to_string(count) + " values");
    for (const Json::Value& v : array) {
        int64_t n = 0;
        if (!money(v, what, n))
            return false;
        m_Out.i32(n);
    }
    return true;
}

// Only the first message is kept. When a caller adds its own fail after a helper has already
// failed, as rules does for rentCount, the helper's more specific text survives. It always returns
// false, so callers can return its result directly.
bool RulePackCompiler::fail(const std::string& what)
{
    if (m_Error.empty())
        m_Error = what;
    return false;
}

// Accepts JSON integers and "0x..." strings (string ids).
bool RulePackCompiler::number(const Json::Value& v, const char* what, int64_t& out)
{
    if (v.isIntegral()) {
        out = v.asInt64();
    } else if (v.isString()) {
        const std::string s = v.asString();
        char* end = nullptr;
        // Base 0 lets strtoull read decimal, "0x" hex or leading-zero octal, so "0x1F" gives 31.
        out = static_cast<int64_t>(std::strtoull(s.c_str(), &end, 0));
        // The empty test is needed because an empty string leaves end at the terminator. Trailing
        // text such as "12ab" leaves end at "a".
        if (s.empty() || *end != '\0')
            return fail(std::string("bad number in ") + what + ": " + s);
    } else {
        return fail(std::string("missing number: ") + what);
    }
    // The range INT32_MIN to UINT32_MAX lets one i32 field hold either a signed value or an
    // unsigned id such as 0xFFFFFFFF.
    if (out < INT32_MIN || out > int64_t(UINT32_MAX))
        return fail(std::string("number out of range: ") + what);
    return true;
}

bool RulePackCompiler::numbers(const Json::Value& array, size_t count, const char* what)
{
    if (!array.isArray() || array.size() != count)
        return fail(std::string(what) + ": expected " + std::to_string(count) + " values");
    for (const Json::Value& v : array) {
        int64_t n = 0;
        if (!number(v, what, n))
            return false;
        m_Out.i32(n);
    }
    return true;
}

bool RulePackCompiler::compile(const Json::Value& source, int version)
{
    // Resets the state, so compile can run again on the same object.
    m_Out = PackWriter();
    m_Error.clear();
    m_iVersion = version;
    // The version is checked before anything is written, so a bad version leaves m_Out empty.
    if (version < 2 || version > 5)
        return fail("version must be 2 to 5");
    m_Out.i16(version);
    return header(source["header"]) && board(source["board"]) && rules(source["rules"]);
}

bool RulePackCompiler::header(const Json::Value& h)
{
    if (!h.isObject())
        return fail("missing header");
    // The layout starts with 4 zero bytes, then the moneyFormat byte, 1 zero byte and the
    // extra-names flag byte. A missing key reads as 0 through asInt.
    m_Out.zeros(4);
    m_Out.u8(h["moneyFormat"].asInt());
    m_Out.zeros(1);
    // The same flag decides whether the extra-names block is written at the end of the header.
    const bool extra = h["extraNames"].asInt() != 0;
    m_Out.u8(extra ? 1 : 0);
    // The length has no limit of its own beyond the 32767 bytes an i16 length allows.
    if (m_iVersion >= 3 && !m_Out.str(h["skippedName"].asString(), -1))
        return fail("skippedName too long");
    const Json::Value& currency = h["currency"];
    // Writes one i16 per language, keeping each value's low 16 bits.
    if (!currency.isArray() || currency.size() != kLanguages)
        return fail("currency: expected 9 values");
    for (const Json::Value& c : currency)
        m_Out.i16(c.asInt());
    const Json::Value& markers = h["mortgageMarker"];
    if (!markers.isArray() || markers.size() != kLanguages)
        return fail("mortgageMarker: expected 9 names");
    for (const Json::Value& m : markers) {
        if (!m_Out.str(m.asString(), 255))
            return fail("mortgageMarker name over 255 bytes");
    }
    // Writes 6 and then 18 i32 ids, read through number, so hex strings are accepted.
    if (!numbers(h["houseRulesStrings"], 6, "houseRulesStrings")
        || !numbers(h["helpStrings"], 18, "helpStrings"))
        return false;
    if (!cardImages(h["cardImages"]))
        return false;
    if (extra) {
        // The extra block is 4 zero bytes, an i16 count, then names of at most 63 bytes each.
        m_Out.zeros(4);
        const Json::Value& names = h["extraNamesList"];
        m_Out.i16(static_cast<int>(names.size()));
        for (const Json::Value& n : names) {
            if (!m_Out.str(n.asString(), 63))
                return fail("extra name over 63 bytes");
        }
    }
    return true;
}

bool RulePackCompiler::cardImages(const Json::Value& images)
{
    // At most 65535 images, because the count is written in 16 bits.
    if (!images.isArray() || images.size() > 65535)
        return fail("cardImages: expected an array");
    m_Out.i16(static_cast<int>(images.size()));
    for (const Json::Value& image : images) {
        if (!m_Out.str(image["name"].asString(), 63))
            return fail("card image name over 63 bytes");
        // From version 4 on, each image name is followed by 6 i32 values.
        if (m_iVersion >= 4 && !numbers(image["values"], 6, "card image values"))
            return false;
    }
    return true;
}

bool RulePackCompiler::board(const Json::Value& b)
{
    // Exactly five i32 values, with no count or tag before them.
    return numbers(b, 5, "board");
}

bool RulePackCompiler::rules(const Json::Value& r)
{
    int64_t rentCount = 0;
    // rentCount is written, and it also sets how many rent values each square must carry. If
    // number fails, its own message is the one kept, not "missing rules".
    if (!r.isObject() || !number(r["rentCount"], "rentCount", rentCount))
        return fail("missing rules");
    if (rentCount < 6 || rentCount > 64)
        return fail("rentCount must be 6 to 64");
    m_Out.i32(rentCount);
    if (!moneyList(r["defaults"], 16, "defaults"))
        return false;
    const Json::Value& ints = r["packInts"];
    // The list is preceded by its length as an i32 and must have at least one entry.
    if (!ints.isArray() || ints.empty())
        return fail("packInts: expected at least the money unit");
    m_Out.i32(ints.size());
    if (!moneyList(ints, ints.size(), "packInts") || !numbers(r["params"], 10, "params"))
        return false;
    const Json::Value& squares = r["squares"];
    // Exactly kSquares records are written, in source order.
    if (!squares.isArray() || squares.size() != kSquares)
        return fail("squares: expected 40");
    for (const Json::Value& s : squares) {
        if (!square(s, static_cast<int>(rentCount)))
            return false;
    }
    return decks(r);
}

bool RulePackCompiler::square(const Json::Value& s, int rentCount)
{
    // Five i32 fields: name, card and group through number, so hex ids work, then cost and
    // houseCost through money, limited to plus or minus 100000.
    const char* fields[] = {"name", "card", "group", "cost", "houseCost"};
    for (int i = 0; i < 5; ++i) {
        int64_t v = 0;
        if (!(i < 3 ? number(s[fields[i]], fields[i], v) : money(s[fields[i]], fields[i], v)))
            return false;
        m_Out.i32(v);
    }
    // These are followed by exactly rentCount money values and an image name of at most 31 bytes.
    if (!moneyList(s["rent"], size_t(rentCount), "rent"))
        return false;
    if (!m_Out.str(s["image"].asString(), 31))
        return fail("square image name over 31 bytes");
    return true;
}

bool RulePackCompiler::decks(const Json::Value& r)
{
    int64_t size = 0;
    if (!number(r["deckSize"], "deckSize", size))
        return false;
    // deckSize may be 1 to 16, yet each deck below must still list all 16 cards.
    if (size < 1 || size > kCardsPerDeck)
        return fail("deckSize must be 1 to 16");
    m_Out.i32(size);
    if (!numbers(r["deckTitles"], 2, "deckTitles"))
        return false;
    // Version 5 adds two log ids after the two titles.
    if (m_iVersion >= 5 && !numbers(r["deckLogIds"], 2, "deckLogIds"))
        return false;
    const Json::Value& decks = r["decks"];
    if (!decks.isArray() || decks.size() != 2)
        return fail("decks: expected 2");
    for (const Json::Value& deck : decks) {
        if (!deck.isArray() || deck.size() != kCardsPerDeck)
            return fail("deck: expected 16 cards");
        for (const Json::Value& c : deck) {
            if (!card(c))
                return false;
        }
    }
    // Then 4 profiles of 4 i32 values each follow the 32 cards.
    const Json::Value& profiles = r["aiProfiles"];
    if (!profiles.isArray() || profiles.size() != 4)
        return fail("aiProfiles: expected 4 records");
    for (const Json::Value& p : profiles) {
        if (!numbers(p, 4, "aiProfiles"))
            return false;
    }
    return true;
}

bool RulePackCompiler::card(const Json::Value& c)
{
    // An amount is 0 when absent; a present amount must stay within the money bound.
    int64_t text = 0, image = 0, type = 0, a1 = 0, a2 = 0;
    if (!number(c["text"], "card text", text) || !number(c["image"], "card image", image)
        || !number(c["type"], "card type", type))
        return false;
    if (c.isMember("amount1") && !money(c["amount1"], "amount1", a1))
        return false;
    if (c.isMember("amount2") && !money(c["amount2"], "amount2", a2))
        return false;
    // Every check comes before the first write, so a rejected card adds no bytes.
    if (type < 1 || type > 18)
        return fail("card type must be 1 to 18");
    // The card record is an i32 text, an i16 image (low 16 bits), 8 zero bytes, an i16 type and
    // two i32 amounts: 24 bytes in all.
    m_Out.i32(text);
    m_Out.i16(static_cast<int>(image));
    m_Out.zeros(8);
    m_Out.i16(static_cast<int>(type));
    m_Out.i32(a1);
    m_Out.i32(a2);
    return true;
}
