/*
 * Builds shader components with a fixed-capacity uniform array sized at construction and an
 * identifier hashed from the name, and gives the byte size of each uniform type.
 */
#include "engine/txrender/TXShaderComponent.h"

#include "engine/txutility/TXUtil.h"

#include <algorithm>
#include <cstddef>

namespace tarnex {

int TXShaderDefs::dataSize(DataTp type)
{
    // Indexed by DataTp: int, bool and float take 4 bytes, vectors take 4 per element, and 2x2,
    // 3x3 and 4x4 matrices take 16, 36 and 64. kNone and out-of-range values give 0.
    static const int sizes[15] = {4, 4, 4, 8, 12, 16, 8, 12, 16, 8, 12, 16, 16, 36, 64};
    return type >= 0 && type <= 14 ? sizes[type] : 0;
}

// A negative capacity becomes 0, and such a component accepts no uniforms.
TXShaderComponent::TXShaderComponent(int capacity)
    : m_iUniformCapacity(std::max(capacity, 0))
    , m_pUniforms(new TXShaderUniform[static_cast<size_t>(std::max(capacity, 0))])
{
    if (m_pUniforms == nullptr)
        m_iUniformCapacity = 0;
}

TXShaderComponent::TXShaderComponent(
    int capacity, const TXString& name, TXShaderDefs::ShaderTp type, int sortId)
    : TXShaderComponent(capacity)
{
    init(name, type, sortId);
}

TXShaderComponent::~TXShaderComponent()
{
    delete[] m_pUniforms;
}

void TXShaderComponent::init(const TXString& name, TXShaderDefs::ShaderTp type, int sortId)
{
    m_name = name;
    // An empty name gives identifier 0 without hashing. Equal names give equal identifiers, which
    // is what findByComponents matches on.
    m_uId = name.length() != 0
        ? TXUtil::crc32(0, reinterpret_cast<const unsigned char*>(name.c_str()), name.length())
        : 0;
    m_eType = type;
    m_iSortId = sortId;
}

void TXShaderComponent::addUniform(const char* name, TXShaderDefs::DataTp type)
{
    // Uniforms past the capacity are dropped without notice, so the capacity must cover every
    // addUniform call.
    if (m_iUniformCount >= m_iUniformCapacity)
        return;
    TXShaderUniform& u = m_pUniforms[m_iUniformCount++];
    u.name.set(name);
    u.type = type;
}

void TXShaderComponent::addUniforms(int n, const char** names, const TXShaderDefs::DataTp* types)
{
    // names and types must each hold n entries; an n of 0 or less adds nothing.
    for (int i = 0; i < n; ++i)
        addUniform(names[i], types[i]);
}

} // namespace tarnex
