/*
 * Builds OpenType GSUB tables as byte strings from plain spec structs, so tests can feed exact
 * tables to the shaping code. Each table is made by a Layout: a fixed header is written first,
 * with zero placeholders where 16-bit offsets go, and the sub-tables it points to are queued with
 * Point. Done then appends each queued piece in order and patches its placeholder with the piece's
 * position, measured from the start of the header. Gsub nests these calls into the script list,
 * feature list and lookup list. The other public builders make the sub-tables that lookups hold.
 */
#include "text/GsubBuilder.h"

namespace TextTest {

namespace {

// Pieces placed one after another behind a header whose offset fields
// point at them.
struct Layout {
    // Header bytes written so far; offsets patched by Done are measured from its first byte, which
    // is also the table's first byte.
    Bytes head;
    // Pieces in the order Point queued them; that order is their order in the output.
    std::vector<std::pair<size_t, Bytes>> pieces; // offset field in head, piece

    // field is the byte position of a 16-bit placeholder in head; it may be recorded just before
    // the placeholder is written, since patching waits for Done.
    void Point(size_t field, const Bytes& piece) { pieces.emplace_back(field, piece); }
    // Each piece's offset is the output size just before it is appended: with a 6-byte head and
    // pieces of 4 and 10 bytes, the fields get 6 and 10.
    Bytes Done()
    {
        Bytes out = head;
        for (auto& [field, piece] : pieces) {
            out.Patch16(field, static_cast<uint32_t>(out.Size()));
            out.Append(piece);
        }
        return out;
    }
};

// LangSys table: lookup order 0, required feature index 0xFFFF (none), then the feature count and
// the feature indices.
Bytes LangSys(const std::vector<uint16_t>& features)
{
    Bytes out;
    out.U16(0).U16(0xFFFF).U16(static_cast<uint32_t>(features.size()));
    for (uint16_t index : features) {
        out.U16(index);
    }
    return out;
}

Bytes Script(const ScriptSpec& spec)
{
    Layout layout;
    // The first 16 bits are the default LangSys offset; it stays 0 (no default) unless hasDefault
    // points it below.
    layout.head.U16(0).U16(static_cast<uint32_t>(spec.langSys.size()));
    for (const LangSysSpec& langSys : spec.langSys) {
        layout.head.Tag(langSys.tag.c_str());
        // Each LangSys record is a tag followed by an offset placeholder, so the field position is
        // the head size right after the tag.
        layout.Point(layout.head.Size(), LangSys(langSys.features));
        layout.head.U16(0);
    }
    if (spec.hasDefault) {
        // Queued after the named LangSys tables, so the default one is placed last in the output.
        layout.Point(0, LangSys(spec.defaultFeatures));
    }
    return layout.Done();
}

// Count followed by tag and offset records, the shape shared by the script list and the feature
// list.
Bytes TaggedList(const std::vector<std::pair<std::string, Bytes>>& entries)
{
    Layout layout;
    layout.head.U16(static_cast<uint32_t>(entries.size()));
    for (const auto& [tag, piece] : entries) {
        layout.head.Tag(tag.c_str());
        layout.Point(layout.head.Size(), piece);
        layout.head.U16(0);
    }
    return layout.Done();
}

Bytes Lookup(const LookupSpec& spec)
{
    Layout layout;
    // Lookup table: type, lookup flag 0, sub-table count, then one offset per sub-table in the
    // given order.
    layout.head.U16(spec.type).U16(0).U16(static_cast<uint32_t>(spec.subTables.size()));
    for (const Bytes& subTable : spec.subTables) {
        layout.Point(layout.head.Size(), subTable);
        layout.head.U16(0);
    }
    return layout.Done();
}

Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t word : words) {
        out.U16(word);
    }
    return out;
}

} // namespace

// Feature tables are built inline as feature params offset 0, lookup count and lookup indices;
// scripts and lookups go through their own builders.
Bytes Gsub(const std::vector<ScriptSpec>& scripts, const std::vector<FeatureSpec>& features,
    const std::vector<LookupSpec>& lookups)
{
    std::vector<std::pair<std::string, Bytes>> scriptEntries, featureEntries;
    for (const ScriptSpec& script : scripts) {
        scriptEntries.emplace_back(script.tag, Script(script));
    }
    for (const FeatureSpec& feature : features) {
        Bytes table;
        table.U16(0).U16(static_cast<uint32_t>(feature.lookups.size()));
        for (uint16_t index : feature.lookups) {
            table.U16(index);
        }
        featureEntries.emplace_back(feature.tag, table);
    }
    Layout list;
    list.head.U16(static_cast<uint32_t>(lookups.size()));
    for (const LookupSpec& lookup : lookups) {
        list.Point(list.head.Size(), Lookup(lookup));
        list.head.U16(0);
    }
    Layout gsub;
    // Version 1.0 as a 32-bit value, then placeholders at bytes 4, 6 and 8 for the script list,
    // feature list and lookup list offsets.
    gsub.head.U32(0x00010000).U16(0).U16(0).U16(0);
    gsub.Point(4, TaggedList(scriptEntries));
    gsub.Point(6, TaggedList(featureEntries));
    gsub.Point(8, list.Done());
    return gsub.Done();
}

// Coverage format 1: glyphs are written in the given order, with no sorting or duplicate check.
Bytes Coverage1(const std::vector<uint16_t>& glyphs)
{
    Bytes out;
    out.U16(1).U16(static_cast<uint32_t>(glyphs.size()));
    for (uint16_t glyph : glyphs) {
        out.U16(glyph);
    }
    return out;
}

