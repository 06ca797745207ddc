#pragma once
// A test object that logs its dealloc and destructor and counts the live
// instances.

#include "objects/Owned.h"
#include "objects/runtime/dClass.h"

#include <string>
#include <vector>

namespace dCocoa {

class dProbe : public dObject {
    D_DECLARE_CLASS(dProbe, dObject)

public:
    static std::vector<std::string>& events();
    static int& live();

    dProbe* initWithName(const char* name);
    const std::string& name() const { return m_Name; }
    // "ping": logs and returns its first argument (null without one).
    virtual dObject* ping(dArray* arguments);
    // "greet": logs.
    dObject* greet(dArray* arguments);

protected:
    dProbe();
    ~dProbe() override;
    void dealloc() override;

private:
    std::string m_Name;
};

// A subclass that overrides ping and registers its own "greet".
class dProbeChild : public dProbe {
    D_DECLARE_CLASS(dProbeChild, dProbe)

public:
    dObject* ping(dArray* arguments) override;
    dObject* childGreet(dArray* arguments);

protected:
    dProbeChild() = default;
};

} // namespace dCocoa

inline dCocoa::dProbe* NewProbe(const char* name)
{
    return dCocoa::dProbe::_alloc_impl()->initWithName(name);
}
