#pragma once
// A named piece of GLSL for one shader stage: a declaration text placed
// before main, an entry text placed inside main, a sort identifier that
// orders it among the components of its stage, and the uniforms it declares.

#include "engine/txutility/TXRefObject.h"
#include "engine/txutility/TXString.h"

#include <cstdint>

namespace tarnex {

struct TXShaderDefs {
    enum ShaderTp : int { kVertex = 0, kFragment = 1 };
    // Uniform types; -1 or above 14 upload nothing.
    enum DataTp : int {
        kNone = -1,
        kFloat = 0,
        kInt = 1, // also samplers
        kBool = 2,
        kVec2 = 3,
        kVec3 = 4,
        kVec4 = 5,
        kIVec2 = 6,
        kIVec3 = 7,
        kIVec4 = 8,
        kBVec2 = 9,
        kBVec3 = 10,
        kBVec4 = 11,
        kMat2 = 12,
        kMat3 = 13,
        kMat4 = 14
    };
    // Bytes of a value of the type in a program's data block (0 for none).
    static int dataSize(DataTp type);
};

struct TXShaderUniform {
    TXString name;
    TXShaderDefs::DataTp type = TXShaderDefs::kNone;
    uint8_t dirty = 1;
    // The value inside the owning program's data block; null in components.
    uint8_t* data = nullptr;
};

class TXShaderComponent : public TXRefObject {
public:
    explicit TXShaderComponent(int capacity);
    TXShaderComponent(int capacity, const TXString& name, TXShaderDefs::ShaderTp type, int sortId);
    ~TXShaderComponent() override;
    TXShaderComponent(const TXShaderComponent&) = delete;
    TXShaderComponent& operator=(const TXShaderComponent&) = delete;

    // Sets the name (and the identifier, crc32 of it from 0), stage and order.
    void init(const TXString& name, TXShaderDefs::ShaderTp type, int sortId);
    // Declares the next uniform; ignored once the capacity is used up.
    void addUniform(const char* name, TXShaderDefs::DataTp type);
    void addUniforms(int n, const char** names, const TXShaderDefs::DataTp* types);
    void setDeclaration(const char* text, int length) { m_declaration.set(text, length); }
    void setEntry(const char* text, int length) { m_entry.set(text, length); }

    uint32_t getId() const { return m_uId; }
    TXShaderDefs::ShaderTp getShaderType() const { return m_eType; }
    int getSortId() const { return m_iSortId; }
    const TXString& getName() const { return m_name; }
    const TXString& getDeclaration() const { return m_declaration; }
    const TXString& getEntry() const { return m_entry; }
    int getUniformCount() const { return m_iUniformCount; }
    const TXShaderUniform& getUniform(int i) const { return m_pUniforms[i]; }

private:
    uint32_t m_uId = 0;
    TXShaderDefs::ShaderTp m_eType = TXShaderDefs::kFragment;
    int32_t m_iSortId = 0;
    TXString m_name;
    TXString m_declaration;
    TXString m_entry;
    int32_t m_iUniformCapacity;
    int32_t m_iUniformCount = 0;
    TXShaderUniform* m_pUniforms;
};

// The GL ES 2.0 renderer's component; adds nothing.
class TXGLES20ShaderComponent : public TXShaderComponent {
public:
    using TXShaderComponent::TXShaderComponent;
};

} // namespace tarnex
