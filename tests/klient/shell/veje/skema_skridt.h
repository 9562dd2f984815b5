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
// then Enter approve it. A whole day is placed the same way with Shift+D.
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
# Shift+D on Monday of the same activity opens the entry window for a
# whole day; the first employee and the first room are chosen, the day is
# marked in the day view of its strip, and Alt+O then Enter approve it.
placer_hel_dag() {
  skema_f5
  skridt "the entry window for a whole day on Monday"
  tast Down Right Right
  xdotool key shift+d
  vent_vindue "Ny skemabegivenhed"
  skridt "an employee, a room and the day marked"
  tast alt+m Down space
  tast alt+l Down space
  tast alt+d space
  skridt "the whole day approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ny skemabegivenhed"
  "$xvindue" rolig 10
}
# Ctrl+R on the lesson at the cursor: the find dialog's OK marks it, Enter
# opens it in the change window, where the event is chosen on its grid and
# the next room is added to it before Alt+O and Enter approve the change.
ret_lokale() {
  skridt "Ctrl+R: the lesson marked for change"
  tast ctrl+r
  vent_vindue "Find begivenheder der skal rettes"
  xdotool key Return
  vent_vaek "Find begivenheder der skal rettes"
  "$xvindue" rolig 10
  skridt "the change window"
  xdotool key Return
  vent_vindue "Ret skemabegivenhed"
  skridt "a room added"
  tast_stille alt+e space
  tast alt+l Down space
  skridt "the change approved"
  tast alt+o
  xdotool key Return
  vent_vaek "Ret skemabegivenhed"
  "$xvindue" rolig 10
}
# F11: the export written, the server contacted and the central system's
# answer fetched and imported. The stand-in's log runs on from start to
# start, so only its lines after the keys count.
eksporter() {
  local jlog=$rod/standins/jobserver/log foer
  foer=$(cat "$jlog" 2>/dev/null | wc -l)
  skridt "F11: the export dialog"
  tast F11
  vent_vindue "Eksport til server"
  skridt "the export written"
  xdotool key Return
  vent_vindue "=Eksport"
  skridt "the server's login"
  xdotool key Return
  vent_vindue "Server-logon"
  skridt "the export sent"
  xdotool type demo
  xdotool key Return
  for _ in $(seq 600); do tail -n "+$((foer + 1))" "$jlog" | grep -q "del job/" && break; sleep 0.1; done
  tail -n "+$((foer + 1))" "$jlog" | grep -q "#central svar" || fejl "the central system did not answer"
  tail -n "+$((foer + 1))" "$jlog" | grep -q "del job/" || fejl "the answer was not fetched"
  for _ in $(seq 600); do [ -e "$data/data/imp.dat" ] || [ -e "$data/data/imp.dat.gz" ] || break; sleep 0.1; done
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
