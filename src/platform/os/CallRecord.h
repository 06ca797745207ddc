#pragma once
// The calls made on classes that stand in for parts of the system not built
// yet (screens, the board's scene, audio, services). Each stand-in does
// nothing but append "Class::operation(arg, ...)" here, so that tests and the
// headless run can see what was asked for. Main thread only.

#include <initializer_list>
#include <string>
#include <vector>

namespace Platform::Os {

class CallRecord {
public:
    // Appends "name(a, b, ...)" with the integer arguments.
    static void Add(const char* name, std::initializer_list<long long> args = {});
    // Appends "name(text)".
    static void AddText(const char* name, const std::string& text);

    static const std::vector<std::string>& Calls();
    static void Clear();
    // Number of recorded calls equal to `call`, or starting with `call`
    // when it ends in '(' (any arguments).
    static int Count(const std::string& call);
    // Off: calls are not kept (long headless runs).
    static void SetEnabled(bool enabled);
};

} // namespace Platform::Os
