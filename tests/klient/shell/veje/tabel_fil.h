// A table file data\<table>.dat, and a side file of buckets (data\timoak.dat),
// read as the file lays it out, apart from the program's loader: the 22-byte
// header with the record size, then the records from record 0 (a side file:
// per bucket "<week or month> <rows>\n" and its rows), each read into the
// program's record layout.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "SIDEFIL.h"
#include "TAVODATA.h"

namespace veje {

template <class Rec>
std::vector<Rec> LaesTabelFil(const std::filesystem::path &fil) {
  std::ifstream f(fil, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<Rec> ud;
  if (s.size() < sizeof(DatHeader)) return ud;
  DatHeader h;
  std::memcpy(&h, s.data(), sizeof h);
  if (h.RecSize == 0) return ud;
  for (size_t p = sizeof h; p + h.RecSize <= s.size(); p += h.RecSize) {
    Rec r{};
    std::memcpy(&r, s.data() + p, std::min<size_t>(sizeof r, h.RecSize));
    ud.push_back(r);
  }
  return ud;
}

template <class Raekke>
struct SideFilRaekke {
  unsigned long spand;  // the bucket's week or month
  unsigned nr;          // the row's number in it
  Raekke r;
};

template <class Raekke>
std::vector<SideFilRaekke<Raekke>> LaesSideFil(const std::filesystem::path &fil) {
  std::ifstream f(fil, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<SideFilRaekke<Raekke>> ud;
  size_t p = sizeof(DatHeader);
  while (p < s.size()) {
    unsigned long spand = 0;
    unsigned antal = 0;
    int laest = 0;
    if (std::sscanf(s.c_str() + p, "%lu %u\n%n", &spand, &antal, &laest) != 2 || laest == 0) break;
    p += static_cast<size_t>(laest);
    for (unsigned i = 0; i < antal && p + sizeof(Raekke) <= s.size(); ++i, p += sizeof(Raekke)) {
      SideFilRaekke<Raekke> r{spand, i, {}};
      std::memcpy(&r.r, s.data() + p, sizeof(Raekke));
      ud.push_back(r);
    }
  }
  return ud;
}

}  // namespace veje
