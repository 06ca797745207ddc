#pragma once
// Values shared by the DOM classes.

#include "files/xml/DomString.h"

namespace Qorv::XML::ReaderLocal {

// The value of nodes that have none.
extern const DomString sValueEmpty;

} // namespace Qorv::XML::ReaderLocal
