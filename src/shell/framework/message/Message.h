#pragma once
// Payloads of framework messages. A payload is constructed with a count of
// 0 on the allocator it names: posting adds the queue's reference, and the
// last Release destroys it and gives the memory back to that allocator (a
// null allocator keeps the memory: payloads built on the stack for sends).
// A handler that keeps a payload beyond HandleMessage must AddRef it.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <string>

namespace Qorv::Brisel {

class MessageRC : public Messaging::IMessageRC {
public:
    explicit MessageRC(Allocator::ICoreAllocator* allocator)
        : mAllocator(allocator)
    {
    }
    int AddRef() override;
    int Release() override;
    int GetRefCount() const { return mRefCount.load(); }

private:
    std::atomic<int> mRefCount {0};
    Allocator::ICoreAllocator* mAllocator;
};

class Message : public MessageRC {
public:
    explicit Message(
        Allocator::ICoreAllocator* allocator = nullptr, int targetType = -1, int targetIndex = 0)
        : MessageRC(allocator)
        , mTargetTypeId(targetType)
        , mTargetIndex(targetIndex)
    {
    }
    // True for raw ids (the standard bit 0x100 clear).
    static bool IsRawMsg(unsigned id) { return (id & 0x100) == 0; }

    int mTargetTypeId;
    int mTargetIndex;
};

class MessagePointer : public Message {
public:
    using Message::Message;
    float mX = 0.0f; // pixels
    float mY = 0.0f;
    uint32_t mPointerId = 0; // our own touch number, never an address
};

class MessageCoord2i : public Message {
public:
    using Message::Message;
    int mX = 0; // width for sizes
    int mY = 0; // height for sizes
};

class MessageCoord3f : public Message {
public:
    using Message::Message;
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
};

class MessageOrientation : public Message {
public:
    using Message::Message;
    int mOrientation = 0;
};

class MessageToggle : public Message {
public:
    using Message::Message;
    bool mValue = false;
};

class MessageKeyChar : public Message {
public:
    using Message::Message;
    int mCharCode = 0;
    int mExtra = 0;
};

class MessageKeyboardVisibilityChangingState : public Message {
public:
    using Message::Message;
    int mState = 0;
};

class MessageLocation : public Message {
public:
    using Message::Message;
    double mLatitude = 0.0;
    double mLongitude = 0.0;
    float mHorizontalAccuracy = 0.0f;
};

class MessageNotification : public Message {
public:
    using Text = std::basic_string<char, std::char_traits<char>, CoreStlAllocator<char>>;

    explicit MessageNotification(
        Allocator::ICoreAllocator* allocator = nullptr, int targetType = -1, int targetIndex = 0)
        : Message(allocator, targetType, targetIndex)
        , mText(CoreStlAllocator<char>(allocator))
    {
    }
    void SetText(const char* text) { mText.assign(text ? text : ""); }
    const char* GetText() const { return mText.c_str(); }

    Text mText;
    int mErrorCode = 0;
    void* mDeviceToken = nullptr; // the platform's token object, not owned
};

// A payload of type T on `allocator` (count 0), or null when memory ran out.
template <typename T>
T* NewMessage(Allocator::ICoreAllocator* allocator, int targetType = -1, int targetIndex = 0)
{
    void* memory = allocator->Alloc(sizeof(T), nullptr, 0, alignof(T) > 4 ? alignof(T) : 4, 0);
    return memory ? new (memory) T(allocator, targetType, targetIndex) : nullptr;
}

} // namespace Qorv::Brisel
