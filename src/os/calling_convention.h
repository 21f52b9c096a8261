// How GL entry points are called. On 32-bit x86 the callee removes its arguments, as everywhere in Windows.
#pragma once

#if defined(__i386__)
#define GLAPIENTRY __attribute__((stdcall))
#else
#define GLAPIENTRY
#endif

// For small helpers that the files of a processor variant use too: no out-of-line copy of them may exist, or the linker
// could pick the one that was compiled with instructions that a plain Pentium lacks.
#define QM_INLINE [[gnu::always_inline]] inline
