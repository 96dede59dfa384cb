#pragma once
// Whether this build runs under the address or leak sanitizer (GCC says so by a macro,
// clang by __has_feature): such builds keep the library's allocator and tear everything
// down at the end, so that the sanitizer sees every block.
namespace hv {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace hv
