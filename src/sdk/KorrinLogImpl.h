#pragma once
// The log component. Until the core connects it keeps every line in memory
// (the core's version banner is written while the core is being built),
// then configures itself from the bundle's "KorrinLog" property list and
// writes the kept lines in order. Configuration keys: "Level" (a number or a
// level name, any case), "MessageLengthLimit" (characters; 1000 by default,
// no limit at threshold 100 or lower), "File" (a file name in the documents
// folder to append lines to), "DateFormat" (of each file line's prefix),
// "FileCheckInterval" (seconds between size checks, 3600) and "MaxFileSize"
// (kilobytes, 1024): a file grown past it is emptied at the next check.

#include "sdk/KorrinLog.h"
#include "sdk/foundation/Dictionary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class KorrinBaseCore;
namespace Korrin::Foundation {
class DateFormatter;
class Timer;
} // namespace Korrin::Foundation

struct KorrinLogRecord {
    int level;
    std::string message;
};

class KorrinLogImpl final : public KorrinLog, public std::enable_shared_from_this<KorrinLogImpl> {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.log";
    static constexpr char kConfigurationResource[] = "KorrinLog";
    static constexpr size_t kDefaultMessageLengthLimit = 1000;
    static constexpr char kDefaultDateFormat[] = "[yyyy-MM-dd HH:mm:ss.SSS]";

    // The process-wide log (never destroyed).
    static const std::shared_ptr<KorrinLogImpl>& shared();
    // The text in front of a line of this level ("KRN_WARN", "KRN(700)").
    static std::string levelTag(int level);

    KorrinLogImpl();
    ~KorrinLogImpl() override;

    // Keeps the core, configures and writes the kept lines. Main thread.
    void connectToCore(const std::shared_ptr<KorrinBaseCore>& core);
    void disconnectFromCore();
    void configure();
    void flushCache();
    // A number as it is, a level name, else 100 for the "int" and "stage"
    // configurations of the connected core and 400 otherwise.
    int parseLevel(const Korrin::Foundation::Value& value) const;
    size_t messageLengthLimit() const { return m_messageLengthLimit.load(); }

    // KorrinLog
    void writeContent(int level, const std::string& title, const std::string& content) override;
    std::string getLogFilePath() override;
    int thresholdLevel() const override { return m_threshold.load(); }
    void setThresholdLevel(int level) override { m_threshold.store(level); }

    // KorrinComponent
    std::string getComponentId() const override { return kComponentId; }
    void setup() override { configure(); }
    void suspend() override { stopGuardTimer(); }
    void resume() override;
    void teardown() override { stopGuardTimer(); }

private:
    // Lines and the log's own notices go to the console through the trace.
    static void printToConsole(const std::string& line);
    void writeLine(int level, const std::string& text);
    void appendToFile(const std::string& line);
    void configureFile(const Korrin::Foundation::Dictionary& configuration);
    bool openFile(const std::string& path);
    void closeFile();
    void startGuardTimer();
    void stopGuardTimer();
    void checkFileSize();

    std::atomic<int> m_threshold {0};
    std::atomic<size_t> m_messageLengthLimit {0};
    std::weak_ptr<KorrinBaseCore> m_core;
    std::mutex m_lock; // the file, its settings and the cache
    std::string m_filePath;
    int m_file = -1;
    std::unique_ptr<Korrin::Foundation::DateFormatter> m_dateFormatter;
    std::shared_ptr<Korrin::Foundation::Timer> m_guardTimer;
    double m_checkInterval = 0; // seconds
    int64_t m_sizeLimit = 0; // kilobytes
    std::optional<std::vector<KorrinLogRecord>> m_cache {std::in_place};
};
