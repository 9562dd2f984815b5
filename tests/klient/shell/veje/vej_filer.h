// What the later roads read after the programs have ended: a key of an ini
// file as the profile functions find it, the lines of a text file, and a
// folder's plain files.
#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "vej.h"

namespace veje {

inline std::string Smaa(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

inline std::string Trim(const std::string &t) {
  const size_t a = t.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}

inline std::vector<std::string> Linjer(const fs::path &fil) {
  std::vector<std::string> ud;
  std::stringstream s(Laes(fil));
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) ud.push_back(l);
  }
  return ud;
}

// The value of the key in the section, both matched without regard to
// case; nothing when the key is missing.
inline std::optional<std::string> IniVaerdi(const fs::path &fil, const std::string &sektion, const std::string &noegle) {
  bool inde = false;
  for (const std::string &l : Linjer(fil)) {
    const std::string t = Trim(l);
    if (!t.empty() && t[0] == '[') {
      inde = Smaa(t) == "[" + Smaa(sektion) + "]";
      continue;
    }
    const size_t lig = t.find('=');
    if (inde && lig != std::string::npos && Smaa(Trim(t.substr(0, lig))) == Smaa(noegle)) return Trim(t.substr(lig + 1));
  }
  return std::nullopt;
}

// The names of the plain files of a folder, sorted.
inline std::vector<std::string> Filnavne(const fs::path &mappe) {
  std::vector<std::string> ud;
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(mappe, ec))
    if (e.is_regular_file()) ud.push_back(e.path().filename().string());
  std::sort(ud.begin(), ud.end());
  return ud;
}

}  // namespace veje
