#pragma once
// Every SDK message goes through one log: lines below the threshold level
// are dropped before they are formatted; the others get a level tag and a
// source title, are shortened when too long, printed to the console and,
// when configured, appended to a log file. Formats are printf-style. Any
// thread may write.

#include "sdk/KorrinComponent.h"

#include <cstdarg>
#include <string>

class KorrinLogSource;

class KorrinLog : public KorrinComponent {
public:
    enum Level {
        kLevelVerbose = 100,
        kLevelDebug = 200,
        kLevelInfo = 300,
        kLevelWarn = 400,
        kLevelError = 500,
        kLevelFatal = 600,
        kLevelSilent = 700,
    };

    // The process-wide log, made on first use; it lives for the process.
    static KorrinLog* getComponent();

    // Untitled, titled by the source's log title, titled by a text, and
    // (for an object that has no log title) titled by its class name when
    // the threshold is 100 or lower. A null or empty format writes nothing.
    void write(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void write(int level, const KorrinLogSource* source, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void writeWithTitle(int level, const std::string& title, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void writeFromClass(int level, const char* className, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // A formatted message with its title ("" for none).
    virtual void writeContent(int level, const std::string& title, const std::string& content) = 0;
    // Empty when no log file is open.
    virtual std::string getLogFilePath() = 0;
    virtual int thresholdLevel() const = 0;
    virtual void setThresholdLevel(int level) = 0;

private:
    bool accepts(int level, const char* format) const;
    void writeV(int level, const std::string& title, const char* format, va_list args);
};
