#pragma once
// Three host texts recorded before main: the temporary directory, the home
// directory and the executable's name, each cut to 255 UTF-16 units.

namespace tq::core::filesys {

struct SystemDirectories {
    static constexpr int kTextCapacity = 256;

    char16_t m_TempDirectory[kTextCapacity] {};
    char16_t m_HomeDirectory[kTextCapacity] {};
    char16_t m_ExecutableName[kTextCapacity] {};
};

// Fills the record; a static initializer calls it before main.
void InitializePreMain();

// The record (filled by InitializePreMain).
const SystemDirectories& GetSystemDirectories();

} // namespace tq::core::filesys
