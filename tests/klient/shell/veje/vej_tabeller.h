// A table file of the data folder read as it lies (the header, then record
// 0, 1 ...), so that a road can name the made-up school's objects and find
// their records after the program has ended.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "TAVODATA.h"
#include "vej.h"

namespace veje {

template <class R>
inline std::vector<R> Tabel(const Vej &v, const char *navn) {
  const std::string s = Laes(v.Data() / "data" / (std::string(navn) + ".DAT"));
  std::vector<R> ud;
  for (size_t p = sizeof(DatHeader); p + sizeof(R) <= s.size(); p += sizeof(R)) {
    R r;
    std::memcpy(&r, s.data() + p, sizeof r);
    ud.push_back(r);
  }
  return ud;
}

template <size_t N>
inline std::string Felt(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

}  // namespace veje
