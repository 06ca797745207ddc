// The font server's registry: face records and their references, the
// family order, removal, enumeration, freeing of unused fonts and effects.
#include "text/FontServer.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/StringFunctions.h"
#include "files/io/IStream.h"
#include "text/FaceData.h"
#include "text/Font.h"
#include "text/GlyphCache.h"
#include "text/TextLibrary.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace Qorv::Text {

namespace {

// Initial capacities: kInPlaceFamilies for the family list, kInPlaceFaces for the font, source and
// scratch lists.
constexpr size_t kInPlaceFamilies = 8;
constexpr size_t kInPlaceFaces = 4;
constexpr const char* kRegistryName = "QorvText/FontServer";

bool IsLastResort(const char16_t* lowerName)
{
    return StdC::Strcmp(lowerName, FontServer::kLastResortFamily) == 0;
}

} // namespace

FontServer::FaceSource::FaceSource(Allocator::ICoreAllocator* allocator)
    : mFonts(FontList::allocator_type(allocator, kRegistryName))
{
    mFonts.reserve(kInPlaceFaces);
}

FontServer::FaceSource::FaceSource(const FaceSource& other)
    : mpStream(other.mpStream)
    , mFontType(other.mFontType)
    , mDescription(other.mDescription)
    , mFaceIndex(other.mFaceIndex)
    , mFonts(other.mFonts)
    , mpFaceData(other.mpFaceData)
{
    // The copy shares the other source's fonts, stream and face data, so each gains one reference,
    // which this source's Drop later gives back.
    Acquire();
}

FontServer::FaceSource::FaceSource(FaceSource&& other) noexcept
    : mpStream(std::exchange(other.mpStream, nullptr))
    , mFontType(other.mFontType)
    , mDescription(other.mDescription)
    , mFaceIndex(other.mFaceIndex)
    , mFonts(std::move(other.mFonts))
    , mpFaceData(std::exchange(other.mpFaceData, nullptr))
{
    // Cleared so the moved-from source, whose destructor still runs Drop, releases none of the
    // fonts now held here.
    other.mFonts.clear();
}

FontServer::FaceSource& FontServer::FaceSource::operator=(const FaceSource& other)
{
    if (this != &other) {
        // Gives back this source's own references before taking the other's; the self check keeps
        // a source from releasing what it would re-acquire.
        Drop();
        mpStream = other.mpStream;
        mFontType = other.mFontType;
        mDescription = other.mDescription;
        mFaceIndex = other.mFaceIndex;
        mFonts = other.mFonts;
        mpFaceData = other.mpFaceData;
        Acquire();
    }
    return *this;
}

FontServer::FaceSource::~FaceSource()
{
    Drop();
}

void FontServer::FaceSource::Acquire()
{
    for (Font* font : mFonts) {
        font->AddRef();
    }
    if (mpStream) {
        mpStream->AddRef();
    }
    if (mpFaceData) {
        mpFaceData->AddRef();
    }
}

void FontServer::FaceSource::Drop()
{
    for (Font* font : mFonts) {
        font->Release();
    }
    // Cleared after releasing so a later Drop releases nothing twice.
    mFonts.clear();
    if (IO::IStream* stream = std::exchange(mpStream, nullptr)) {
        stream->Release();
    }
    if (FaceData* data = std::exchange(mpFaceData, nullptr)) {
        data->Release();
    }
}

FontServer::FontServer(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
    , m_faces(FaceList::allocator_type(m_pAllocator, kRegistryName))
    , m_scratch(ScratchList::allocator_type(m_pAllocator, kRegistryName))
    , m_effects(EffectList::allocator_type(m_pAllocator, kRegistryName))
{
    m_faces.reserve(kInPlaceFamilies);
    m_scratch.reserve(kInPlaceFaces);
}

FontServer::~FontServer()
{
    // A qualified call, so this class's Shutdown runs whatever overrides exist.
    FontServer::Shutdown();
}

void FontServer::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    m_pAllocator = allocator ? allocator : GetLibraryAllocator();
    // Moves every face into a list built on the new allocator, keeping the family order, then
    // swaps it in.
    FaceList faces(FaceList::allocator_type(m_pAllocator, kRegistryName));
    faces.reserve(std::max(m_faces.size(), kInPlaceFamilies));
    std::move(m_faces.begin(), m_faces.end(), std::back_inserter(faces));
    m_faces = std::move(faces);
    m_scratch = ScratchList(ScratchList::allocator_type(m_pAllocator, kRegistryName));
    m_scratch.reserve(kInPlaceFaces);
    // Only the pointer list moves to the new allocator; each entry stays where it is and is later
    // freed through the allocator stored in it.
    EffectList effects(m_effects.begin(), m_effects.end(),
        EffectList::allocator_type(m_pAllocator, kRegistryName));
    m_effects = std::move(effects);
}

