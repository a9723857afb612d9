#pragma once

// Hot loops that have an AVX2/FMA version besides the portable one choose it at run time when
// the processor has it. On Windows GCC cannot keep the stack aligned for spilled 32-byte
// registers, so there the AVX2 versions are built only where the build has the assembler make
// every vector move unaligned; elsewhere on Windows the portable loops run.
#if (defined (__x86_64__) || defined (__i386__)) && defined (__GNUC__) \
    && (! defined (_WIN32) || defined (DRISSEL_UNALIGNED_VECTOR_MOVES))
#define DRISSEL_HAS_AVX2_PATH 1
#define DRISSEL_AVX2_FMA __attribute__ ((target ("avx2,fma")))
#include <immintrin.h>

inline bool processorHasAvx2AndFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

// A few loops bound by their loads have a version in AVX-512 registers, which load twice as
// much at once. They run where the processor has them, but for the Intel server and
// workstation processors of 2017 to 2020, which lower their clock for the whole core while
// they run 512-bit work: there it would cost the host's other plug-ins more than it saves.
# define DRISSEL_AVX512 __attribute__ ((target ("avx2,fma,avx512f,avx512vl,avx512dq")))
// GCC 12's AVX-512 headers fill the lanes they leave undefined from uninitialised variables,
// then warn about them wherever their casts and conversions are inlined: code written with
// them goes between these two.
# if defined (__clang__)
#  define DRISSEL_AVX512_INTRINSICS_BEGIN
#  define DRISSEL_AVX512_INTRINSICS_END
# else
#  define DRISSEL_AVX512_INTRINSICS_BEGIN                                                                              \
  _Pragma ("GCC diagnostic push") _Pragma ("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#  define DRISSEL_AVX512_INTRINSICS_END _Pragma ("GCC diagnostic pop")
# endif

// For loops the compiler vectorises itself: it then takes the 512-bit registers. Clang knows no
// vector width in a target string and ignores the whole attribute for it; it has its own one.
# if defined (__clang__)
#  define DRISSEL_AVX512_LOOPS                                                                                         \
  __attribute__ ((target ("avx2,fma,avx512f,avx512vl,avx512dq,avx512bw"), min_vector_width (512)))
# else
#  define DRISSEL_AVX512_LOOPS                                                                                         \
  __attribute__ ((target ("avx2,fma,avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512")))
# endif

inline bool processorPrefersAvx512()
{
    __builtin_cpu_init();
    const bool lowersItsClock =
        __builtin_cpu_is ("skylake-avx512") || __builtin_cpu_is ("cascadelake") || __builtin_cpu_is ("cooperlake");
    return processorHasAvx2AndFma() && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") &&
        __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512bw") && ! lowersItsClock;
}
#else
#define DRISSEL_HAS_AVX2_PATH 0
#endif
