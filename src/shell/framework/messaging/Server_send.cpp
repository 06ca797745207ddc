// Synchronous delivery through the handler table.
#include "shell/framework/messaging/Server.h"

#include <cstring>

namespace Qorv::Messaging {

// Fixed inline storage of kLocalRecordCount records, switching to allocator memory once more are
// appended.
class Server::RecordCopy {
public:
    explicit RecordCopy(Allocator::ICoreAllocator* allocator)
        : mAllocator(allocator)
    {
    }
    ~RecordCopy()
    {
        if (mRecords != mLocal)
            mAllocator->Free(mRecords, mCapacity * sizeof(HandlerInfo));
    }
    RecordCopy(const RecordCopy&) = delete;
    RecordCopy& operator=(const RecordCopy&) = delete;

    // False when the copy could not grow (the record is left out).
    bool Append(const HandlerInfo& info)
    {
        // When growing fails, the record is rejected and mCount stays put, so the copy stays
        // consistent.
        if (mCount == mCapacity && !Grow())
            return false;
        mRecords[mCount++] = info;
        return true;
    }
    size_t Count() const { return mCount; }
    const HandlerInfo& operator[](size_t index) const { return mRecords[index]; }

private:
    bool Grow()
    {
        // Capacity doubles: 32, then 64, then 128. The old heap block is freed only after the copy
        // succeeds.
        const size_t capacity = mCapacity * 2;
        void* memory = mAllocator->Alloc(
            capacity * sizeof(HandlerInfo), "QorvMessage/Send", 0, alignof(HandlerInfo), 0);
        if (memory == nullptr)
            return false;
        std::memcpy(memory, mRecords, mCount * sizeof(HandlerInfo));
        if (mRecords != mLocal)
            mAllocator->Free(mRecords, mCapacity * sizeof(HandlerInfo));
        mRecords = static_cast<HandlerInfo*>(memory);
        mCapacity = capacity;
        return true;
    }

    Allocator::ICoreAllocator* mAllocator;
    HandlerInfo mLocal[kLocalRecordCount];
    HandlerInfo* mRecords = mLocal;
    size_t mCount = 0;
    size_t mCapacity = kLocalRecordCount;
};

void Server::MessageSend(unsigned id, void* payload, IHandler* target)
{
    // A direct target bypasses the table, including wildcard handlers.
    if (target)
        target->HandleMessage(id, payload);
    else
        SendThroughTable(id, payload);
}

void Server::CopyRecords(unsigned id, RecordCopy& copy)
{
    const auto found = mTable.find(id);
    if (found == mTable.end())
        return;
    for (const HandlerInfo& info : *found->second) {
        // When the copy is full, the remaining records of this id are skipped. The skipped
        // handlers get no AddRef, so SendThroughTable releases only the ones it holds.
        if (!copy.Append(info))
            return;
        // Taken under the table lock, so a handler removed after unlocking stays alive until its
        // call returns.
        if (info.mRefCounted)
            static_cast<IHandlerRC*>(info.mHandler)->AddRef();
    }
}

void Server::SendThroughTable(unsigned id, void* payload)
{
    RecordCopy copy(mAllocator);
    mTableLock.Lock();
    // Wildcard handlers are copied first, so they run before the id's own handlers.
    CopyRecords(kWildcardId, copy);
    // Sending the wildcard id itself would otherwise copy its records twice.
    if (id != kWildcardId)
        CopyRecords(id, copy);
    mTableLock.Unlock();
    for (size_t i = 0; i < copy.Count(); ++i) {
        const HandlerInfo& info = copy[i];
        info.mHandler->HandleMessage(id, payload);
        if (info.mRefCounted)
            static_cast<IHandlerRC*>(info.mHandler)->Release();
    }
}

} // namespace Qorv::Messaging
