#pragma once
// The dispatcher's interfaces: message handlers, reference-counted handlers
// and reference-counted payloads.

namespace Qorv::Messaging {

class IHandler {
public:
    virtual ~IHandler() = default;
    // The result is ignored: every handler of an id receives the message.
    virtual bool HandleMessage(unsigned id, void* payload) = 0;
};

class IHandlerRC : public IHandler {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
};

// Base of every posted payload: the queue holds one reference until delivered.
class IMessageRC {
public:
    virtual ~IMessageRC() = default;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
};

} // namespace Qorv::Messaging
