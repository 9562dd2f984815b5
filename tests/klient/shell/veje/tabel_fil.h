// A table file data\<table>.dat read as the file lays it out, apart from the
// program's loader: the 22-byte header with the record size, then the
// records from record 0, each read into the catalogue's record layout.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KATALOG.h"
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

}  // namespace veje
