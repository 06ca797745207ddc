#pragma once
// Replaces a file's whole content so that a crash leaves either the old or
// the new file, never a mixture: the bytes go to a temporary file in the same
// folder ("<path>.tmp"), are forced to the device, and the temporary file is
// renamed over the original; the folder is then synced (best effort) so that
// the rename itself survives.

#include <cstdint>

namespace Qorv::IO {

// True when `path` (UTF-8) holds exactly `data` afterwards. On failure the
// original file is untouched and no temporary file is left behind.
bool ReplaceFileContents(const char* path, const void* data, uint32_t size);

// Removes the temporary file a replacement of `path` left when the process
// stopped before the rename (the original is whole either way); true when
// none is left.
bool RemoveLeftoverReplacement(const char* path);

} // namespace Qorv::IO
