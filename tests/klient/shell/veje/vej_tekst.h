// What the programs of a road drew as text, read as values: rod/tekst.log
// holds one line a text (the drawing layer writes it when TAVO_TEKSTLOG
// names the file, as tools/vej.sh does), and the steps mark how far it had
// come with tekst_merke (rod/tekst.merker), so that a test reads what a
// window showed between two marks.
#pragma once

#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vej.h"

namespace veje {

struct Tegnet {
  std::string titel;   // the top-level window's title
  std::string klasse;  // the class of the window it was drawn for, "-" for none
  std::string vindue;  // that window's handle, "0" for none
  bool hukommelse;     // drawn into a memory DC (painted off screen first)
  int x, y;            // the DC's logical position
  int sx, sy;          // that position on the screen
  std::string farve;   // the text's colour RRGGBB
  std::string bund;    // its opaque background's, "-" for a transparent one
  std::string tekst;   // Windows-1252, as drawn
};

inline std::vector<std::string> Felter(const std::string &linje, char skille) {
  std::vector<std::string> f;
  std::stringstream s(linje);
  for (std::string d; std::getline(s, d, skille);) f.push_back(d);
  if (!linje.empty() && linje.back() == skille) f.emplace_back();
  return f;
}

// The line number a mark names: its last setting; nothing when it was
// never set.
inline std::optional<size_t> Merke(const Vej &v, const std::string &navn) {
  std::optional<size_t> ud;
  std::stringstream s(Laes(v.rod / "tekst.merker"));
  for (std::string n, tal; s >> n >> tal;)
    if (n == navn) ud = std::strtoul(tal.c_str(), nullptr, 10);
  return ud;
}

// The texts drawn after the mark fra and before the mark til (to the end
// of the log without one).
inline std::vector<Tegnet> TegnetMellem(const Vej &v, const std::string &fra, const std::string &til = "") {
  std::vector<Tegnet> ud;
  const std::optional<size_t> a = Merke(v, fra), b = til.empty() ? std::nullopt : Merke(v, til);
  if (!a || (!til.empty() && !b)) return ud;
  std::stringstream s(Laes(v.rod / "tekst.log"));
  size_t nr = 0;
  for (std::string l; std::getline(s, l); ++nr) {
    if (nr < *a) continue;
    if (b && nr >= *b) break;
    const std::vector<std::string> f = Felter(l, '\t');
    if (f.size() < 12) continue;
    std::string tekst = f[11];
    for (size_t i = 12; i < f.size(); ++i) tekst += " " + f[i];
    ud.push_back({f[1], f[2], f[3], f[4] == "m", std::atoi(f[5].c_str()), std::atoi(f[6].c_str()),
                  std::atoi(f[7].c_str()), std::atoi(f[8].c_str()), f[9], f[10], tekst});
  }
  return ud;
}

// The last of the texts drawn for a class of window ("" for any) that the
// test given says fits; nothing when none does.
template <class Passer>
std::optional<Tegnet> Sidst(const std::vector<Tegnet> &t, const std::string &klasse, Passer passer) {
  for (auto i = t.rbegin(); i != t.rend(); ++i)
    if ((klasse.empty() || i->klasse == klasse) && passer(*i)) return *i;
  return std::nullopt;
}

// The texts of the last row drawn in the colour given by a window of the
// class given, in a top-level window whose title holds the text given,
// blank ones left out: the row's columns, marks and symbols. A row is the
// run of such texts at one place down the window.
inline std::set<std::string> Raekke(const std::vector<Tegnet> &t, const std::string &klasse, const std::string &farve,
                                    const std::string &titel = "") {
  std::set<std::string> raekke;
  int y = -1;
  std::string vindue;
  for (auto i = t.rbegin(); i != t.rend(); ++i) {
    if (i->klasse != klasse || i->farve != farve || i->titel.find(titel) == std::string::npos) continue;
    if (y == -1) y = i->y, vindue = i->vindue;
    if (i->y != y || i->vindue != vindue) break;
    const size_t a = i->tekst.find_first_not_of(' '), b = i->tekst.find_last_not_of(' ');
    if (a != std::string::npos) raekke.insert(i->tekst.substr(a, b - a + 1));
  }
  return raekke;
}

}  // namespace veje