bool FontServer::Init()
{
    m_bInitialized = true;
    return true;
}

void FontServer::SetOption(int option, int value)
{
    // Options outside 0 to kOptionCount-1 are ignored here and read back as 0 by GetOption.
    if (option >= 0 && option < kOptionCount) {
        m_options[option] = value;
    }
}

int FontServer::GetOption(int option) const
{
    return option >= 0 && option < kOptionCount ? m_options[option] : 0;
}

bool FontServer::Shutdown()
{
    // Fonts that only the registry holds die now: the glyph cache must not
    // keep their glyphs for a later font at the same address.
    for (Face& face : m_faces) {
        for (FaceSource& source : face.mSources) {
            for (Font* font : source.mFonts) {
                // A count of 1 means the registry's own reference is the only one left.
                if (font->GetRefCount() <= 1) {
                    ForgetFont(font);
                }
            }
        }
    }
    // Clearing destroys every face source, whose Drop releases its fonts, streams and face data;
    // fonts still held elsewhere survive with one less reference.
    m_faces.clear();
    m_scratch.clear();
    FreeEffects();
    m_bInitialized = false;
    return true;
}

void FontServer::SetDefaultGlyphCache(GlyphCache* cache)
{
    m_pDefaultGlyphCache = cache;
}

GlyphCache* FontServer::GetDefaultGlyphCache()
{
    return m_pDefaultGlyphCache;
}

void FontServer::ForgetFont(const Font* font)
{
    if (m_pDefaultGlyphCache) {
        m_pDefaultGlyphCache->RemoveTextureInfo(font);
    }
}

// The family order: the last-resort family first, then the UTF-16 order of
// the lower-cased names.
FontServer::FaceList::iterator FontServer::LowerBound(const char16_t* lowerName)
{
    const bool last = IsLastResort(lowerName);
    return std::lower_bound(
        m_faces.begin(), m_faces.end(), lowerName, [last](const Face& face, const char16_t* name) {
            // The last-resort face sorts before every other name and ties only with itself:
            // searching for it stops at the first face, and other names skip past it to plain
            // string order.
            if (face.mLastResort || last) {
                return face.mLastResort && !last;
            }
            return StdC::Strcmp(face.mFamily, name) < 0;
        });
}

FontServer::Face* FontServer::FindFace(const char16_t* lowerName)
{
    auto at = LowerBound(lowerName);
    return at != m_faces.end() && StdC::Strcmp(at->mFamily, lowerName) == 0 ? &*at : nullptr;
}

FontServer::Face& FontServer::FindOrAddFace(const char16_t* lowerName)
{
    auto at = LowerBound(lowerName);
    if (at != m_faces.end() && StdC::Strcmp(at->mFamily, lowerName) == 0) {
        return *at;
    }
    Face face;
    // From AddFaceSource the name is always shorter than kFamilyCapacity, so it is copied whole.
    StdC::Strlcpy(face.mFamily, lowerName, FontDescription::kFamilyCapacity);
    face.mLastResort = IsLastResort(face.mFamily);
    face.mSources = Face::SourceList(Face::SourceList::allocator_type(m_pAllocator, kRegistryName));
    face.mSources.reserve(kInPlaceFaces);
    // Inserting at the lower bound keeps the list sorted for the next binary search.
    return *m_faces.insert(at, std::move(face));
}

