#pragma once
// Pull reader for XML 1.0 text. Each Read parses the next node (start tag, end
// tag, text, comment, processing instruction, declaration) and leaves its type,
// name, value and attributes in the reader until the next Read. Input comes
// from a stack of byte streams in UTF-8 or UTF-16; the predefined entities and
// character references are expanded; namespace declarations are tracked and
// prefixes can be renamed to registered ones. Nothing throws: failures are
// recorded as the first result code and end the reading.

#include <cstddef>
#include <cstdint>

#include "files/xml/XmlTokenBuffer.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}
namespace Qorv::IO {
class IStream;
}

namespace Qorv::XML {

class XmlReader {
public:
    enum NodeType : int32_t {
        kTypeNone = 0, // nothing read yet, or the input ended
        kTypeStartDocument = 1, // only with kOptionDocument
        kTypeEndDocument = 2, // only with kOptionDocument
        kTypeElement = 3, // start tag or empty-element tag
        kTypeEndElement = 4,
        kTypeComment = 5,
        kTypeCharacters = 6, // text or a CDATA section
        kTypeProcessingInstruction = 7,
        kTypeXmlDeclaration = 8, // content goes to the document facts
        kTypeEntityRef = 9, // undeclared entity, only with kOptionEntityRefs
        kTypeDocType = 10,
        kTypeEntityDecl = 11,
        kTypeElementDecl = 12,
        kTypeAttlistDecl = 13,
        kTypeNotationDecl = 14
    };

    // Elements, end tags and text are always reported; other kinds are parsed
    // and skipped unless their bit is set.
    enum Option : uint32_t {
        kOptionComments = 0x01,
        kOptionProcessingInstructions = 0x02,
        kOptionDocType = 0x04,
        kOptionDocument = 0x08, // start and end of document
        kOptionXmlDeclaration = 0x10,
        kOptionDeclarations = 0x20, // ENTITY, ELEMENT, ATTLIST, NOTATION
        kOptionEntityRefs = 0x80 // undeclared entity in text: a node, not an error
    };

    enum ReadEncoding : int32_t {
        kEncodingDetect = 0,
        kEncodingUTF8 = 1,
        kEncodingUTF16LE = 2,
        kEncodingUTF16BE = 3
    };

    // Result codes; 0 is no error. The first one recorded stays.
    enum Result : uint32_t {
        kResultOk = 0,
        kResultDecoderFailed = 0x2a7c0001,
        kResultStreamReadFailed = 0x2a7c0002,
        kResultNoMemory = 0x2a7c0003, // also any other allocation that fails
        kResultUnknownEncoding = 0x2a7c0004,
        kResultInvalidByteSequence = 0x2a7c0005,
        kResultTruncatedCharacter = 0x2a7c0006,
        kResultTooManyInputs = 0x2a7c0007,
        kResultMalformedMarkup = 0x2a7c0008,
        kResultInvalidName = 0x2a7c0009,
        kResultUnexpectedEnd = 0x2a7c000a,
        kResultUndeclaredEntity = 0x2a7c000b,
        kResultBadCharacterRef = 0x2a7c000c,
        kResultUnterminatedRef = 0x2a7c000d,
        kResultUnterminatedInstruction = 0x2a7c000f
    };

    static constexpr int kMaxInputs = 16;

    // Called for an entity that is not predefined: sets `replacement` and
    // answers 1 when it resolves the name.
    using EntityResolver = int (*)(void* data, const char* name, const char** replacement);

    // allocator null selects the default allocator; blockSize 0 means 4096.
    explicit XmlReader(Allocator::ICoreAllocator* allocator = nullptr, unsigned long blockSize = 0);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    void Init();
    // Back to the constructed state; keeps allocator, options and block size.
    void Reset();

    // Pushes a stream on top of the input stack (one reference is held while
    // it is there). `name` marks an input that supplies positions; a bufferSize
    // below 1 selects the block size. Failures go to the result code.
    void PushInputStream(IO::IStream* stream, ReadEncoding encoding, const char* name = nullptr,
        long bufferSize = 0);

