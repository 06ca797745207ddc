#pragma once
// Run-time class records: one static record per class, holding its name,
// instance size, factory, superclass accessor and the methods registered
// for selectors. Records register themselves with the runtime's assembly
// ("dCocoa") when the program starts, so classes can be created by name.
//
//     class dThing : public dObject {
//         D_DECLARE_CLASS(dThing, dObject)
//     public: ...
//     };
//     D_IMPLEMENT_CLASS(dThing, "dThing", dObject)      // in dThing.cpp

#include "objects/runtime/CDictT.h"
#include "objects/runtime/dObject.h"

#include <new>

namespace dCocoa {

class dAssembly;
dAssembly* __assemblydCocoa();

class dClass {
public:
    using Factory = dObject* (*)();
    using Accessor = dClass* (*)();
    using Hook = void (*)();

    static constexpr unsigned long kNameCapacity = 256;

    // Copies the name (at most 255 characters), adds the record to the
    // assembly, then runs `setUp` when there is one. `tearDown` runs when the
    // record is destroyed at exit.
    dClass(dAssembly* assembly, const char* name, unsigned long instanceSize, long reserved,
        Factory factory, Accessor superClass, Hook setUp, Hook tearDown);
    ~dClass();
    dClass(const dClass&) = delete;
    dClass& operator=(const dClass&) = delete;

    const char* name() const { return m_szName; }
    unsigned long instanceSize() const { return m_uInstanceSize; }
    dClass* superClass() const { return m_pSuperClass == nullptr ? nullptr : m_pSuperClass(); }
    // A new uninitialised instance from the factory; null for a class
    // without one.
    dObject* _alloc_impl() const { return m_pFactory == nullptr ? nullptr : m_pFactory(); }
    // True when `other` is this class or one of its superclasses.
    bool isSubclassOfClass(const dClass* other) const;
    // Registers (or replaces) the method for a selector; the selector text
    // is kept by pointer and must live as long as the record.
    void _addMethod(const char* selector, dMethod method);
    // The method of the nearest class in the chain that has one, or null.
    dMethod _methodPtrForSelector(const char* selector) const;

private:
    using SelectorTable = CDictT<const char*, dMethod, _SelectorHashEqualPolicyT>;

    char m_szName[kNameCapacity] = {};
    unsigned long m_uInstanceSize;
    long m_iReserved;
    Factory m_pFactory;
    Accessor m_pSuperClass;
    Hook m_pTearDown;
    SelectorTable* m_pSelectors = nullptr;
};

} // namespace dCocoa

// In the class body, first: the record accessors, a typed retain and
// autorelease, and the allocator. Leaves the access private.
#define D_DECLARE_CLASS(Class, Super)                                                              \
public:                                                                                            \
    ::dCocoa::dClass* runtimeClass() const override;                                               \
    Class* retain() const override                                                                 \
    {                                                                                              \
        return static_cast<Class*>(Super::retain());                                               \
    }                                                                                              \
    Class* autorelease() const                                                                     \
    {                                                                                              \
        return static_cast<Class*>(::dCocoa::dObject::autorelease());                              \
    }                                                                                              \
    static ::dCocoa::dClass* staticClass();                                                        \
    static ::dCocoa::dClass* _superClass();                                                        \
    static Class* _alloc_impl();                                                                   \
                                                                                                   \
private:

// As D_DECLARE_CLASS for a class with one shared instance.
#define D_DECLARE_SINGLETON_CLASS(Class, Super)                                                    \
    D_DECLARE_CLASS(Class, Super)                                                                  \
public:                                                                                            \
    static Class* _singleton_impl();                                                               \
                                                                                                   \
private:

// In the source file, in the class's namespace: the record named `Name`
// whose superclass is `RuntimeSuper`, created by `Factory`, with set-up
// and tear-down hooks (or nullptr).
#define D_IMPLEMENT_CLASS_WITH(Class, Name, RuntimeSuper, Factory, SetUp, TearDown)                \
    ::dCocoa::dClass* Class::staticClass()                                                         \
    {                                                                                              \
        static ::dCocoa::dClass record(                                                            \
            ::dCocoa::__assemblydCocoa(), Name, sizeof(Class), 0,                                  \
            []() -> ::dCocoa::dObject* { return Class::Factory(); }, &Class::_superClass, SetUp,   \
            TearDown);                                                                             \
        return &record;                                                                            \
    }                                                                                              \
    ::dCocoa::dClass* Class::_superClass()                                                         \
    {                                                                                              \
        return RuntimeSuper::staticClass();                                                        \
    }                                                                                              \
    ::dCocoa::dClass* Class::runtimeClass() const                                                  \
    {                                                                                              \
        return staticClass();                                                                      \
    }                                                                                              \
    Class* Class::_alloc_impl()                                                                    \
    {                                                                                              \
        void* block = ::dCocoa::_dAllocInstanceBlock(sizeof(Class));                               \
        return block == nullptr ? nullptr : new (block) Class();                                   \
    }                                                                                              \
    [[maybe_unused]] static const bool kRegistered##Class = Class::staticClass() != nullptr;

#define D_IMPLEMENT_CLASS(Class, Name, RuntimeSuper)                                               \
    D_IMPLEMENT_CLASS_WITH(Class, Name, RuntimeSuper, _alloc_impl, nullptr, nullptr)

// The shared instance is created on first request and handed to the
// static pool, so it lives until exit.
#define D_IMPLEMENT_SINGLETON_CLASS(Class, Name, RuntimeSuper)                                     \
    D_IMPLEMENT_CLASS_WITH(Class, Name, RuntimeSuper, _singleton_impl, nullptr, nullptr)           \
    Class* Class::_singleton_impl()                                                                \
    {                                                                                              \
        static Class* instance = nullptr;                                                          \
        if (instance == nullptr) {                                                                 \
            instance = _alloc_impl();                                                              \
            if (instance != nullptr) {                                                             \
                ::dCocoa::dAutoPool::topPool()->addObject(instance);                               \
            }                                                                                      \
        }                                                                                          \
        return instance;                                                                           \
    }
