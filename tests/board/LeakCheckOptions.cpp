// The leak checker's walk of the software GL driver's dynamic thread-local
// blocks can crash at exit in this program. Thread-local roots are left out
// here, and with them the blocks that only they reach: the dynamic loader's
// scope table and thread-local blocks, and the record of a failed dlopen in
// the GL driver's start.
//
// The loader's blocks are suppressed by its module name: its internal function
// names (add_to_global_resize and the like) resolve only where glibc's
// detached debug symbols are installed.
//
// The failed dlopen's record is allocated inside libc, whose frames carry no
// name without those symbols, and libc cannot be suppressed by module (every
// stack passes through it). glibc frees the record when dlerror is called
// once more after reporting it, so the main thread does that at exit, before
// the leak check (registered before any constructor of the program) runs.
#include <cstdlib>
#include <dlfcn.h>

extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:ld-linux-x86-64.so.2\nleak:__cxa_thread_atexit_impl\n";
}

namespace {

void ReleaseDlopenErrorRecord()
{
    dlerror(); // reports the pending message, if any
    dlerror(); // frees the reported record
}

const int kReleaseAtExit = std::atexit(ReleaseDlopenErrorRecord);

} // namespace
