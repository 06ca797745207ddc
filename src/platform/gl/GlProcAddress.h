#pragma once
// Looking up GL ES extension functions of the host's GL library by name.

namespace Platform::Gl {

// The function called `name`, or null. The address may be a dispatch stub:
// whether the current context implements it is told by its GL_EXTENSIONS.
void* GetGlProcAddress(const char* name);

} // namespace Platform::Gl
