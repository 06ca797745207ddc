#pragma once
// Compiles a particle listing's readable source into "particle_listing.bin":
// u16 format version (not read by the game), u16 entry count, then per
// entry a u32 effect id and the effect's name as an i16 length and the
// bytes. The name is also the file name of the effect's data ("<name>.dat"
// beside the listing), so it is a plain file name.
//
// Source (JSON object): "effects": [{"id": number, "name": text}, ...];
// an empty list is a valid listing.

#include "PackWriter.h"

#include <json/json.h>

#include <string>
#include <vector>

class ParticleListingCompiler {
public:
    static const int kFormatVersion = 1;

    bool compile(const Json::Value& source);
    const std::vector<uint8_t>& bytes() const { return m_Writer.bytes(); }
    const std::string& error() const { return m_Error; }

private:
    bool fail(const std::string& message);

    PackWriter m_Writer;
    std::string m_Error;
};
