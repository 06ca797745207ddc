#pragma once
// A font drawn from a sheet of glyph images, shared through TXSmartPointer
// handles. The interface text is drawn by the text library today, so the
// game holds its bitmap-font handles empty.

#include "engine/txutility/TXRefObject.h"

namespace tarnex {

class TXBitmapFont : public TXRefObject { };

} // namespace tarnex
