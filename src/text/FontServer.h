#pragma once
// The registry of the faces the text library can use, by family, and the
// factory and cache of their fonts. For a text style and a character it
// chooses the best face by a score, checks that the face shows the
// character, falls back to other faces when it does not, and makes a font of
// the style's size and rendering, kept in a cache per face. It also holds
// the compiled glyph effects by id.
//
// Family order: families are kept under their lower-cased names in one
// fixed order, the same on every machine: kLastResortFamily first, then the
// others sorted by their UTF-16 units. That order decides enumeration and
// the fallbacks of GetFont (a style whose families are missing gets the
// first family in order that shows the character, with option
// kOptionFallback, else the first family's first face), so the last-resort
// family is what every unknown family name ends up with.
//
// One thread at a time; nothing is locked.

#include "text/EffectsInstructionWord.h"
#include "text/FontDescription.h"
#include "text/FontTypes.h"
#include "text/TextStlAllocator.h"
#include "text/TextStyle.h"

#include <cstdint>
#include <vector>

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::IO {
class IStream;
}

namespace Qorv::Text {

class Font;
class FontSet;
class GlyphCache;
struct FaceData;

class FontServer {
public:
    enum Option : int {
        kOptionOutlineFirst = 1, // 1 to 5: passed to outline fonts (-1: not set)
        kOptionOutlineLast = 5,
        kOptionBitmapFirst = 6, // 6 and 7: passed to bitmap fonts (-1: not set)
        kOptionBitmapLast = 7,
        kOptionFallback = 8, // > 0: search every family for the character
        kOptionStrictFamily = 9, // >= 1 with bit 1: only the style's families
        kOptionCount = 10,
    };
    static constexpr uint32_t kMaxFonts = 32; // entries of a result array that are used
    static constexpr uint32_t kMaxEffectWords = 40;
    static constexpr const char16_t* kDefaultPatterns = u"*.tt?,*.otf,*.bmpFont,*.ffs";
    static constexpr const char16_t* kLastResortFamily = u"dejavu sans";

    // One registered face: where it is read from and what it is, with the
    // fonts made of it. Copies hold their own references.
    struct FaceSource {
        using FontList = std::vector<Font*, TextStlAllocator<Font*>>;

        explicit FaceSource(Allocator::ICoreAllocator* allocator = nullptr);
        FaceSource(const FaceSource& other);
        FaceSource(FaceSource&& other) noexcept;
        FaceSource& operator=(const FaceSource& other);
        ~FaceSource();

        IO::IStream* mpStream = nullptr; // one reference
        FontType mFontType = kFontTypeNone;
        FontDescription mDescription;
        uint8_t mFaceIndex = 0; // within a font collection
        FontList mFonts; // one reference each, in creation order
        FaceData* mpFaceData = nullptr; // outline faces; one reference

    private:
        void Acquire();
        void Drop();
    };

    struct Face {
        using SourceList = std::vector<FaceSource, TextStlAllocator<FaceSource>>;

        char16_t mFamily[FontDescription::kFamilyCapacity] = {}; // lower-cased
        bool mLastResort = false; // the family is kLastResortFamily
        SourceList mSources;
    };

    struct EffectEntry {
        uint32_t mId = 0;
        EffectsInstructionWord mWords[kMaxEffectWords] = {};
        uint32_t mCount = 0;
        Allocator::ICoreAllocator* mpAllocator = nullptr; // the entry's memory
    };

    // A null allocator means the text library's allocator.
    explicit FontServer(Allocator::ICoreAllocator* allocator);
    virtual ~FontServer();
    FontServer(const FontServer&) = delete;
    FontServer& operator=(const FontServer&) = delete;

