/*
 * Enters a named network namespace for the life of the scope, keeping a handle to the thread's old
 * one to return to.
 */
#include "platform/net/NetworkNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace Qorv::Sockets {

NetworkNamespaceScope::NetworkNamespaceScope(const char* name)
{
    // The current namespace is opened first; without that handle there is no way back, so nothing
    // is entered.
    m_iPrevious = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const std::string path = std::string("/run/netns/") + (name != nullptr ? name : "");
    const int target = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_iPrevious != -1 && target != -1)
        m_bEntered = ::setns(target, CLONE_NEWNET) == 0;
    if (target != -1)
        ::close(target);
}

NetworkNamespaceScope::~NetworkNamespaceScope()
{
    // Only a successful entry is undone; the handle is closed either way.
    if (m_bEntered)
        ::setns(m_iPrevious, CLONE_NEWNET);
    if (m_iPrevious != -1)
        ::close(m_iPrevious);
}

} // namespace Qorv::Sockets
