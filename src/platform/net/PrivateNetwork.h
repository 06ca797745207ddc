#pragma once
// Moves the calling thread (and the threads it starts afterwards) into a
// network namespace of its own whose loopback interface is up: a test's
// servers then own every port. Needs the right to make namespaces (root).

namespace Qorv::Sockets {

// True when the thread now has its own loopback network.
bool EnterPrivateLoopbackNetwork();

} // namespace Qorv::Sockets