    virtual bool Init();
    // Options 0 to 9; other indices are ignored (GetOption gives 0).
    virtual void SetOption(int option, int value);
    virtual int GetOption(int option) const;
    // Forgets every face (fonts nobody else holds are destroyed) and effect;
    // options, default style and glyph cache stay.
    virtual bool Shutdown();
    // Not owned; told when fonts go away.
    virtual void SetDefaultGlyphCache(GlyphCache* cache);
    virtual GlyphCache* GetDefaultGlyphCache();
    // The best font for the style (null: the default style) and character,
    // or null. The first min(fontCount, 32) entries of `fonts` receive the
    // fonts of the candidates, best first, each holding a reference; the
    // result carries a reference of its own only when it is not in the array.
    virtual Font* GetFont(const TextStyle* style, Font** fonts, uint32_t fontCount, char16_t c,
        Script script, bool cache);
    // As above, the candidates' fonts going into the set (which holds them).
    virtual Font* GetFont(const TextStyle* style, FontSet& fonts, uint32_t fontCount, char16_t c,
        Script script, bool cache);
    // Registers an open font as a face whose cache holds it; true when added.
    virtual bool AddFont(Font* font, FontDescription* description);
    // Copies up to `capacity` descriptions in family order; returns how many
    // faces there are.
    virtual uint32_t EnumerateFonts(FontDescription* descriptions, uint32_t capacity);
    // Frees the cached fonts that nobody else holds; returns how many.
    virtual uint32_t FreeUnusedFonts();
    // Registers the faces of a stream of the given type; returns how many
    // were added (a face registered already is not added again).
    virtual uint32_t AddFace(IO::IStream* stream, FontType type, FontDescription* description);
    // The same for a file; type 0 chooses by the extension (".bmpFont",
    // ".polygonFont", else outline).
    virtual uint32_t AddFace(const char16_t* path, FontType type, FontDescription* description);
    // Registers the files of a directory tree that match the comma-separated
    // patterns (null: kDefaultPatterns), in sorted order; returns the faces added.
    virtual uint32_t AddDirectory(const char16_t* directory, const char16_t* patterns);
    // Removes the family (any case); returns 0 or 1.
    virtual uint32_t RemoveFace(const char16_t* family);
    // A font of the face for the style, with a reference for the caller and,
    // with `cache`, one more in the face's cache; null on failure.
    virtual Font* CreateNewFont(FaceSource* source, const TextStyle& style, bool cache);
    virtual int GetFontDescriptionScore(const FontDescription& description, const TextStyle& style);
    // Adds a copy of the face to its family unless an equal one is there;
    // `description` receives the description of the added or equal face.
    virtual bool AddFaceSource(FaceSource& source, FontDescription* description);

    void SetAllocator(Allocator::ICoreAllocator* allocator);
    // A new, unopened font of the kind with one reference, or null.
    Font* CreateNewFont(FontType type);
    // Registers a program under `id`, replacing an earlier one; false for
    // more than kMaxEffectWords words or without memory.
    bool AddEffect(uint32_t id, const EffectsInstructionWord* words, uint32_t count);
    // The program registered under `id`, or null.
    const EffectEntry* FindEffect(uint32_t id) const;
    bool IsInitialized() const { return m_bInitialized; }

private:
    struct Candidate {
        FaceSource* mpSource;
        int mScore;
    };
    struct Candidates;
    struct StyleNames;
    using FaceList = std::vector<Face, TextStlAllocator<Face>>;
    using ScratchList = std::vector<Face*, TextStlAllocator<Face*>>;
    using EffectList = std::vector<EffectEntry*, TextStlAllocator<EffectEntry*>>;

    FaceList::iterator LowerBound(const char16_t* lowerName);
    Face* FindFace(const char16_t* lowerName);
    Face& FindOrAddFace(const char16_t* lowerName);
    void CollectCandidates(const TextStyle& style, char16_t c, Script script, bool ignored,
        bool asciiShortcut, Candidates& candidates);
    Font* MakeCandidateFonts(
        const TextStyle& style, Candidates& candidates, Font** fonts, uint32_t count, bool cache);
    bool IsStrictlyRejected(Font* result, const StyleNames& names) const;
    Font* FindCachedFont(FaceSource& source, const TextStyle& style);
    bool OpenBitmapFont(Font* font, FaceSource& source);
    bool OpenOutlineFont(Font* font, FaceSource& source, const TextStyle& style);
    void LoadBitmapTextures(Font* font, IO::IStream* stream);
    uint32_t AddOutlineFaces(FaceSource& source, FontDescription* description);
    uint32_t AddProbedFace(Font& font, FaceSource& source, FontDescription* description);
    void ApplyOptions(Font& font, int first, int last) const;
    void ForgetFont(const Font* font);
    void FreeEffects();

    bool m_bInitialized = false;
    int m_options[kOptionCount] = {-1, 1, -1, -1, -1, -1, -1, -1, 0, 0};
    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    TextStyle m_defaultStyle;
    FaceList m_faces; // in family order
    GlyphCache* m_pDefaultGlyphCache = nullptr;
    ScratchList m_scratch;
    EffectList m_effects;
};

} // namespace Qorv::Text
