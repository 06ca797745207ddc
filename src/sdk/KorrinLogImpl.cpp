/*
 * Lines written before connectToCore are kept in m_cache. connectToCore then reads the bundle
 * configuration and replays them. Each line passes through writeContent, which adds the title, and
 * then writeLine, which prefixes the level tag, truncates the line to the character limit and
 * sends it to the trace console and the log file. m_lock guards the file, its settings and the
 * cache, while the threshold and the length limit are atomics read without the lock.
 */
#include "sdk/KorrinLogImpl.h"

#include "core/trace/TracePoint.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinConstants.h"
#include "sdk/foundation/Bundle.h"
#include "sdk/foundation/DateFormatter.h"
#include "sdk/foundation/StringFormat.h"
#include "sdk/foundation/Timer.h"

#include <algorithm>
#include <cctype>
#include <climits>

using Korrin::Foundation::Bundle;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::stringWithFormat;
using Korrin::Foundation::Value;

namespace {

struct LevelName {
    int level;
    const char* name;
    const char* tag;
};

constexpr LevelName kLevels[] = {
    {KorrinLog::kLevelVerbose, "verbose", "KRN_VERBOSE"},
    {KorrinLog::kLevelDebug, "debug", "KRN_DEBUG"},
    {KorrinLog::kLevelInfo, "info", "KRN_INFO"},
    {KorrinLog::kLevelWarn, "warn", "KRN_WARN"},
    {KorrinLog::kLevelError, "error", "KRN_ERROR"},
    {KorrinLog::kLevelFatal, "fatal", "KRN_FATAL"},
    {KorrinLog::kLevelSilent, "silent", nullptr},
};

bool EqualIgnoringCase(const std::string& a, const char* b)
{
    const std::string other = b;
    return a.size() == other.size()
        && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x))
                   == std::tolower(static_cast<unsigned char>(y));
           });
}

// The number of characters (code points) of a UTF-8 text.
size_t CharacterCount(const std::string& text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "é!" (0xC3 0xA9 0x21)
    // gives 2.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte length of the first `count` characters.
size_t PrefixLength(const std::string& text, size_t count)
{
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // seen counts only lead bytes, because && skips the increment for continuation bytes. For
        // "aéb" with count 2, the lead bytes are at 0, 1 and 3, so the result is 3 and the prefix
        // is "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return i;
    }
    return text.size();
}

} // namespace

void KorrinLogImpl::printToConsole(const std::string& line)
{
    QORV_TRACE("Korrin", Qorv::Trace::kLevelInfo, "%s", line.c_str());
}

const std::shared_ptr<KorrinLogImpl>& KorrinLogImpl::shared()
{
    // The shared pointer lives on the heap and is never deleted, so it is not destroyed with other
    // statics at exit. Initialising a function-local static makes the first call thread-safe.
    static const auto* log = new std::shared_ptr<KorrinLogImpl>(std::make_shared<KorrinLogImpl>());
    return *log;
}

std::string KorrinLogImpl::levelTag(int level)
{
    for (const LevelName& entry : kLevels) {
        if (entry.level == level && entry.tag != nullptr)
            return entry.tag;
    }
    return stringWithFormat("KRN(%d)", level);
}

KorrinLogImpl::KorrinLogImpl() = default;

KorrinLogImpl::~KorrinLogImpl()
{
    // The timer is stopped before m_lock is taken, because stopGuardTimer locks m_lock itself.
    stopGuardTimer();
    std::lock_guard<std::mutex> guard(m_lock);
    closeFile();
}

void KorrinLogImpl::connectToCore(const std::shared_ptr<KorrinBaseCore>& core)
{
    m_core = core;
    configure();
    // configure runs before the flush, so cached lines are written with the configured limit and
    // file.
    flushCache();
}

void KorrinLogImpl::disconnectFromCore()
{
    m_core.reset();
}

