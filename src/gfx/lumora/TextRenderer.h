#pragma once
// The framework's text renderer singleton. Nothing makes it in this program;
// the 2-D front end's shut-down only asks for its release.

namespace Lumora {

class TextRenderer {
public:
    // Frees the singleton and its buffers when one exists; returns 0.
    static int ReleaseInstance();

private:
    TextRenderer() = default;
    ~TextRenderer();

    char* m_glyphBuffer = nullptr;
    char* m_vertexBuffer = nullptr;
    static TextRenderer* s_instance;
};

// Has no effect; the layout loader still announces its image scale.
void SetExpectedImageScaleFactor(float scale);

} // namespace Lumora