// Coverage format 2: each range must hold at least three values (start glyph, end glyph, start
// coverage index); only the first three are read.
Bytes Coverage2(const std::vector<std::vector<uint16_t>>& ranges)
{
    Bytes out;
    out.U16(2).U16(static_cast<uint32_t>(ranges.size()));
    for (const auto& range : ranges) {
        out.U16(range[0]).U16(range[1]).U16(range[2]);
    }
    return out;
}

// Class definition format 1: start glyph, count, then one class value per glyph from first onward.
Bytes ClassDef1(uint16_t first, const std::vector<uint16_t>& classes)
{
    Bytes out;
    out.U16(1).U16(first).U16(static_cast<uint32_t>(classes.size()));
    for (uint16_t value : classes) {
        out.U16(value);
    }
    return out;
}

Bytes Single2WithCoverage(const Bytes& coverage, const std::vector<uint16_t>& substitutes)
{
    Layout layout;
    // Format 2, coverage placeholder at byte 2, then the substitute count and glyphs; the coverage
    // table follows them.
    layout.head.U16(2).U16(0).U16(static_cast<uint32_t>(substitutes.size()));
    for (uint16_t glyph : substitutes) {
        layout.head.U16(glyph);
    }
    layout.Point(2, coverage);
    return layout.Done();
}

Bytes Single2(const std::vector<uint16_t>& covered, const std::vector<uint16_t>& substitutes)
{
    return Single2WithCoverage(Coverage1(covered), substitutes);
}

// Ligature substitution format 1; each set is its own Layout, so ligature offsets are relative to
// their set and set offsets to this sub-table.
Bytes Ligatures(
    const std::vector<uint16_t>& covered, const std::vector<std::vector<LigatureSpec>>& sets)
{
    Layout layout;
    layout.head.U16(1).U16(0).U16(static_cast<uint32_t>(sets.size()));
    for (const auto& set : sets) {
        Layout setLayout;
        setLayout.head.U16(static_cast<uint32_t>(set.size()));
        for (const LigatureSpec& ligature : set) {
            Bytes table;
            // componentCount is written as given, not taken from the size of components, so the
            // two may disagree.
            table.U16(ligature.glyph).U16(ligature.componentCount);
            for (uint16_t component : ligature.components) {
                table.U16(component);
            }
            setLayout.Point(setLayout.head.Size(), table);
            setLayout.head.U16(0);
        }
        layout.Point(layout.head.Size(), setLayout.Done());
        layout.head.U16(0);
    }
    layout.Point(2, Coverage1(covered));
    return layout.Done();
}

Bytes ChainContext2(const std::vector<uint16_t>& covered, const std::vector<ChainRuleSpec>& rules)
{
    Layout set;
    set.head.U16(static_cast<uint32_t>(rules.size()));
    for (const ChainRuleSpec& rule : rules) {
        Bytes table;
        table.U16(static_cast<uint32_t>(rule.backtrack.size()));
        for (uint16_t value : rule.backtrack) {
            table.U16(value);
        }
        table.U16(rule.inputCount);
        for (uint16_t value : rule.input) {
            table.U16(value);
        }
        table.U16(static_cast<uint32_t>(rule.lookahead.size()));
        for (uint16_t value : rule.lookahead) {
            table.U16(value);
        }
        // The record count is half the records vector: records are flat pairs of values, and an
        // odd trailing value is still written.
        table.U16(static_cast<uint32_t>(rule.records.size() / 2));
        for (uint16_t value : rule.records) {
            table.U16(value);
        }
        set.Point(set.head.Size(), table);
        set.head.U16(0);
    }
    Layout layout;
    // Format 2 with placeholders for coverage (2), backtrack, input and lookahead class
    // definitions (4, 6, 8), a class set count of 1 (10) and the one class set offset (12);
    // backtrack and lookahead stay 0.
    layout.head.U16(2).U16(0).U16(0).U16(0).U16(0).U16(1).U16(0);
    layout.Point(2, Coverage1(covered));
    // Input class definition: glyph 1 in class 1, every other glyph class 0; every rule lands in
    // the one class set.
    layout.Point(6, ClassDef1(1, {1}));
    layout.Point(12, set.Done());
    return layout.Done();
}

Bytes Context2(const std::vector<uint16_t>& covered, const std::vector<ContextRuleSpec>& rules,
    const Bytes& classDef)
{
    Layout set;
    set.head.U16(static_cast<uint32_t>(rules.size()));
    for (const ContextRuleSpec& rule : rules) {
        Bytes table;
        // glyphCount is written as given; classes are written in full after it, whatever their
        // number.
        table.U16(rule.glyphCount).U16(static_cast<uint32_t>(rule.records.size() / 2));
        for (uint16_t value : rule.classes) {
            table.U16(value);
        }
        for (uint16_t value : rule.records) {
            table.U16(value);
        }
        set.Point(set.head.Size(), table);
        set.head.U16(0);
    }
    Layout layout;
    // Format 2 with coverage at 2, class definition at 4, a class set count of 1 and its offset at
    // 8.
    layout.head.U16(2).U16(0).U16(0).U16(1).U16(0);
    layout.Point(2, Coverage1(covered));
    layout.Point(4, classDef);
    layout.Point(8, set.Done());
    return layout.Done();
}

Bytes Extension(uint16_t type, const Bytes& inner)
{
    // Extension format 1 and the wrapped lookup type, then a 32-bit offset of 8, the size of this
    // header, so the inner sub-table starts right after it.
    Bytes out = Words({1, type});
    out.U32(8);
    out.Append(inner);
    return out;
}

} // namespace TextTest
