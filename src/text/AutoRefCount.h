#pragma once
// The text library's reference handle is the core one.

#include "core/com/AutoRefCount.h"

namespace Qorv::Text {

template <class T> using AutoRefCount = Qorv::COM::AutoRefCount<T>;

} // namespace Qorv::Text
