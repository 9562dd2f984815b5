// What the schedule roads share: the steps that place a lesson with the
// keys, and the live events of data\skemabeg.dat read with the file's own
// layout after the program has ended.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "../skemabeg_fil.h"
#include "vej.h"

namespace veje {

// F5 opens the week of all activities with the cursor on the first
// activity's first lesson; Down Right Right is Monday's second lesson of
// the third activity, where Enter opens the entry window. The first
// employee and the first room are chosen, the lesson marked, and Alt+O
// then Enter approve it.
constexpr const char *kPlacer = R"VEJ(
skema_f5() {
  skridt "F5: all activities in a week"
  xdotool mousemove 640 600 click 1
  tast F5
  # A slow machine paints the window before it takes the keys: a second
  # quiet spell before the first key, or it goes to no window.
  "$xvindue" rolig 10
}
placer() {
  skema_f5
  skridt "the entry window on Monday's second lesson"
  tast Down Right Right
  xdotool key Return
  vent_vindue "Ny skemabegivenhed"
  skridt "an employee, a room and the lesson marked"
  tast alt+m Down space
  tast alt+l Down space
  tast alt+e space
  skridt "the event approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ny skemabegivenhed"
  "$xvindue" rolig 10
}
)VEJ";

// The live events of the file, each by its first row: week, day, lesson,
// owner, status, and the activity, employee and room of the first row.
struct Begivenhed {
  uint32_t uge, nr;
  uint8_t dag, lektion, ejer;
  uint32_t status, akti, anfo, loka;
  bool operator<(const Begivenhed &o) const { return std::tie(uge, nr) < std::tie(o.uge, o.nr); }
};

inline std::vector<Begivenhed> Levende(const fs::path &data) {
  std::vector<Begivenhed> ud;
  for (const SkemabegFilRaekke &r : LaesSkemabegFil((data / "data" / "skemabeg.dat").string()))
    if (r.rec.Forste == r.nr && r.rec.Status != 0 && (r.rec.Status & SKE_SLETTET) == 0)
      ud.push_back({r.uge, r.nr, r.rec.Dag, r.rec.Lektion, r.rec.Ejer, r.rec.Status, r.rec.akti_id, r.rec.anfo_id,
                    r.rec.loka_id});
  return ud;
}

// The events of the second list that the first does not hold.
inline std::vector<Begivenhed> Nye(const std::vector<Begivenhed> &foer, const std::vector<Begivenhed> &efter) {
  std::vector<Begivenhed> ud;
  for (const Begivenhed &b : efter)
    if (std::none_of(foer.begin(), foer.end(), [&](const Begivenhed &f) {
          return f.uge == b.uge && f.dag == b.dag && f.lektion == b.lektion && f.akti == b.akti;
        }))
      ud.push_back(b);
  return ud;
}

}  // namespace veje
