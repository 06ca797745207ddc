#pragma once
// An object whose log lines carry a short title of its own.

#include <string>

class KorrinLogSource {
public:
    virtual ~KorrinLogSource() = default;
    virtual std::string getLogSourceTitle() const = 0;
};