    // 1 when a node is ready; 0 at the end of the input or on an error.
    int Read();

    void SetOptions(uint32_t options) { m_nOptions = options; }
    uint32_t GetOptions() const { return m_nOptions; }
    // Names in `namespaceName` are renamed to `preferredPrefix`:local. Takes
    // effect for declarations read afterwards. False when out of memory.
    bool RegisterNamespace(const char* namespaceName, const char* preferredPrefix);
    void SetEntityResolver(EntityResolver resolver, void* data);

    // The current node; texts stay valid until the next Read or Reset.
    NodeType GetNodeType() const { return m_nNodeType; }
    const char* GetName() const { return m_pName ? m_pName : ""; }
    const char* GetValue() const { return m_pValue ? m_pValue : ""; }
    size_t GetValueLength() const { return m_nValueLength; }
    bool IsEmptyElement() const { return m_bEmptyElement; }
    bool IsCData() const { return m_bCData; }
    int GetDepth() const { return m_nDepth; }
    uint32_t GetResult() const { return m_nResult; }
    // Attributes of an element as name/value pairs.
    size_t GetAttributeCount() const { return m_nAttributeTexts / 2; }
    const char* GetAttributeName(size_t i) const { return m_pAttributes[2 * i]; }
    const char* GetAttributeValue(size_t i) const { return m_pAttributes[2 * i + 1]; }
    // The raw list: name, value, name, value... for elements; the tokens of a
    // declaration for declarations.
    size_t GetAttributeTextCount() const { return m_nAttributeTexts; }
    const char* GetAttributeText(size_t i) const { return m_pAttributes[i]; }
    // Namespace name that applies to the element's prefix, or null.
    const char* GetElementNamespace() const;

    // Document facts.
    const char* GetVersion() const { return m_Version; }
    const char* GetEncoding() const { return m_Encoding; }
    bool IsStandalone() const { return m_bStandalone; }
    const char* GetDocTypeName() const { return m_pDocTypeName; }
    const char* GetSystemId() const { return m_pSystemId; }
    const char* GetPublicId() const { return m_pPublicId; }

    // Position of the current node: line from 1, column from 0, byte offset
    // in the input that supplies positions.
    int32_t GetLine() const { return m_nLine; }
    int32_t GetColumn() const { return m_nColumn; }
    int64_t GetByteOffset() const { return m_nByteOffset; }

    struct InputStream; // private to the reader's sources

protected:
    struct NSDeclaration;
    struct RegisteredNamespace;
    struct Entity {
        const char* mpName;
        const char* mpText;
    };
    enum class Step { kReported, kSkipped, kEnd, kFailed };
    enum class RefResult { kDone, kPending, kFailed };

