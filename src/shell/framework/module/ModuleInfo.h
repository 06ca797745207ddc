#pragma once
// A module kind's registration data. Each construction takes the next id of a
// process-wide counter (1, 2, 3...); a copy keeps the id. Names and
// descriptions hold at most 127 bytes (longer texts are cut).

#include <cstddef>

namespace Qorv::Brisel {

class IModuleInfo {
public:
    virtual int GetId() const = 0;
    virtual int GetTypeId() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual unsigned GetIndex() const = 0;
    virtual ~IModuleInfo() = default;
};

class ModuleInfo : public IModuleInfo {
public:
    static constexpr size_t kMaxTextLength = 127;

    ModuleInfo(int typeId = 0, unsigned index = 0, const char* name = nullptr,
        const char* description = nullptr, void* userData = nullptr);
    ModuleInfo(const ModuleInfo& other) = default;
    ModuleInfo& operator=(const ModuleInfo& other) = default;

    int GetId() const override { return mId; }
    int GetTypeId() const override { return mTypeId; }
    const char* GetName() const override { return mName; }
    const char* GetDescription() const override { return mDescription; }
    unsigned GetIndex() const override { return mIndex; }
    virtual void SetTypeId(int typeId) { mTypeId = typeId; }
    virtual void SetName(const char* name);
    virtual void SetDescription(const char* description);
    virtual void* GetUserData() const { return mUserData; }
    virtual void SetUserData(void* userData) { mUserData = userData; }

private:
    unsigned mIndex;
    int mId;
    int mTypeId;
    char mName[kMaxTextLength + 1] = {};
    char mDescription[kMaxTextLength + 1] = {};
    void* mUserData;
};

} // namespace Qorv::Brisel
