// JUCE includes <jpeglib.h> inside its own namespace and then names that namespace's
// `boolean`. libjpeg's Windows configuration leaves the typedef out once <windows.h> has
// declared a global `boolean` (the same unsigned char), so the namespace would lack it.
#if defined(__cplusplus) && defined(__RPCNDR_H__)
typedef ::boolean boolean;
#endif
#include_next <jpeglib.h>
