// Builds a table with one instance of a template for each index, at compile time:
//   constexpr auto kEmitters = MakeTable<32>([]<unsigned kFormat> { return &Emit<kFormat>; });
#pragma once

#include <array>
#include <utility>

namespace qm {

template <unsigned kCount, class Generator>
consteval auto MakeTable(Generator generator) {
  return [&]<unsigned... kIndex>(std::integer_sequence<unsigned, kIndex...>) {
    return std::array{generator.template operator()<kIndex>()...};
  }
  (std::make_integer_sequence<unsigned, kCount>{});
}

}  // namespace qm
