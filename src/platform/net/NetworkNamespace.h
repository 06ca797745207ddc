#pragma once
// Moves the calling thread into a named network namespace (one made with
// `ip netns add`, found under /run/netns) until the scope ends; sockets made
// meanwhile stay in it. Needs the right to change namespaces (root); tests
// use it to run devices on a network of their own.

namespace Qorv::Sockets {

class NetworkNamespaceScope {
public:
    explicit NetworkNamespaceScope(const char* name);
    ~NetworkNamespaceScope();
    NetworkNamespaceScope(const NetworkNamespaceScope&) = delete;
    NetworkNamespaceScope& operator=(const NetworkNamespaceScope&) = delete;

    // False when the namespace could not be entered (the thread stays where it was).
    bool IsEntered() const { return m_bEntered; }

private:
    int m_iPrevious = -1;
    bool m_bEntered = false;
};

} // namespace Qorv::Sockets
