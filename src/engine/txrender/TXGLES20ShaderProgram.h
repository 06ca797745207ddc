#pragma once
// A shader program on GL ES 2.0: the components of each stage are joined
// into one vertex and one fragment shader, linked with the fixed attribute
// locations, and every active uniform is recorded with its location and a
// slot in the program's data block, so that per-draw updates compare bytes
// and upload only what changed.

#include "engine/txrender/TXShaderProgram.h"

#include <cstdint>

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace tarnex {

class TXGLES20ShaderProgram : public TXShaderProgram {
public:
    static constexpr int kMaxUniforms = 128;
    static constexpr int kDataBlockSize = 2048;
    // Bound to locations 0 to 7.
    static const char* const s_vertexAttribNames[8];

    explicit TXGLES20ShaderProgram(unsigned char persistent);
    ~TXGLES20ShaderProgram() override;

    unsigned getProgram() const override { return m_uProgram; }
    TXShaderUniform* getUniform(unsigned int identifier) override;
    TXShaderUniform* getUniformByName(const TXString& name) override;
    int compile() override;
    void activate() override;
    void applyUniforms(unsigned char force) override;
    int validate() override { return 1; }

    // Location of a vertex attribute in the linked program, -1 when unused.
    int getAttribLocation(int attribute) const { return m_aiAttribLocations[attribute]; }
    int getUniformRecordCount() const { return m_iRecordCount; }

    // Stores `value` (size bytes) in a uniform and marks it for upload when
    // the bytes differ. Returns whether it changed.
    static bool setUniformValue(TXShaderUniform* uniform, const void* value, int size);

    void deleteProgram();
    bool buildSource(TXShaderDefs::ShaderTp stage, int count, TXShaderComponent** components);
    void bindVertexAttributes();
    void fetchVertexAttributeLocations();
    void bindUniforms();

private:
    struct UniformRecord {
        TXShaderUniform* uniform;
        uint32_t identifier;
        int32_t location;
    };

    unsigned compileShader(unsigned type, const TXString& source);
    void clearRecords();

    Qorv::Graphics::IOpenGLES20* m_pGL;
    unsigned m_uProgram = 0;
    unsigned m_uVertexShader = 0;
    unsigned m_uFragmentShader = 0;
    int32_t m_aiAttribLocations[8];
    int32_t m_iRecordCount = 0;
    UniformRecord m_aRecords[kMaxUniforms] = {};
    alignas(16) uint8_t m_aDataBlock[kDataBlockSize] = {};
    TXString m_vertexSource;
    TXString m_fragmentSource;
};

} // namespace tarnex
