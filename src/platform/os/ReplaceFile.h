#pragma once
// Replaces a file's whole content so that a crash leaves either the old or
// the new file, never a mixture: the bytes go to a temporary file in the same
// folder ("<path>.tmp"), are forced to the device, and the temporary file is
// renamed over the original; the folder is then synced (best effort) so that
// the rename itself survives.

#include <cstddef>

namespace Platform::Os {

// The temporary file's suffix.
inline constexpr char kReplacementSuffix[] = ".tmp";

// 0 when `path` (UTF-8) holds exactly `data` afterwards, with `permissions`
// when the file is new (the umask applies); else the negated error number
// (-EINVAL for an empty path or null data). On failure the original file is
// untouched and no temporary file is left behind.
int ReplaceFileContents(const char* path, const void* data, size_t size, unsigned permissions);

} // namespace Platform::Os
