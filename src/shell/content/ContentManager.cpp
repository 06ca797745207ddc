/*
 * Holds the one ContentManager and answers the questions that need only the catalogue: the token
 * set names, a rule pack's currency character and the locale code. The constructor copies its two
 * paths into fixed buffers. initialize empties the lists and then fills the token names from
 * ResourceManager's Tokens category. FirstCharacter decodes the leading one- to three-byte UTF-8
 * character of a currency symbol.
 */
#include "shell/content/ContentManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txutility/TXUtil.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstdio>

using Qorv::VantryDavivov::ResourceData;
using Qorv::VantryDavivov::ResourceManager;

namespace {

// Owns the instance; instantiate replaces it, destroying the previous one.
std::unique_ptr<ContentManager> gInstance;

struct LocaleCode {
    int language;
    const char* code;
};

// Languages with their own locale code; any other language falls back to "enUS" in
// getLocaleString.
const LocaleCode kLocaleCodes[] = {
    {tarnex::TXUtil::kLangBritishEnglish, "enUK"},
    {tarnex::TXUtil::kLangFrench, "frFR"},
    {tarnex::TXUtil::kLangGerman, "deDE"},
    {tarnex::TXUtil::kLangSpanishSpain, "esES"},
    {tarnex::TXUtil::kLangItalian, "itIT"},
    {tarnex::TXUtil::kLangJapanese, "jaJP"},
    {tarnex::TXUtil::kLangKorean, "koKR"},
    {tarnex::TXUtil::kLangBrazilianPortuguese, "ptBR"},
    {tarnex::TXUtil::kLangSimplifiedChinese, "zhCN"},
    {tarnex::TXUtil::kLangDutch, "nlNL"},
    {tarnex::TXUtil::kLangRussian, "ruRU"},
    {tarnex::TXUtil::kLangSpanishOther, "esCO"},
};

// The first character of UTF-8 text (at most three bytes); false when the
// text does not start with a well-formed character.
bool FirstCharacter(const std::string& text, uint16_t& c)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    // Plain ASCII. An empty string also lands here because text[0] of an empty std::string is the
    // terminator, which gives 0.
    if (byte(0) < 0x80) {
        c = byte(0);
        return true;
    }
    // Two-byte form; a lead below 0xC2 would be an overlong encoding of ASCII and is refused.
    if ((byte(0) & 0xE0) == 0xC0 && byte(0) >= 0xC2 && continuation(1)) {
        c = static_cast<uint16_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
        return true;
    }
    // Three-byte form. For example, E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. Results below
    // 0x800 are overlong and refused, and four-byte forms fall through to false.
    if ((byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        c = static_cast<uint16_t>(
            ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
        return c >= 0x800;
    }
    return false;
}

} // namespace

ContentManager* ContentManager::instantiate(const char* path1, const char* path2)
{
    gInstance = std::make_unique<ContentManager>(path1, path2);
    return gInstance.get();
}

ContentManager* ContentManager::getInstance()
{
    return gInstance.get();
}

ContentManager::ContentManager(const char* path1, const char* path2)
{
    // The "%s" copy truncates to the buffer and always terminates; null paths become empty.
    std::snprintf(m_szPath1, sizeof m_szPath1, "%s", path1 != nullptr ? path1 : "");
    std::snprintf(m_szPath2, sizeof m_szPath2, "%s", path2 != nullptr ? path2 : "");
}

void ContentManager::initialize()
{
    clearContent();
    recomputeTokenArray();
}

void ContentManager::clearContent()
{
    m_listings.clear();
    m_active.clear();
    m_rulePackListing = nullptr;
    m_tokenNames.clear();
}

void ContentManager::recomputeTokenArray()
{
    // The names are stored in m_tokenNames, so a pointer from getTokensAsArray stays valid only
    // until the next recompute or clearContent.
    m_tokenNames = ResourceManager::Get()->GetAssetSetList(ResourceManager::kAssetTokens);
}

void ContentManager::getTokensAsArray(unsigned& count, const std::string*& names) const
{
    count = static_cast<unsigned>(m_tokenNames.size());
    // data() of an empty list need not point anywhere usable, so count is what bounds the array.
    names = m_tokenNames.data();
}

unsigned ContentManager::getNumberOfContentForType(int) const
{
    return 0;
}

uint16_t ContentManager::getCurrencyCharForRulePack(const char* name) const
{
    const ResourceData* set = ResourceManager::Get()->GetAssetDataSet(
        ResourceManager::kAssetBoardElements, name != nullptr ? name : "");
    // An unknown set falls back to '$', while a set with an empty symbol yields 0.
    if (set == nullptr)
        return kDefaultCurrency;
    const std::string symbol = set->GetData("CurrencySymbol");
    if (symbol.empty())
        return 0;
    uint16_t c = 0;
    if (FirstCharacter(symbol, c))
        return c;
    QORV_TRACE_ERROR("Content", "%s: CurrencySymbol is not UTF-8; '$' used", name);
    return kDefaultCurrency;
}

const char* ContentManager::getLocaleString() const
{
    for (const LocaleCode& locale : kLocaleCodes) {
        if (locale.language == tarnex::TXUtil::m_eLang)
            return locale.code;
    }
    return "enUS";
}
