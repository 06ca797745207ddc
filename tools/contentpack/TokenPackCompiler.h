#pragma once
// Compiles a token's readable source into its content pack "pack.bin": the
// pack head the content manager reads (format version, the particle effects
// the token wants) followed by the token definition the board reads, all
// little-endian, texts as an i16 length and the bytes.
//
// Source (JSON object):
//   "version": pack format version
//   "particleEffects": [effect id, ...]  ids looked up in the particle listings
//   "reserved": number                   stored by the reader, not used
//   "effects": [effect, ...]             the token's own effect records
//   "walkFollowsAnimation": bool          movement follows the walk clip's window
//   "walkSpeed": board units per second
//   "skeleton": model file name
//   "models": [{"model": "near" | "far", "label": text, "file": name, "scale": number}]
//   "animations": [{"slot": slot name, "file": clip file, "fps": number,
//                   "layer": integer, "effects": [effect, ...]}]
//   "sounds": [name or "", ...]           5 names, 7 for a speed-board token
// effect: {"event": id (number or "0x..." text), "node": name, "tint": bool, "attach": bool}
// Slot names: idle, startWalk, walk, stop, win, lose, fidget, leave, arrive,
// levelUp, levelDown.

#include "PackWriter.h"

#include <json/json.h>

#include <string>
#include <vector>

class TokenPackCompiler {
public:
    // A speed-board token carries 7 sound names instead of 5.
    bool compile(const Json::Value& source, bool speedBoard);
    const std::vector<uint8_t>& bytes() const { return m_Writer.bytes(); }
    const std::string& error() const { return m_Error; }

private:
    bool head(const Json::Value& source);
    bool effects(const Json::Value& list, const std::string& where);
    bool models(const Json::Value& list);
    bool animations(const Json::Value& list);
    bool sounds(const Json::Value& list, bool speedBoard);
    bool text(const Json::Value& value, int maxLen, const std::string& where);
    bool count(const Json::Value& list, const std::string& where);
    bool flag(const Json::Value& value, const std::string& where);
    void f32(double v);
    bool fail(const std::string& message);

    PackWriter m_Writer;
    std::string m_Error;
};
