#pragma once
// Whether this file is compiled with the address or the thread sanitizer: GCC says so by a macro,
// clang by a feature test. CORVANE_ADDRESS_SANITIZER and CORVANE_THREAD_SANITIZER are 1 or 0.
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CORVANE_ADDRESS_SANITIZER
#define CORVANE_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
#define CORVANE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANE_THREAD_SANITIZER 1
#endif
#endif
#ifndef CORVANE_THREAD_SANITIZER
#define CORVANE_THREAD_SANITIZER 0
#endif
