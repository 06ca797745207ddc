#pragma once
// One loaded hashed string pack: where its text lies in the manager's shared
// UTF-16 buffer and which ids it defines. Ids that a later pack redefines are
// taken out of mpIds (their text is cut from the buffer).

#include <cstdint>

namespace Qorv::Localization {

struct StringPack {
    int mnNumber = 0; // pack number given by AddStrings
    uint32_t mnStart = 0; // first code unit in the shared buffer
    uint32_t mnLength = 0; // code units in the shared buffer
    uint32_t mnCount = 0; // ids in mpIds
    uint32_t* mpIds = nullptr; // owned, allocated by the manager's allocator

    StringPack* mpPrev = nullptr;
    StringPack* mpNext = nullptr;
};

} // namespace Qorv::Localization
