/*
 * Records each Init and Shutdown call with its arguments and toggles the initialised flag; Init
 * always succeeds and ignores the allocator.
 */
#include "text/TextService.h"

#include "platform/os/CallRecord.h"

namespace Qorv::Text {

bool TextService::Init(Allocator::ICoreAllocator*, void* gles20, int width, int height, int option)
{
    Platform::Os::CallRecord::Add("TextService::Init", {gles20 != nullptr, width, height, option});
    m_bInitialized = true;
    return true;
}

void TextService::Shutdown()
{
    Platform::Os::CallRecord::Add("TextService::Shutdown");
    m_bInitialized = false;
}

} // namespace Qorv::Text