bool FontServer::AddFaceSource(FaceSource& source, FontDescription* description)
{
    const char16_t* family = source.mDescription.mFamily;
    const size_t length
        = std::find(family, family + FontDescription::kFamilyCapacity, u'\0') - family;
    // A family with no NUL within kFamilyCapacity units is rejected before anything is registered.
    if (length >= FontDescription::kFamilyCapacity) {
        return false;
    }
    char16_t lower[FontDescription::kFamilyCapacity] = {};
    std::copy(family, family + length, lower);
    // Families are keyed by the lower-cased name, so "Serif" and "SERIF" land in one face.
    StdC::Strlwr(lower);
    Face& face = FindOrAddFace(lower);
    const FontDescription& d = source.mDescription;
    for (const FaceSource& known : face.mSources) {
        const FontDescription& k = known.mDescription;
        // Sources agreeing in size, style, weight, smoothing, effect and case-insensitive family
        // are duplicates; stretch, pitch, variant and colours are not compared.
        if (k.mSize == d.mSize && k.mStyle == d.mStyle && k.mWeight == d.mWeight
            && k.mSmooth == d.mSmooth && k.mEffect == d.mEffect
            && StdC::Stricmp(k.mFamily, d.mFamily) == 0) {
            if (description) {
                *description = k;
            }
            return false;
        }
    }
    // push_back copies the source, which takes its own references; the caller's source keeps its
    // own.
    face.mSources.push_back(source);
    if (description) {
        *description = face.mSources.back().mDescription;
    }
    return true;
}

uint32_t FontServer::RemoveFace(const char16_t* family)
{
    if (!family) {
        return 0;
    }
    uint32_t removed = 0;
    for (auto face = m_faces.begin(); face != m_faces.end();) {
        if (StdC::Stricmp(face->mFamily, family) != 0) {
            ++face;
            continue;
        }
        for (const FaceSource& source : face->mSources) {
            for (const Font* font : source.mFonts) {
                // Fonts are purged from the glyph cache before erasing releases them, whatever
                // their reference count.
                ForgetFont(font);
            }
        }
        face = m_faces.erase(face);
        ++removed;
    }
    return removed;
}

uint32_t FontServer::EnumerateFonts(FontDescription* descriptions, uint32_t capacity)
{
    uint32_t count = 0;
    for (const Face& face : m_faces) {
        for (const FaceSource& source : face.mSources) {
            // Every source is counted even past capacity, so a null or short array still yields
            // the total needed.
            if (descriptions && count < capacity) {
                descriptions[count] = source.mDescription;
            }
            ++count;
        }
    }
    return count;
}

uint32_t FontServer::FreeUnusedFonts()
{
    uint32_t freed = 0;
    for (Face& face : m_faces) {
        for (FaceSource& source : face.mSources) {
            std::erase_if(source.mFonts, [this, &freed](Font* font) {
                // A result of 2 means the registry held the only reference: two Releases drop this
                // probe and the registry's, destroying the font. Otherwise the probe is undone.
                if (font->AddRef() != 2) {
                    font->Release();
                    return false;
                }
                ForgetFont(font);
                font->Release();
                font->Release();
                ++freed;
                return true;
            });
        }
    }
    return freed;
}

bool FontServer::AddEffect(uint32_t id, const EffectsInstructionWord* words, uint32_t count)
{
    // Up to kMaxEffectWords words; words may be null only when count is 0.
    if (count > kMaxEffectWords || (count > 0 && !words)) {
        return false;
    }
    // Allocated before the old entry with this id is removed, so a failed allocation leaves the
    // old program in place.
    void* memory = m_pAllocator->Alloc(sizeof(EffectEntry), "QorvText/Effect", 0);
    if (!memory) {
        return false;
    }
    auto existing = std::find_if(m_effects.begin(), m_effects.end(),
        [id](const EffectEntry* entry) { return entry->mId == id; });
    // A replaced entry is freed through the allocator it was made with, and the new one is
    // appended at the end.
    if (existing != m_effects.end()) {
        (*existing)->mpAllocator->Free(*existing, sizeof(EffectEntry));
        m_effects.erase(existing);
    }
    auto* entry = new (memory) EffectEntry;
    entry->mpAllocator = m_pAllocator;
    entry->mId = id;
    entry->mCount = count;
    std::copy(words, words + count, entry->mWords);
    m_effects.push_back(entry);
    return true;
}

const FontServer::EffectEntry* FontServer::FindEffect(uint32_t id) const
{
    for (const EffectEntry* entry : m_effects) {
        if (entry->mId == id) {
            return entry;
        }
    }
    return nullptr;
}

void FontServer::FreeEffects()
{
    for (EffectEntry* entry : m_effects) {
        // Each entry is freed through its own stored allocator, which may differ from the server's
        // after SetAllocator.
        entry->mpAllocator->Free(entry, sizeof(EffectEntry));
    }
    m_effects.clear();
}

} // namespace Qorv::Text
