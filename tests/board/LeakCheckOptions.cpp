// The leak checker's walk of the software GL driver's dynamic thread-local
// blocks can crash at exit in this program. Thread-local roots are left out
// here, and with them the dynamic loader's scope table and the message of a
// failed dlopen in the GL driver's start, which only they reach.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:add_to_global_resize\nleak:__cxa_thread_atexit_impl\nleak:_dlerror_run\n"
           "leak:_dl_exception_create\n";
}
