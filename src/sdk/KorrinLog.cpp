/*
 * Each public write variant first checks the level and the format. It then formats the printf
 * arguments in writeV and hands the text and its title to the subclass's writeContent.
 * getComponent returns the shared implementation.
 */
#include "sdk/KorrinLog.h"

#include "sdk/KorrinLogImpl.h"
#include "sdk/KorrinLogSource.h"
#include "sdk/foundation/StringFormat.h"

using Korrin::Foundation::stringWithFormatV;

KorrinLog* KorrinLog::getComponent()
{
    return KorrinLogImpl::shared().get();
}

bool KorrinLog::accepts(int level, const char* format) const
{
    // The threshold is read on every call, so a setThresholdLevel change applies to the next
    // write. Rejected lines are never formatted.
    return level >= thresholdLevel() && format != nullptr && format[0] != 0;
}

void KorrinLog::writeV(int level, const std::string& title, const char* format, va_list args)
{
    writeContent(level, title, stringWithFormatV(format, args));
}

void KorrinLog::write(int level, const char* format, ...)
{
    if (!accepts(level, format))
        return;
    va_list args;
    va_start(args, format);
    writeV(level, std::string(), format, args);
    va_end(args);
}

void KorrinLog::write(int level, const KorrinLogSource* source, const char* format, ...)
{
    if (!accepts(level, format))
        return;
    va_list args;
    va_start(args, format);
    writeV(level, source != nullptr ? source->getLogSourceTitle() : std::string(), format, args);
    va_end(args);
}

void KorrinLog::writeWithTitle(int level, const std::string& title, const char* format, ...)
{
    if (!accepts(level, format))
        return;
    va_list args;
    va_start(args, format);
    writeV(level, title, format, args);
    va_end(args);
}

void KorrinLog::writeFromClass(int level, const char* className, const char* format, ...)
{
    if (!accepts(level, format))
        return;
    // The class name is used only while the threshold is at most 100; otherwise the line goes
    // untitled.
    const bool titled = className != nullptr && thresholdLevel() <= kLevelVerbose;
    va_list args;
    va_start(args, format);
    writeV(level, titled ? className : "", format, args);
    va_end(args);
}
