#pragma once
// The board-art renderer: the text map that board and card documents refer
// to by key, and textures drawn from a set's vector documents
// ("<name>.svg", found through the engine's file locations or in the folder
// given to init). Texts of a document are keys into the text map (unknown
// keys draw nothing); images are left out. A texture's sides are the asked
// ones rounded up to powers of two; a missing document gives a white
// texture of that size. Calls are recorded (Platform::Os::CallRecord).
// Main thread only.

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
