// A table file of the data folder read as it lies (the header, then record
// 0, 1 ...), so that a road can name the made-up school's objects and find
// their records after the program has ended.
#pragma once

#include <cstring>
#include <set>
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

// Of a row of texts a window showed, the one that names a record of the
// table by the field given; "" when none does.
template <class R, size_t N>
std::string Navngiver(const Vej &v, const char *tabel, char (R::*felt)[N], const std::set<std::string> &raekke) {
  for (const R &r : Tabel<R>(v, tabel))
    if (raekke.count(Felt(r.*felt))) return Felt(r.*felt);
  return "";
}

// Of a row of texts, an employment's number (up to three digits); "" for
// none.
inline std::string Loebenummer(const std::set<std::string> &raekke) {
  for (const std::string &t : raekke)
    if (!t.empty() && t.size() <= 3 && t.find_first_not_of("0123456789") == std::string::npos) return t;
  return "";
}

}  // namespace veje
