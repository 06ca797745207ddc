/*
 * Appends each call as a "name(args)" string to one process-wide list that tests read back, count
 * or clear. Turning recording off also empties the list.
 */
#include "platform/os/CallRecord.h"

namespace Platform::Os {

namespace {

struct Record {
    std::vector<std::string> calls;
    bool enabled = true;
};

Record& TheRecord()
{
    static Record record;
    return record;
}

} // namespace

void CallRecord::Add(const char* name, std::initializer_list<long long> args)
{
    Record& record = TheRecord();
    if (!record.enabled)
        return;
    // Integers are joined with ", ": Add("Seek", {3, -1}) records "Seek(3, -1)", and no arguments
    // give "Seek()".
    std::string call = name;
    call += '(';
    bool first = true;
    for (long long a : args) {
        if (!first)
            call += ", ";
        call += std::to_string(a);
        first = false;
    }
    call += ')';
    record.calls.push_back(std::move(call));
}

void CallRecord::AddText(const char* name, const std::string& text)
{
    Record& record = TheRecord();
    // The text is inserted as it stands, with no quoting.
    if (record.enabled)
        record.calls.push_back(std::string(name) + "(" + text + ")");
}

const std::vector<std::string>& CallRecord::Calls()
{
    return TheRecord().calls;
}

void CallRecord::Clear()
{
    TheRecord().calls.clear();
}

int CallRecord::Count(const std::string& call)
{
    // A query ending in '(' counts by prefix, so "BrowserLauncher::Open(" matches every recorded
    // open whatever its address. Any other query must match a whole entry.
    const bool prefix = !call.empty() && call.back() == '(';
    int n = 0;
    for (const std::string& c : TheRecord().calls) {
        if (prefix ? c.compare(0, call.size(), call) == 0 : c == call)
            ++n;
    }
    return n;
}

void CallRecord::SetEnabled(bool enabled)
{
    TheRecord().enabled = enabled;
    if (!enabled)
        TheRecord().calls.clear();
}

} // namespace Platform::Os
