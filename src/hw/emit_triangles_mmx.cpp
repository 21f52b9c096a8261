// The table of triangle emitters that copy with 64-bit moves.
#include "hw/emit_vertices.h"

namespace qm {
namespace {

// In assembly, because a compiler is free to turn a copy through __m64 into other moves.
struct MmxCopier {
  struct [[gnu::may_alias]] WordPair {
    uint32_t words[2];
  };

  template <size_t kWords>
  QM_INLINE static void Copy(uint32_t* to, const void* from) {
    for (size_t i = 0; i < kWords / 2; ++i) {
      asm volatile("movq %1, %%mm0\n\tmovq %%mm0, %0"
                   : "=m"(reinterpret_cast<WordPair*>(to)[i])
                   : "m"(static_cast<const WordPair*>(from)[i])
                   : "mm0");
    }
  }

  QM_INLINE static void Done() { asm volatile("emms" ::: "mm0"); }
};

}  // namespace

constinit const DmaEmitterTable kDmaEmittersMmx = MakeEmitterTable<MmxCopier>();

}  // namespace qm
