/*
 * Holds the core of the pull reader: construction, reset and the Read loop that parses one node
 * per call. Kinds whose option bit is off are parsed and skipped in the same call. Per-node fields
 * are cleared by ClearNode before each parse attempt, and the token buffer is reset with them. A
 * failure records the first result code and forces the current character to -1, so later Reads
 * return 0 at once. Document facts such as version and doctype ids outlive the nodes and are
 * cleared only by Reset.
 */
#include "files/xml/XmlReader.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/xml/XmlReaderInputStream.h"

#include <cstring>

namespace Qorv::XML {

namespace {

const char kAttributesName[] = "TavrinXml/XmlReader/Attributes";
const char kStrDupName[] = "TavrinXml/XmlReader/StrDup";
// 16 text pointers, enough for 8 name/value pairs.
constexpr size_t kInitialAttributeTexts = 16;

struct PredefinedEntity {
    const char* name;
    const char* text;
};

// Five entries, matching the five slots of m_Entities that Init fills.
const PredefinedEntity kPredefinedEntities[]
    = {{"amp", "&"}, {"apos", "'"}, {"quot", "\""}, {"lt", "<"}, {"gt", ">"}};

} // namespace

XmlReader::XmlReader(Allocator::ICoreAllocator* allocator, unsigned long blockSize)
    : m_pAllocator(allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    , m_Tokens(m_pAllocator, blockSize ? blockSize : XmlTokenBuffer::kDefaultBlockSize)
    , m_nBlockSize(blockSize ? blockSize : XmlTokenBuffer::kDefaultBlockSize)
{
    Init();
}

XmlReader::~XmlReader()
{
    Reset();
    // Reset's Init keeps the array, so it is freed here with the byte size it was allocated with.
    if (m_pAttributes)
        m_pAllocator->Free(m_pAttributes, m_nAttributeCapacity * sizeof(const char*));
}

void XmlReader::Init()
{
    // Allocated only once; a failed allocation leaves capacity 0.
    if (!m_pAttributes) {
        void* block
            = m_pAllocator->Alloc(kInitialAttributeTexts * sizeof(const char*), kAttributesName, 0);
        m_pAttributes = static_cast<const char**>(block);
        m_nAttributeCapacity = block ? kInitialAttributeTexts : 0;
    }
    // Restarting the count before refilling keeps repeated Init calls within the five slots.
    m_nEntityCount = 0;
    for (const PredefinedEntity& entity : kPredefinedEntities)
        m_Entities[m_nEntityCount++] = {entity.name, entity.text};
}

void XmlReader::Reset()
{
    while (m_pInput)
        PopInput();
    m_nChar = -1;
    FreeNamespaces();
    m_nEntityCount = 0;
    m_EntityResolver = nullptr;
    m_pEntityResolverData = nullptr;
    m_nResult = kResultOk;
    m_nDepth = 0;
    ClearNode();
    m_pPendingEntity = nullptr;
    m_bNodeReported = false;
    m_Tokens.Reset();
    ClearDocumentFacts();
    m_nLine = 1;
    m_nColumn = 0;
    m_nByteOffset = 0;
    // Runs last to restore the predefined entities that were cleared above; the options and block
    // size are untouched.
    Init();
}

void XmlReader::ClearNode()
{
    m_nNodeType = kTypeNone;
    m_bEmptyElement = false;
    m_bCData = false;
    m_pName = nullptr;
    m_pValue = nullptr;
    m_nValueLength = 0;
    m_nAttributeTexts = 0;
    m_pElementNamespace = nullptr;
}

void XmlReader::ClearDocumentFacts()
{
    m_Version[0] = '\0';
    m_Encoding[0] = '\0';
    m_bStandalone = true;
    StrFree(m_pDocTypeName);
    StrFree(m_pSystemId);
    StrFree(m_pPublicId);
    m_pDocTypeName = m_pSystemId = m_pPublicId = nullptr;
    m_bStartReported = false;
    m_bEndReported = false;
}

void XmlReader::SetEntityResolver(EntityResolver resolver, void* data)
{
    m_EntityResolver = resolver;
    m_pEntityResolverData = data;
}

int XmlReader::Read()
{
    if (m_nResult)
        return 0;
    // Applies the effect of the node the previous Read reported.
    FinishPreviousNode();
    // An entity found while parsing text is reported on a Read of its own before parsing resumes.
    if (m_pPendingEntity)
        return ReportPendingEntity();
    // Skipped nodes loop back and parse again.
    for (;;) {
        ClearNode();
        m_Tokens.Reset();
        RecordPosition();
        const Step step = ParseNode();
        // A complete node is reported even when reading the character after
        // it failed; that error ends the next Read.
        if (step == Step::kReported) {
            // A document start does not count as a reported node.
            if (m_nNodeType != kTypeStartDocument)
                m_bNodeReported = true;
            return 1;
        }
        // A skipped node that recorded an error also stops.
        if (step == Step::kFailed || m_nResult)
            return 0;
        if (step == Step::kEnd) {
            m_nNodeType = kTypeNone;
            return 0;
        }
    }
}

// Depth and namespace scope change only once the node that causes the change
// has been seen by the caller.
void XmlReader::FinishPreviousNode()
{
    // Example: after `<a>` is reported at depth 0, the next Read raises the depth to 1. After an
    // end tag or an empty element, the namespace declarations of the current depth are dropped.
    if (m_nNodeType == kTypeElement && !m_bEmptyElement)
        ++m_nDepth;
    else if (m_nNodeType == kTypeEndElement || m_nNodeType == kTypeElement)
        DropNamespaces(m_nDepth);
}

XmlReader::Step XmlReader::ParseNode()
{
    // Reported once, before any character is examined.
    if ((m_nOptions & kOptionDocument) && !m_bStartReported) {
        m_bStartReported = true;
        m_nNodeType = kTypeStartDocument;
        return Step::kReported;
    }
    if (m_nChar < 0) {
        if ((m_nOptions & kOptionDocument) && !m_bEndReported) {
            m_bEndReported = true;
            m_nNodeType = kTypeEndDocument;
            return Step::kReported;
        }
        return Step::kEnd;
    }
    // Anything other than '<' starts text.
    if (m_nChar != '<')
        return ParseText();
    // Consumes '<' so ParseMarkup starts at the character after it.
    ReadChar();
    return ParseMarkup();
}

int XmlReader::ReportPendingEntity()
{
    ClearNode();
    m_nNodeType = kTypeEntityRef;
    m_pName = m_pPendingEntity;
    m_pPendingEntity = nullptr;
    // The position saved when the entity was found replaces the position of the text node that
    // preceded it.
    m_nLine = m_nPendingLine;
    m_nColumn = m_nPendingColumn;
    m_nByteOffset = m_nPendingByteOffset;
    return 1;
}

XmlReader::Step XmlReader::Fail(uint32_t result)
{
    if (!m_nResult)
        m_nResult = result;
    // -1 makes the rest of the parse see end of input.
    m_nChar = -1;
    return Step::kFailed;
}

// The usual failure code, or the end-of-input one when the input ran out.
XmlReader::Step XmlReader::FailAt(uint32_t resultInside, uint32_t resultAtEnd)
{
    // Example: a comment cut off by the end of input fails with resultAtEnd instead of
    // resultInside.
    return Fail(m_nChar < 0 ? resultAtEnd : resultInside);
}

void XmlReader::RecordPosition()
{
    // With no input marked for positions, the position fields keep their last values.
    if (!m_pPositionInput)
        return;
    // Plus one, since reported lines count from 1.
    m_nLine = m_pPositionInput->mnLastLine + 1;
    m_nColumn = m_pPositionInput->mnLastColumn;
    m_nByteOffset = m_pPositionInput->mnByteOffset;
}

char* XmlReader::StrDup(const char* text, size_t length)
{
    // Allocates length + 1 bytes and terminates the copy; on failure it returns null and copies
    // nothing.
    char* copy = static_cast<char*>(m_pAllocator->Alloc(length + 1, kStrDupName, 0));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

void XmlReader::StrFree(char* text)
{
    // Null is ignored. The size is recomputed as strlen + 1.
    if (text)
        m_pAllocator->Free(text, std::strlen(text) + 1);
}

} // namespace Qorv::XML
