// The calling convention of every function that crosses the host boundary, and the export mark.
#pragma once

#if defined(_WIN32) && defined(__i386__)
#define QND_HOSTCALL __stdcall
#else
#define QND_HOSTCALL
#endif

// The only symbols a component library makes visible to its host.
#define QND_EXPORT extern "C" __attribute__((visibility("default")))
