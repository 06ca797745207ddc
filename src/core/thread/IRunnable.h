#pragma once
// What a Thread can run: a function or an object, optionally through a
// user wrapper that calls it.

namespace Qorv::Thread {

class IRunnable {
public:
    virtual ~IRunnable() = default;
    // Runs on the new thread; the result becomes the thread's return value.
    virtual long Run(void* context) = 0;
};

using RunnableFunction = long (*)(void* context);
// A wrapper runs the function (or object) itself and returns its result.
using RunnableFunctionUserWrapper = long (*)(RunnableFunction function, void* context);
using RunnableClassUserWrapper = long (*)(IRunnable* runnable, void* context);

} // namespace Qorv::Thread
