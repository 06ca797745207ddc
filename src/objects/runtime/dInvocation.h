#pragma once
// A call of a method by selector name on a target, with object arguments.
// The invocation retains its target, its arguments and the last result.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dInvocation : public dObject {
    D_DECLARE_CLASS(dInvocation, dObject)

public:
    // Arguments: dObject pointers ended by a null pointer. Every initialiser
    // releases the invocation and returns null when the selector is null.
    virtual dInvocation* initWithParams(dObject* target, const char* selector, ...);
    // One argument, or none when it is null.
    virtual dInvocation* initWithParamsNew(
        dObject* target, const char* selector, dObject* argument);
    // `list` is the address of a va_list of null-terminated dObject pointers.
    virtual dInvocation* initWithVAList(dObject* target, const char* selector, void* list);

    // Calls the target's method for the selector, keeping its result; does
    // nothing without a target or a method.
    void invoke();
    dObject* returnValue() const { return m_pReturnValue; }
    dObject* target() const { return m_pTarget; }
    const char* selector() const { return m_szSelector; }

protected:
    dInvocation() = default;
    void dealloc() override;

private:
    dInvocation* start(dObject* target, const char* selector);
    void addArgument(dObject* argument);

    dObject* m_pTarget = nullptr;
    const char* m_szSelector = nullptr;
    dArray* m_pArguments = nullptr;
    dObject* m_pReturnValue = nullptr;
};

} // namespace dCocoa
