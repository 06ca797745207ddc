#pragma once
// The id manager: the user's anonymous and current service ids. Not built yet:
// registered in its place among the built-ins, it has no life-cycle step.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

class KorrinTessaroIdManagerImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.tessaroidmanager";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TessaroId"; }
};