    // XmlReader.cpp
    void ClearNode();
    void ClearDocumentFacts();
    void FinishPreviousNode();
    Step ParseNode();
    int ReportPendingEntity();
    Step Fail(uint32_t result);
    Step FailAt(uint32_t resultInside, uint32_t resultAtEnd);
    void RecordPosition();
    char* StrDup(const char* text, size_t length);
    void StrFree(char* text);
    // XmlReader_input.cpp
    InputStream* NewInput(IO::IStream* stream, const char* name, long bufferSize);
    bool StartInput(InputStream& input, ReadEncoding encoding);
    bool DetectEncoding(InputStream& input);
    void FreeInput(InputStream* input);
    void FailDecoding(int answer);
    void ReadChar(); // inline in XmlReaderInputStream.h
    void PopInput();
    void UpdatePositionInput();
    // XmlReader_text.cpp
    bool AppendChar(int c);
    bool Append(const char* text, size_t length);
    const char* CloseText();
    bool SkipWhitespace();
    bool ParseName();
    Step ParseText();
    Step ReportEntityInText(size_t at);
    RefResult ParseEntityOrCharacterRef(bool inText);
    RefResult ParseEntityRef(bool inText);
    RefResult ParseCharacterRef();
    bool ResolveEntity(size_t at, const char** text);
    RefResult FailRef(uint32_t result);
    void SavePendingPosition();
    const char* FindEntity(const char* name, size_t length) const;
    // XmlReader_markup.cpp
    Step ParseMarkup();
    Step ParseBang();
    Step ParseComment();
    Step ParseCData();
    Step ParseElement();
    Step ParseEndTag();
    bool ParseAttributes();
    bool ParseAttribute();
    bool ParseQuotedValue(bool expandReferences, uint32_t resultAtEnd);
    bool ParseEqualsValue(
        bool expandReferences, uint32_t resultAtEnd, const char*& name, const char*& value);
    bool AddAttribute(const char* name, const char* value);
    bool AppendAttributeText(const char* text);
    Step Report(NodeType type, uint32_t option);
    // XmlReader_decl.cpp
    Step ParseProcessingInstruction(bool allowDeclaration);
    bool ParseInstructionData();
    Step ParseXmlDeclaration();
    bool ParsePseudoAttribute();
    void StoreDeclarationFact(const char* name, const char* value);
    Step ParseDeclaration(bool nested);
    bool ParseDeclarationBody(bool docType);
    bool ParseDeclarationToken(bool inDocType);
    bool ParseInternalSubset();
    bool SkipSubsetMarkup();
    bool StoreDocTypeFacts();
    bool ReplaceFact(char*& fact, const char* text);
    // XmlReader_ns.cpp
    bool PushNamespace(const char* prefix, const char* namespaceName);
    void DropNamespaces(int depth);
    NSDeclaration* FindDeclaration(const char* name) const;
    bool NormalizeNamespaces();
    const char* NormalizeNamespace(const char* name);
    void FreeNamespaces();

    Allocator::ICoreAllocator* m_pAllocator;
    uint32_t m_nOptions = 0;
    uint32_t m_nResult = 0;
    int m_nDepth = 0;

    InputStream* m_pInput = nullptr; // top of the input stack
    int m_nInputCount = 0;
    uint32_t m_nInputSerial = 0; // numbers inputs as they are pushed
    InputStream* m_pPositionInput = nullptr;

    NSDeclaration* m_pNSDeclarations = nullptr;
    NSDeclaration* m_pDefaultNamespace = nullptr;
    RegisteredNamespace* m_pRegisteredNamespaces = nullptr;
    NSDeclaration* m_pElementNamespace = nullptr;

    Entity m_Entities[5] = {};
    int m_nEntityCount = 0;
    EntityResolver m_EntityResolver = nullptr;
    void* m_pEntityResolverData = nullptr;

    XmlTokenBuffer m_Tokens;

    const char** m_pAttributes = nullptr;
    size_t m_nAttributeTexts = 0;
    size_t m_nAttributeCapacity = 0;

    int m_nChar = -1; // current character, -1 at the end of the input
    uint32_t m_nCharInput = 0; // serial of the input that gave m_nChar

    NodeType m_nNodeType = kTypeNone;
    bool m_bEmptyElement = false;
    bool m_bCData = false;
    const char* m_pName = nullptr;
    const char* m_pValue = nullptr;
    size_t m_nValueLength = 0;
    const char* m_pPendingEntity = nullptr;
    int32_t m_nPendingLine = 0, m_nPendingColumn = 0;
    int64_t m_nPendingByteOffset = 0;
    bool m_bNodeReported = false; // a node other than the start of document

    char m_Version[16] = {};
    char m_Encoding[16] = {};
    bool m_bStandalone = true;
    char* m_pDocTypeName = nullptr;
    char* m_pSystemId = nullptr;
    char* m_pPublicId = nullptr;
    bool m_bStartReported = false;
    bool m_bEndReported = false;

    int32_t m_nLine = 1;
    int32_t m_nColumn = 0;
    int64_t m_nByteOffset = 0;
    size_t m_nBlockSize;
};

} // namespace Qorv::XML
