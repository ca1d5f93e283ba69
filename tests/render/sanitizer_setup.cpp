// Under LeakSanitizer, keeps the GL driver libraries mapped until the leak
// check runs: they are unloaded at exit otherwise, and what they keep for the
// process (see tests/lsan.supp) would show up as leaks from unknown code that
// no suppression can name.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriversMapped {
    KeepGlDriversMapped() {
        for (const char* lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
} keep;
}  // namespace
#endif
