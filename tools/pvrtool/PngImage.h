#pragma once
// A PNG file decoded to 8-bit RGBA rows, top row first.

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels; // width * height * 4
};

// False with the reason in `error` when the file cannot be read as a PNG.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);
