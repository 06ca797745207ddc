#pragma once
// The GL ES 2.0 back end of the graphics driver: five programs (vertex
// colour, constant colour, texture, texture x vertex colour, texture x
// constant colour) over one vertex shader.

#include "gfx/driver/Driver.h"

namespace Qorv::GraphicsDriver {

class DriverOGLES20 final : public Driver {
public:
    enum Program {
        kVertexColor = 0,
        kConstantColor,
        kTexture,
        kTextureVertexColor,
        kTextureConstantColor,
        kProgramCount
    };

    explicit DriverOGLES20(Graphics::IOpenGLES20* gl);
    ~DriverOGLES20() override; // deletes the programs

    void SetClearColor(float r, float g, float b, float a) override;
    void SetClearDepth(float depth) override;
    void ClearBuffers(unsigned int flags) override;
    void SaveMatrices() override { }
    void RestoreMatrices() override { }
    void SaveShader() override;
    void RestoreShader() override;
    unsigned int CreateTexture(
        TextureFormat format, int width, int height, const void* data) override;
    void SetTextureData(unsigned int texture, TextureFormat format, int x, int y, int width,
        int height, const void* data) override;
    void SetTextureParam(unsigned int texture, TextureParam param, unsigned int value) override;
    void DeleteTexture(unsigned int texture) override;
    void DrawArrays(int first, int count) override;
    void DrawElements(int count, VertexAttributeType indexType, const void* indices) override;
    void SetRenderStates(unsigned long long& mask, const int* values) override;
    void GetRenderStates(unsigned long long& mask, int* values) override;

    // The program the next draw uses, from the attribute and colour state.
    Program ChooseProgram() const;
    unsigned ProgramName(Program program) const { return m_programs[program].program; }

private:
    struct ProgramRecord {
        unsigned program = 0;
        int mvpMatrix = -1;
        int texture0 = -1;
        int constantColor = -1;
    };
    void BuildPrograms();
    void PrepareDraw();

    ProgramRecord m_programs[kProgramCount];
};

} // namespace Qorv::GraphicsDriver
