/*
 * Builds a trace point: it fills in defaults for the point's type, then registers the point with
 * the process-wide helper table, which hands it the current tracer through UpdateTracer. With no
 * table, the point is left disabled and detached. The destructor unregisters only if a table still
 * exists.
 */
#include "core/trace/TraceHelper.h"

#include "core/trace/ITraceHelperTable.h"
#include "core/trace/TraceLibrary.h"

namespace Qorv::Trace {
namespace {

struct TypeDefaults {
    const char* mpGroup; // when none was given
    uint32_t mnOutput;
    int mnLevel; // replaces a level of 0 (or any level when mbForceLevel)
    bool mbForceLevel;
};

// Rows are indexed by the raw type value.
constexpr TypeDefaults kTypeDefaults[] = {
    {"Assert", kOutputPrint | kOutputAlert, 150, false},
    {"Verify", kOutputPrint | kOutputAlert, 150, false},
    {"<Unknown>", kOutputPrint, 25, false},
    {"Fail", kOutputPrint | kOutputAlert, 150, true},
};

constexpr TypeDefaults kOtherTypeDefaults = {"<Unknown>", kOutputPrint, 0, false};

} // namespace

TraceHelper::TraceHelper(
    TraceType type, const char* group, int level, const ReportingLocation& location)
    : m_TraceType(type)
    , m_Level(level)
    , m_pGroupName(group)
    , m_ReportingLocation(location)
{
    ApplyTypeDefaults();
    ITraceHelperTable* table = GetTraceHelperTable();
    if (table) {
        table->RegisterHelper(*this);
    } else {
        m_bEnabled = false;
        m_bDetached = true;
    }
}

TraceHelper::~TraceHelper()
{
    if (ITraceHelperTable* table = GetTraceHelperTable())
        table->UnregisterHelper(*this);
}

void TraceHelper::ApplyTypeDefaults()
{
    bool known = m_TraceType >= kTraceTypeAssert && m_TraceType <= kTraceTypeFail;
    const TypeDefaults& defaults = known ? kTypeDefaults[m_TraceType] : kOtherTypeDefaults;
    if (!m_pGroupName)
        m_pGroupName = defaults.mpGroup;
    m_OutputType = defaults.mnOutput;
    // Unknown types keep their level. Assert at 0 becomes 150 and Assert at 40 stays 40, while
    // Fail at 40 becomes 150 because its level is forced.
    if (known && (defaults.mbForceLevel || m_Level == 0))
        m_Level = defaults.mnLevel;
}

void TraceHelper::UpdateTracer(ITracer* tracer)
{
    m_pTracer.store(tracer, std::memory_order_release);
    m_bTracerUpdated = true;
    m_bDetached = false;
}

} // namespace Qorv::Trace
