#pragma once
// The PNG importer of the image import library, over libpng.

#include "objects/imvar/Importer.h"

namespace Qorv::Imvar {

About* PNG_about();
// 100 for the full PNG signature, 50 for its first 4 bytes, else 0.
int PNG_is(IO::IStream* stream);
// Reads the header: 1 frame, or 0 (and no handle) on any error.
int PNG_open(void** handle, IO::IStream* stream);
// Null for frame > 0 or a palette image without palette entries.
Info* PNG_info(void* handle, int frame);
// Decodes the image at info->bitsPerPixel (8, 16, 32 or 64), rows `pitch`
// bytes apart, top row first; 1 on success, 0 on an error or when a row
// does not fit in `pitch`. At 32 bits a pixel is blue, green, red, alpha.
int PNG_read(void* handle, Info* info, void* pixels, int pitch);
void PNG_close(void* handle);

} // namespace Qorv::Imvar
