#pragma once
// The component that sends the service platform's JSON requests. Not built yet:
// registered in its place among the built-ins, it has no life-cycle step.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

class KorrinTessaroNetworkImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.tessaronetwork";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TessaroNetwork"; }
};
