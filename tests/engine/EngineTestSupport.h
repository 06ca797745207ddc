/*
 * Gives the engine tests a temporary directory that is deleted with its contents when the object
 * goes away. It also gives them a byte builder that appends integers, floats, text and raw bytes
 * in little-endian order, so file fixtures can be written field by field.
 */
#pragma once
// Helpers shared by the engine tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace EngineTest {

// A fresh directory under the temporary directory, removed with its content.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        // The name takes two draws from random_device, so separate objects and separate test
        // processes are unlikely to pick the same directory.
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path()
            / ("davivov-engine-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDirectory()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path() const { return m_path.string(); }
    // Writes `bytes` at the relative path (parents created); returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const
    {
        const auto full = m_path / relative;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned. Write failures are not reported.
        std::ofstream(full, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full.string();
    }
    std::string write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        return write(relative, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::filesystem::path m_path;
};

// Little-endian byte writer for building file fixtures field by field.
class Bytes {
public:
    Bytes& u8(uint8_t v)
    {
        m_data.push_back(v);
        return *this;
    }
    // Low byte first: u16(0x1234) appends 34 then 12. u32 splits the same way, low half first,
    // then the high half.
    Bytes& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    Bytes& u32(uint32_t v)
    {
        return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
    }
    // Signed values go in as their two's-complement bits, so i16(-1) appends FF FF.
    Bytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float v)
    {
        uint32_t u;
        static_assert(sizeof u == sizeof v);
        // Copies the float's bit pattern instead of converting its value, so 1.0f appends the
        // bytes of 0x3F800000, low byte first.
        __builtin_memcpy(&u, &v, 4);
        return u32(u);
    }
    Bytes& text(const std::string& s)
    {
        m_data.insert(m_data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(const std::vector<uint8_t>& b)
    {
        m_data.insert(m_data.end(), b.begin(), b.end());
        return *this;
    }
    size_t size() const { return m_data.size(); }
    const std::vector<uint8_t>& data() const { return m_data; }
    std::vector<uint8_t>& data() { return m_data; }
    operator std::string() const { return std::string(m_data.begin(), m_data.end()); }

private:
    std::vector<uint8_t> m_data;
};

} // namespace EngineTest
