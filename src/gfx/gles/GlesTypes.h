#pragma once
// Small values shared by the GL ES interface objects.

namespace Qorv::Graphics {

// Version of a GL ES context. The display makes its GL ES 2.0 context with
// kGLESVersion20; only that version gives an interface object its extension
// entry points.
enum GLESVersion {
    kGLESVersion20 = 0,
    kGLESVersion30 = 1,
};

// Error-check level of the GL ES interface; accepted and ignored.
enum ErrorLevel {
    kErrorLevelNone = 0,
    kErrorLevelCheck = 1,
};

// Keeps no state and has no effect; kept for callers that bracket their
// interface queries with it.
void GlesSetErrorLevel(ErrorLevel level);

} // namespace Qorv::Graphics
