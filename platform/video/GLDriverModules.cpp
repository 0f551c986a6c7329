// GLDriverModules: keeps the OpenGL driver's libraries loaded to the end of a sanitized run.
#include "platform/video/GLDriverModules.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORN_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QORN_ADDRESS_SANITIZER 1
#endif

#ifdef QORN_ADDRESS_SANITIZER
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <link.h>

namespace
{
bool IsDriverModule(const char* path)
{
    for (const char* part : {"_dri.so", "libgallium", "libGLX_mesa", "libEGL_mesa"})
    {
        if (std::strstr(path, part))
            return true;
    }
    return false;
}

int PinIfDriver(dl_phdr_info* info, size_t, void*)
{
    // Opening a loaded library again with RTLD_NODELETE only marks it; the handle is not kept.
    if (info->dlpi_name && IsDriverModule(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
} // namespace

void KeepGLDriverLoadedForLeakChecks()
{
    dl_iterate_phdr(PinIfDriver, nullptr);
}
#else
void KeepGLDriverLoadedForLeakChecks()
{
}
#endif
