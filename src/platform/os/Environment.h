#pragma once
// The process environment.

namespace Platform::Os {

class Environment {
public:
    // Value of the variable, or null when it is not set. The text stays valid
    // until the variable is changed.
    static const char* Get(const char* name);
    // Sets (replacing) or removes a variable; returns false when the host refuses.
    static bool Set(const char* name, const char* value);
    static bool Unset(const char* name);
};

} // namespace Platform::Os
