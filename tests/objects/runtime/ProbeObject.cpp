/*
 * Defines two test objects that write each call and their teardown into one function-static event
 * log and keep a function-static live-instance counter, so tests can check both the order of calls
 * and that every probe was freed. Selectors are bound to methods once, while static data is
 * initialised.
 */
#include "ProbeObject.h"

#include "objects/runtime/dArray.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dProbe, "dProbe", dObject)
D_IMPLEMENT_CLASS(dProbeChild, "dProbeChild", dProbe)

[[maybe_unused]] static const bool kProbeMethods
    = (dProbe::staticClass()->_addMethod("ping", _dMethod(&dProbe::ping)),
        dProbe::staticClass()->_addMethod("greet", _dMethod(&dProbe::greet)),
        dProbeChild::staticClass()->_addMethod("greet", _dMethod(&dProbeChild::childGreet)), true);

std::vector<std::string>& dProbe::events()
{
    static std::vector<std::string> events;
    return events;
}

int& dProbe::live()
{
    static int live = 0;
    return live;
}

dProbe::dProbe()
{
    // The counter rises here and falls in the destructor, so it is back at zero only once every
    // probe has been destroyed.
    ++live();
}

dProbe::~dProbe()
{
    events().push_back("destroy " + m_Name);
    --live();
}

dProbe* dProbe::initWithName(const char* name)
{
    dObject::init();
    m_Name = name;
    return this;
}

dObject* dProbe::ping(dArray* arguments)
{
    const long count = arguments == nullptr ? 0 : arguments->count();
    events().push_back("ping " + m_Name + " " + std::to_string(count));
    return count == 0 ? nullptr : arguments->objectAt(0);
}

dObject* dProbe::greet(dArray*)
{
    events().push_back("greet " + m_Name);
    return nullptr;
}

void dProbe::dealloc()
{
    events().push_back("dealloc " + m_Name);
    dObject::dealloc();
}

dObject* dProbeChild::ping(dArray*)
{
    events().push_back("child-ping " + name());
    return nullptr;
}

dObject* dProbeChild::childGreet(dArray*)
{
    events().push_back("child-greet " + name());
    return nullptr;
}

} // namespace dCocoa
