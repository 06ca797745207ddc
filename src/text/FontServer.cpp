#include "text/FontServer.h"

#include "platform/os/CallRecord.h"
#include "text/TextLibrary.h"

namespace Qorv::Text {

FontServer::FontServer(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator ? allocator : GetLibraryAllocator())
{
    Platform::Os::CallRecord::Add("FontServer::FontServer");
}

FontServer::~FontServer()
{
    Platform::Os::CallRecord::Add("FontServer::~FontServer");
}

bool FontServer::Init()
{
    Platform::Os::CallRecord::Add("FontServer::Init");
    m_bInitialized = true;
    return true;
}

bool FontServer::Shutdown()
{
    Platform::Os::CallRecord::Add("FontServer::Shutdown");
    m_bInitialized = false;
    return true;
}

} // namespace Qorv::Text
