#pragma once
// The board-art renderer: the text map that board and card documents refer
// to by key, and textures generated from a set's documents. Until the art
// renderer is built, generateTexture makes a blank texture of the size the
// document would get (each side rounded up to a power of two) and records
// the call (Platform::Os::CallRecord). Main thread only.

#include <map>
#include <string>

namespace tarnex {
class TXTexture;
}

class VantrySVGRender {
public:
    static void init(const std::string& folder);
    static void deinit();
    static void clearImageHash();
    // A new texture (one reference for the caller) for document `name` of
    // the folder given to init, drawn at width x height; null without a
    // renderer.
    static tarnex::TXTexture* generateTexture(const char* name, int width, int height);

    // Texts by key; an existing key is overwritten.
    static void setText(const std::string& key, const std::string& value);
    static const std::map<std::string, std::string>& getTextMap() { return s_textMap; }
    static void clearTextMap() { s_textMap.clear(); }
    static const std::string& getFolder() { return s_folder; }
    static int roundUpToPowerOfTwo(int value);

private:
    static std::map<std::string, std::string> s_textMap;
    static std::string s_folder;
};
