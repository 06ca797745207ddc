// The leak checker's walk of the software GL driver's dynamic thread-local
// blocks can crash at exit in this program. Thread-local roots are left out
// here, and with them the blocks that only they reach: the dynamic loader's
// scope table and thread-local blocks, and the message of a failed dlopen in
// the GL driver's start.
//
// Those blocks are allocated inside the dynamic loader, a Debian library, so
// they are suppressed by its module name. Its internal function names
// (add_to_global_resize and the like) resolve only where glibc's detached
// debug symbols are installed; a module name matches on every machine.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:ld-linux-x86-64.so.2\nleak:__cxa_thread_atexit_impl\n";
}
