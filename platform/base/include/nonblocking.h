#pragma once

// Marks a function that runs on the audio thread: it must not allocate, lock or make a system
// call. Under clang's real-time sanitizer every such function is checked at run time; with
// compilers that lack the attribute the mark expands to nothing.
// Place it after the parameter list (and const), before override:
//     void render(float* out, int n) TVX_NONBLOCKING;
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define TVX_NONBLOCKING [[clang::nonblocking]]
#endif
#endif

#ifndef TVX_NONBLOCKING
#define TVX_NONBLOCKING
#endif
