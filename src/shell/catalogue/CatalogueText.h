#pragma once
// 16-bit names of the file system as the catalogue's UTF-8 text.

#include <cstddef>
#include <string>

namespace Qorv::VantryDavivov {

// Converts `text` into `out`. False (out emptied) when the UTF-8 form is
// longer than `maxLength` bytes or the text cannot be converted: a cut name
// would name another folder.
bool NarrowText(const std::u16string& text, size_t maxLength, std::string& out);

} // namespace Qorv::VantryDavivov
