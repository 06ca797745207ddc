#include "objects/views/CGLImage.h"

#include "platform/os/FileStatus.h"

CGLImage::CGLImage(const char* path)
    : m_Path(path != nullptr ? path : "")
{
    Platform::Os::FileStatus status;
    m_bFound = !m_Path.empty() && Platform::Os::FileStatus::Query(m_Path.c_str(), status) == 0
        && status.mType == Platform::Os::FileStatus::kTypeRegular;
}
