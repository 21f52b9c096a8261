#include "sim/loader/checked_call.h"

namespace sim {

uint32_t FloatingPointState() {
  struct {
    uint32_t control, status, tags, lastInstruction[4];
  } environment;
  // Storing the environment masks every exception, so it is loaded again.
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment));
  return environment.control << 16 | (environment.tags & 0xFFFF);
}

#ifdef __i386__
// After the copy edi is where the stack pointer has to end up. ebx and esi get the same value, to be compared with it.
asm(R"(
  .pushsection .text
  .globl CallWithWords
CallWithWords:
  push %ebp
  mov %esp, %ebp
  push %ebx
  push %esi
  push %edi
  mov 12(%ebp), %esi
  mov 16(%ebp), %ecx
  lea (,%ecx,4), %eax
  sub %eax, %esp
  and $-16, %esp
  sub 20(%ebp), %esp
  mov %esp, %edi
  rep movsl
  mov %edi, %ebx
  mov %edi, %esi
  call *8(%ebp)
  mov %esp, %eax
  xor %edi, %eax
  xor %edi, %ebx
  xor %edi, %esi
  or %ebx, %eax
  or %esi, %eax
  lea -12(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebx
  pop %ebp
  ret
  .popsection
)");
#endif

}  // namespace sim
