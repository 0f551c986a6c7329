// GLDriverModules: keeps the OpenGL driver's libraries loaded to the end of a sanitized run.
#pragma once

// In a build with AddressSanitizer, marks the loaded OpenGL driver libraries (Mesa's "*_dri.so",
// libgallium, the GLX and EGL vendor libraries) never to be unloaded. Mesa keeps some allocations until
// the process ends and unloads its driver when the window system closes; the leak checker then sees
// blocks from an unknown library and cannot tell them from ours by the list in tests/lsan.supp. In
// other builds it does nothing.
void KeepGLDriverLoadedForLeakChecks();