int KorrinLogImpl::parseLevel(const Value& value) const
{
    if (value.isNumber())
        return static_cast<int>(std::clamp<int64_t>(value.integerValue(), INT_MIN, INT_MAX));
    for (const LevelName& entry : kLevels) {
        if (value.isText() && EqualIgnoringCase(value.text(), entry.name))
            return entry.level;
    }
    // With no match (a missing key arrives as an empty Value), the level depends on the core's
    // configuration. Without a connected core the live configuration is assumed, which gives 400.
    const std::shared_ptr<KorrinBaseCore> core = m_core.lock();
    const int configuration = core != nullptr ? core->configuration() : kKorrinConfigurationLive;
    const bool verbose
        = configuration == kKorrinConfigurationInt || configuration == kKorrinConfigurationStage;
    return verbose ? kLevelVerbose : kLevelWarn;
}

void KorrinLogImpl::configure()
{
    // previous is 0 on the first configure, because m_threshold starts at 0. Below, this forces
    // the level notice and the file-disable notice on that first run.
    const int previous = m_threshold.load();
    const std::optional<Dictionary> configuration
        = Bundle::dictionaryForResource(kConfigurationResource);
    if (!configuration) {
        m_threshold.store(parseLevel(Value()));
        if (m_threshold.load() != previous)
            printToConsole(
                stringWithFormat("KRN LOG> Default log level(%d) without log configuration file",
                    m_threshold.load()));
        return;
    }
    m_threshold.store(parseLevel(configuration->get("Level")));
    if (m_threshold.load() != previous)
        printToConsole(stringWithFormat("KRN LOG> Log level(%d)", m_threshold.load()));
    size_t limit = 0;
    // At threshold 100 or lower the limit stays 0, which writeLine treats as no limit.
    if (m_threshold.load() > kLevelVerbose) {
        const Value configured = configuration->get("MessageLengthLimit");
        if (configured.isNumber() && configured.integerValue() >= 0) {
            limit = static_cast<size_t>(configured.integerValue());
        } else {
            printToConsole(stringWithFormat(
                "KRN LOG> Default message size limit %d without MessageLengthLimit configuration",
                static_cast<int>(kDefaultMessageLengthLimit)));
            limit = kDefaultMessageLengthLimit;
        }
    }
    m_messageLengthLimit.store(limit);
    const std::string file = configuration->get("File").text();
    if (!file.empty()) {
        configureFile(*configuration);
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Clears the file state on the first configure or when a file was open; otherwise it does
    // nothing.
    if (previous == 0 || !m_filePath.empty()) {
        closeFile();
        m_filePath.clear();
        m_checkInterval = 0;
        printToConsole("KRN LOG: Disable log to file since no filename provided");
    }
}

void KorrinLogImpl::flushCache()
{
    std::vector<KorrinLogRecord> records;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_cache)
            return;
        // The records are moved out under the lock and written without it. Once m_cache holds no
        // vector, writeContent writes directly instead of caching.
        records = std::move(*m_cache);
        m_cache.reset();
    }
    for (const KorrinLogRecord& record : records)
        writeLine(record.level, record.message);
}

void KorrinLogImpl::writeContent(int level, const std::string& title, const std::string& content)
{
    // The leading space on an untitled line puts a space after the tag's '>' either way:
    // "KRN_INFO> text" or "KRN_INFO>Net> text".
    const std::string text = title.empty() ? " " + content : title + "> " + content;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_cache) {
            m_cache->push_back({level, text});
            return;
        }
    }
    writeLine(level, text);
}

void KorrinLogImpl::writeLine(int level, const std::string& text)
{
    std::string line = levelTag(level) + ">" + text;
    const size_t limit = m_messageLengthLimit.load();
    const size_t length = CharacterCount(line);
    // Example: with limit 10, a 25-character line keeps its first 10 characters and gets "... and
    // 15 chars more". PrefixLength makes the cut on a character boundary.
    if (limit != 0 && length > limit) {
        line.resize(PrefixLength(line, limit));
        line += stringWithFormat(
            "... and %lu chars more", static_cast<unsigned long>(length - limit));
    }
    printToConsole(line);
    appendToFile(line);
}

void KorrinLogImpl::resume()
{
    bool checking = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        checking = m_checkInterval > 0;
    }
    if (checking)
        startGuardTimer();
}
