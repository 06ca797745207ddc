#pragma once
// Binary values under string keys in the application's preferences. Each
// value is stored in a frame that lets a damaged or foreign value be refused:
//   u32 CRC-32 of the bytes from offset 4 on (reflected 0xEDB88320, initial
//       value 1, no final inversion), u32 payload length L, L payload bytes.
// Every save and erase synchronises the preferences file, except inside a
// Group, whose values reach the file together. Main thread only.

class VantryPreferences {
public:
    static constexpr int kBufferSize = 4000;
    static constexpr int kHeaderSize = 8;
    static constexpr int kMaxPayload = kBufferSize - kHeaderSize; // 3992

    // Frame version written by save: 1 framed; 0 stores no data (reading
    // version-0 values compares the raw size only).
    static int g_PrefVersion;

    // Stores `len` bytes under `key` and synchronises; 1 on success. A payload
    // above kMaxPayload, a negative length or a key the file cannot carry is
    // refused (0, nothing stored).
    static int save(const char* key, const void* data, int len);
    // 1 and the payload in `dst` when the value is intact and exactly `len`
    // bytes long; else 0 and `dst` unchanged.
    static int load(const char* key, void* dst, int len);
    // 1, a new array of the payload (release with delete[]) and its length
    // when the value is intact; else 0, null and 0.
    static int load(const char* key, unsigned char** out, int* outLen);
    // Removes the key and synchronises; 1 when the file was written.
    static int erase(const char* key);
    // 1 when the key has a value, intact or not.
    static int exists(const char* key);

    // The values of one change (a saved game's blob, record, log and index):
    // while a group is open, save and erase change the values in memory only
    // (and answer 1 when accepted), and the outermost group writes the file
    // once, so that after a crash the file holds all of them or none. A
    // group not committed commits when it ends.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        // Closes the group; 1 when the file was written (or nothing changed).
        // An inner group answers 1 and leaves the write to the outermost.
        int commit();

    private:
        bool m_bOpen = true;
    };

private:
    static int store(const char* key, const unsigned char* bytes, int length);

    static unsigned char m_buffer[kBufferSize];
    static int m_iGroupDepth;
    static bool m_bGroupChanged; // a value changed since the outermost group opened
};
