/*
 * Builds and runs a call by selector. Each initialiser goes through start, which retains the
 * target and keeps the selector pointer, then appends object arguments to an array made on first
 * need. invoke looks the method up along the target's class chain, passes the argument array and
 * keeps the retained result. dealloc releases the result along with the target and the arguments.
 */
#include "objects/runtime/dInvocation.h"

#include "objects/runtime/dArray.h"

#include <cstdarg>

namespace dCocoa {

D_IMPLEMENT_CLASS(dInvocation, "dInvocation", dObject)

dInvocation* dInvocation::initWithParams(dObject* target, const char* selector, ...)
{
    va_list args;
    va_start(args, selector);
    // The va_list goes by address so initWithVAList advances this same list with va_arg.
    dInvocation* result = initWithVAList(target, selector, &args);
    va_end(args);
    return result;
}

dInvocation* dInvocation::initWithParamsNew(
    dObject* target, const char* selector, dObject* argument)
{
    if (start(target, selector) == nullptr) {
        return nullptr;
    }
    if (argument != nullptr) {
        addArgument(argument);
    }
    return this;
}

dInvocation* dInvocation::initWithVAList(dObject* target, const char* selector, void* list)
{
    if (start(target, selector) == nullptr) {
        return nullptr;
    }
    va_list& args = *static_cast<va_list*>(list);
    // The first null pointer ends the list, so a null argument cannot be carried this way.
    while (dObject* argument = va_arg(args, dObject*)) {
        addArgument(argument);
    }
    return this;
}

dInvocation* dInvocation::start(dObject* target, const char* selector)
{
    dObject::init();
    if (selector == nullptr) {
        // The caller must not use the invocation after a null result, as it has been released
        // here.
        release();
        return nullptr;
    }
    if (target != nullptr) {
        target->retain();
    }
    m_pTarget = target;
    m_szSelector = selector;
    return this;
}

void dInvocation::addArgument(dObject* argument)
{
    if (m_pArguments == nullptr) {
        m_pArguments = dArray::_alloc_impl();
    }
    m_pArguments->addItem(argument);
}

void dInvocation::invoke()
{
    if (m_pTarget == nullptr) {
        return;
    }
    const dMethod method = m_pTarget->runtimeClass()->_methodPtrForSelector(m_szSelector);
    if (method == nullptr) {
        return;
    }
    // The whole argument array is the single parameter, and it is null when no argument was added.
    dObject* result = (m_pTarget->*method)(m_pArguments);
    if (result != nullptr) {
        result->retain();
    }
    if (m_pReturnValue != nullptr) {
        m_pReturnValue->release();
    }
    m_pReturnValue = result;
}

void dInvocation::dealloc()
{
    for (dObject** member : {&m_pTarget, &m_pReturnValue}) {
        if (*member != nullptr) {
            (*member)->release();
            *member = nullptr;
        }
    }
    if (m_pArguments != nullptr) {
        m_pArguments->release();
        m_pArguments = nullptr;
    }
    dObject::dealloc();
}

} // namespace dCocoa
