#pragma once
// Builds glyph substitution tables for the table reader's tests from a
// readable description; every offset is laid out by the builder.

#include "text/TextTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TextTest {

struct LangSysSpec {
    std::string tag;
    std::vector<uint16_t> features;
};

struct ScriptSpec {
    std::string tag;
    std::vector<uint16_t> defaultFeatures = {};
    std::vector<LangSysSpec> langSys = {};
    bool hasDefault = true;
};

struct FeatureSpec {
    std::string tag;
    std::vector<uint16_t> lookups;
};

struct LookupSpec {
    uint16_t type;
    std::vector<Bytes> subTables;
};

Bytes Gsub(const std::vector<ScriptSpec>& scripts, const std::vector<FeatureSpec>& features,
    const std::vector<LookupSpec>& lookups);

Bytes Coverage1(const std::vector<uint16_t>& glyphs);
// {start, end, start index} ranges.
Bytes Coverage2(const std::vector<std::vector<uint16_t>>& ranges);
Bytes ClassDef1(uint16_t first, const std::vector<uint16_t>& classes);

// Single substitution, format 2, of the covered glyphs.
Bytes Single2(const std::vector<uint16_t>& covered, const std::vector<uint16_t>& substitutes);
Bytes Single2WithCoverage(const Bytes& coverage, const std::vector<uint16_t>& substitutes);
struct LigatureSpec {
    uint16_t glyph;
    uint16_t componentCount;
    std::vector<uint16_t> components;
};
// One ligature set per covered first glyph.
Bytes Ligatures(
    const std::vector<uint16_t>& covered, const std::vector<std::vector<LigatureSpec>>& sets);
struct ChainRuleSpec {
    std::vector<uint16_t> backtrack;
    uint16_t inputCount;
    std::vector<uint16_t> input;
    std::vector<uint16_t> lookahead;
    std::vector<uint16_t> records; // sequence index, lookup index, ...
};
// Chained context format 2 with one class set (class 0) of the given rules.
Bytes ChainContext2(const std::vector<uint16_t>& covered, const std::vector<ChainRuleSpec>& rules);
struct ContextRuleSpec {
    uint16_t glyphCount;
    std::vector<uint16_t> classes;
    std::vector<uint16_t> records;
};
// Context format 2 with one class set and the given class definition.
Bytes Context2(const std::vector<uint16_t>& covered, const std::vector<ContextRuleSpec>& rules,
    const Bytes& classDef);
// An extension sub-table pointing at `inner` of `type`.
Bytes Extension(uint16_t type, const Bytes& inner);

} // namespace TextTest
