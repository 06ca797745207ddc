/*
 * Reads and writes 16-bit PCM WAV files field by field. ReadWav loads the whole file, walks its
 * RIFF chunks and decodes the first data chunk that follows a usable format chunk. WriteWav always
 * emits the same 44-byte layout: one format chunk, then one data chunk. Both go through the
 * little-endian helpers below, used here with widths of 2 and 4 bytes.
 */
#include "WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace SoundAsset {

namespace {

// Builds the value from the last byte down, so the bytes {0x34, 0x12} give 0x1234.
uint32_t Le(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}

// The mirror of Le: it appends the low byte first and drops any bits above 8 × bytes.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}

} // namespace

bool ReadWav(const std::string& path, WavData* wav, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing or unreadable file reads as zero bytes and fails here as well.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0
        || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        *error = path + ": not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    // Each chunk is an 8-byte header (a four-character id and a little-endian size) followed by
    // its body.
    while (at + 8 <= bytes.size()) {
        uint32_t size = Le(&bytes[at + 4], 4);
        const uint8_t* body = &bytes[at + 8];
        // The check is a subtraction so it cannot overflow; the loop condition keeps at + 8 within
        // the size.
        if (size > bytes.size() - at - 8) {
            *error = path + ": a chunk runs past the end of the file";
            return false;
        }
        // A format chunk shorter than 16 bytes is skipped like an unknown chunk. Its body holds
        // the format tag at offset 0 (1 means PCM), the channel count at 2, the rate at 4 and the
        // bits per sample at 14.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            if (Le(body, 2) != 1 || Le(body + 14, 2) != 16) {
                *error = path + ": only 16-bit PCM is supported";
                return false;
            }
            wav->mChannels = Le(body + 2, 2);
            wav->mRate = Le(body + 4, 4);
            // With zero channels there is no usable format, so later data chunks are skipped and
            // the division below never sees zero.
            haveFormat = wav->mChannels > 0;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0 && haveFormat) {
            // An odd trailing byte is dropped by the halving.
            wav->mSamples.resize(size / 2);
            for (size_t i = 0; i < wav->mSamples.size(); ++i) {
                wav->mSamples[i] = int16_t(Le(body + 2 * i, 2));
            }
            // Trims to whole frames: 10 samples in 3 channels keep 9. Chunks after this one are
            // never read.
            wav->mSamples.resize(wav->mSamples.size() / wav->mChannels * wav->mChannels);
            return true;
        }
        // An odd-sized body is followed by one pad byte, so a size of 7 advances 16 bytes.
        at += 8 + size + (size & 1);
    }
    *error = path + ": no format and data chunks";
    return false;
}

bool WriteWav(const std::string& path, const WavData& wav)
{
    std::vector<uint8_t> out;
    uint32_t dataBytes = uint32_t(wav.mSamples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk header.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, wav.mChannels, 2);
    PutLe(out, wav.mRate, 4);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4.
    PutLe(out, wav.mRate * wav.mChannels * 2, 4);
    PutLe(out, wav.mChannels * 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    // The data size is always even, so no pad byte follows.
    for (int16_t s : wav.mSamples) {
        PutLe(out, uint16_t(s), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // False when the file cannot be opened or the single write fails.
    return bool(file);
}

} // namespace SoundAsset
