// Namespace declarations in scope and the renaming of prefixes to registered
// preferred ones.
#include "files/xml/XmlReader.h"

#include "core/allocator/ICoreAllocator.h"

#include <cstring>
#include <new>

namespace Qorv::XML {

namespace {

// Allocation names passed to the allocator for declarations and registered entries.
const char kDeclarationName[] = "TavrinXml/XmlReader/NSDeclaration";
const char kRegisteredName[] = "TavrinXml/XmlReader/RegisteredNamespace";

} // namespace

// One declaration in scope; m_pNSDeclarations holds the newest first.
struct XmlReader::NSDeclaration {
    char* mpPrefix; // empty for the default namespace
    char* mpNamespace;
    // Points into a registered entry's prefix without copying, so FreeNamespaces drops all
    // declarations before freeing registered entries.
    const char* mpPreferredPrefix; // from the registered list, or null
    // m_nDepth when the declaration was made; DropNamespaces removes declarations by it.
    int mnDepth;
    NSDeclaration* mpNext; // the next older declaration
};

struct XmlReader::RegisteredNamespace {
    char* mpNamespace;
    char* mpPrefix;
    RegisteredNamespace* mpNext;
};

// Null arguments or an allocation failure return false without recording a reader error.
bool XmlReader::RegisterNamespace(const char* namespaceName, const char* preferredPrefix)
{
    if (!namespaceName || !preferredPrefix)
        return false;
    void* memory = m_pAllocator->Alloc(sizeof(RegisteredNamespace), kRegisteredName, 0);
    if (!memory)
        return false;
    RegisteredNamespace* entry
        = new (memory) RegisteredNamespace {StrDup(namespaceName, std::strlen(namespaceName)),
            StrDup(preferredPrefix, std::strlen(preferredPrefix)), nullptr};
    if (!entry->mpNamespace || !entry->mpPrefix) {
        StrFree(entry->mpNamespace);
        StrFree(entry->mpPrefix);
        m_pAllocator->Free(entry, sizeof(RegisteredNamespace));
        return false;
    }
    // Appended at the tail to keep registration order, which PushNamespace searches front to back.
    RegisteredNamespace** tail = &m_pRegisteredNamespaces;
    while (*tail)
        tail = &(*tail)->mpNext;
    *tail = entry; // the first entry for a namespace name wins
    return true;
}

const char* XmlReader::GetElementNamespace() const
{
    return m_pElementNamespace ? m_pElementNamespace->mpNamespace : nullptr;
}

bool XmlReader::PushNamespace(const char* prefix, const char* namespaceName)
{
    void* memory = m_pAllocator->Alloc(sizeof(NSDeclaration), kDeclarationName, 0);
    if (!memory)
        return false;
    // Holds copies of prefix and namespace and links to the current head, so it hides older
    // declarations of the same prefix.
    NSDeclaration* declaration = new (memory) NSDeclaration {StrDup(prefix, std::strlen(prefix)),
        StrDup(namespaceName, std::strlen(namespaceName)), nullptr, m_nDepth, m_pNSDeclarations};
    if (!declaration->mpPrefix || !declaration->mpNamespace) {
        StrFree(declaration->mpPrefix);
        StrFree(declaration->mpNamespace);
        m_pAllocator->Free(declaration, sizeof(NSDeclaration));
        return false;
    }
    // The preferred prefix is looked up once, here. Registrations made later do not change
    // declarations already in scope.
    for (RegisteredNamespace* r = m_pRegisteredNamespaces; r; r = r->mpNext) {
        if (std::strcmp(r->mpNamespace, namespaceName) == 0) {
            declaration->mpPreferredPrefix = r->mpPrefix;
            break;
        }
    }
    m_pNSDeclarations = declaration;
    // An empty prefix, from a plain xmlns, becomes the default namespace at once.
    if (*prefix == '\0')
        m_pDefaultNamespace = declaration;
    return true;
}

// Drops the declarations made at `depth` or deeper; the default namespace
// becomes the newest remaining one without prefix.
void XmlReader::DropNamespaces(int depth)
{
    // Only declarations at the head with a depth of at least `depth` are removed; the walk stops
    // at the first shallower one.
    while (m_pNSDeclarations && m_pNSDeclarations->mnDepth >= depth) {
        NSDeclaration* declaration = m_pNSDeclarations;
        m_pNSDeclarations = declaration->mpNext;
        StrFree(declaration->mpPrefix);
        StrFree(declaration->mpNamespace);
        m_pAllocator->Free(declaration, sizeof(NSDeclaration));
    }
    m_pDefaultNamespace = nullptr;
    // Cleared because it may point to a declaration just freed.
    m_pElementNamespace = nullptr;
    for (NSDeclaration* d = m_pNSDeclarations; d && !m_pDefaultNamespace; d = d->mpNext) {
        if (*d->mpPrefix == '\0')
            m_pDefaultNamespace = d;
    }
}

void XmlReader::FreeNamespaces()
{
    // Passes a very low depth to drop declarations, before the registered prefixes they point into
    // are freed.
    DropNamespaces(-0x7fffffff);
    while (m_pRegisteredNamespaces) {
        RegisteredNamespace* entry = m_pRegisteredNamespaces;
        m_pRegisteredNamespaces = entry->mpNext;
        StrFree(entry->mpNamespace);
        StrFree(entry->mpPrefix);
        m_pAllocator->Free(entry, sizeof(RegisteredNamespace));
    }
}

// The newest declaration of the name's prefix; the default one without prefix.
XmlReader::NSDeclaration* XmlReader::FindDeclaration(const char* name) const
{
    const char* colon = std::strchr(name, ':');
    if (!colon)
        return m_pDefaultNamespace;
    // For "p:item" the length is 1, and only a declaration whose prefix is exactly "p" matches;
    // the newest such one wins. An undeclared prefix gives null.
    const size_t length = size_t(colon - name);
    for (NSDeclaration* d = m_pNSDeclarations; d; d = d->mpNext) {
        if (std::strncmp(d->mpPrefix, name, length) == 0 && d->mpPrefix[length] == '\0')
            return d;
    }
    return nullptr;
}

bool XmlReader::NormalizeNamespaces()
{
    m_pElementNamespace = FindDeclaration(m_pName);
    // Without registrations, names are left as written; only m_pElementNamespace is set.
    if (!m_pRegisteredNamespaces)
        return true;
    m_pName = m_pValue = NormalizeNamespace(m_pName);
    // Names sit at even indices, and values are untouched. An attribute name without a prefix is
    // looked up like an element name, in the default namespace. The loop stops once the element
    // name failed.
    for (size_t i = 0; m_pName && i + 1 < m_nAttributeTexts; i += 2) {
        m_pAttributes[i] = NormalizeNamespace(m_pAttributes[i]);
        if (!m_pAttributes[i])
            return false;
    }
    return m_pName != nullptr;
}

// preferred:local when the name's namespace has a preferred prefix (just
// local for an empty preferred prefix); otherwise the name as it is. Null
// when out of memory.
const char* XmlReader::NormalizeNamespace(const char* name)
{
    // Say prefix a is declared for a namespace registered with preferred prefix p. Then "a:item"
    // becomes "p:item", or "item" if the preferred prefix is empty.
    const NSDeclaration* declaration = FindDeclaration(name);
    if (!declaration || !declaration->mpPreferredPrefix)
        return name;
    const char* colon = std::strchr(name, ':');
    const char* local = colon ? colon + 1 : name;
    const char* prefix = declaration->mpPreferredPrefix;
    // The new name is built as a fresh token text and closed, and the caller stores the returned
    // pointer.
    if (!Append(prefix, std::strlen(prefix)) || (*prefix && !AppendChar(':'))
        || !Append(local, std::strlen(local)))
        return nullptr;
    return CloseText();
}

} // namespace Qorv::XML
