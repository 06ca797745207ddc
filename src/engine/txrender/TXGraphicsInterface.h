#pragma once
// Where the engine's GL objects find the GL ES interface object. The
// application installs its display's interface lookup at start-up (tests
// install their own context's); without one the lookup answers null.

namespace Qorv::Graphics {
class IOpenGLES20;
}

namespace tarnex {

using GraphicsInterfaceLookup = void* (*)(const char* name);

void setGraphicsInterfaceLookup(GraphicsInterfaceLookup lookup);
// The object named "Qorv::Graphics::IOpenGLES20", or null.
Qorv::Graphics::IOpenGLES20* lookupOpenGLES20();

} // namespace tarnex
