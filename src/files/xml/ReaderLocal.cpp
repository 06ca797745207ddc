#include "files/xml/ReaderLocal.h"

namespace Qorv::XML::ReaderLocal {

// Built at compile time with a null allocator, so it is usable during any dynamic initialization.
constinit const DomString sValueEmpty;

} // namespace Qorv::XML::ReaderLocal
