#pragma once
// QUELLIX_ASAN is defined in address-sanitizer builds. GCC says so with
// __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUELLIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELLIX_ASAN 1
#endif
#endif
