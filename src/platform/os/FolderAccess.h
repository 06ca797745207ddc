#pragma once
// Whether a folder given on the command line can serve: one to read from,
// one to write into. Each answer is empty when the folder serves, else a
// short reason such as "no such folder" or "Permission denied".

#include <string>

namespace Platform::Os {

// `path` names an existing folder (links followed).
std::string ReadableFolderProblem(const std::string& path);

// `path` is a folder a file can be made in: missing folders are made (with
// their parents, mode 0700), then a probe file is made and removed again.
// The probe catches what the permission bits alone do not tell (a read-only
// file system, or a user such as root for whom the bits do not apply).
std::string WritableFolderProblem(const std::string& path);

} // namespace Platform::Os
