#pragma once
// The service platform's environment: server addresses and device ids from the
// start-up sequence. Not built yet: created with the core and registered in
// its place among the built-ins, it has no life-cycle step and knows no
// server URL.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

#include <memory>
#include <string>

class KorrinBaseCore;

class KorrinTessaroEnvironmentImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.environment.tessaro";

    explicit KorrinTessaroEnvironmentImpl(const std::shared_ptr<KorrinBaseCore>& core)
        : m_core(core)
    {
    }

    // The base URL of a server URL key; empty when unknown.
    std::string getServerUrl(const std::string&) const { return std::string(); }

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TessaroEnv"; }

private:
    std::weak_ptr<KorrinBaseCore> m_core;
};
