// Windows as a user drives them: each input window opened over a main
// screen and closed one way (Esc, its own close button, a window manager's
// close, Ctrl+F4, a function-key screen, a menu that opens another window,
// a deletion of what it shows; some with a question box up). After each
// close exactly one window has an active caption, and Down changes that
// window: the keys went to a window that is there. The rows are three
// tables, each sharing one start of the program, so that the roads run
// beside each other. The data is read back after a restart: the lesson
// placed first survived every close (a window closed under its own
// question once freed the entry window and ended the program), a plan
// group's changed last date is stored, and the group deleted under the
// open plan window has no live plan row while the lessons typed in the plan
// afterwards went to the next group.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "KATALOG.h"
#include "skema_skridt.h"
#include "vej_tabeller.h"

namespace {

using veje::Tabel;
using veje::Vej;

// A plan record neither free nor deleted (both bits 0x48 mark a deleted one).
bool IBrug(uint8_t status) { return status != 0 && (status & 0x48) != 0x48; }

// The steps every row uses. A caption bar of the active caption colour
// below the main window's own caption counts as an active caption; the
// results go to rod/raekker.txt, a line "row|ok" or "row|what went wrong",
// and the road goes on with the next row either way.
constexpr const char *kTrin = R"VEJ(
K=0a246a
kaptioner() { "$xvindue" bjaelker "$K" | awk '$2 >= 20'; }
antal() { if [ -z "$1" ]; then echo 0; else printf '%s\n' "$1" | wc -l; fi; }
resultat() { printf '%s|%s\n' "$raekke_navn" "$1" >>"$rod/raekker.txt"; }
# tryk KEYS: the keys, then the screen settled.
tryk() {
  local foer
  foer=$("$xvindue" sum)
  xdotool key --delay 40 "$@"
  "$xvindue" rolig 6 "$foer" >/dev/null 2>&1 || "$xvindue" rolig 5 >/dev/null 2>&1 || true
}
raekke() {
  raekke_navn=$1
  skridt "$1"
}
# The window just opened holds the only active caption; its bar is kept
# for its close button.
aabnet() {
  local k
  k=$(kaptioner)
  ax=0
  if [ "$(antal "$k")" != 1 ]; then resultat "opened: $(antal "$k") active captions: $(echo $k)"; return 0; fi
  read -r ax ay ab ah <<<"$k"
}
# After the close: one active caption, and Down changes its window (the
# cursor moves).
tjek() {
  local k x y b h hoejde foer efter
  k=$(kaptioner)
  if [ "$(antal "$k")" != 1 ]; then resultat "afterwards $(antal "$k") active captions: $(echo $k)"; return 0; fi
  read -r x y b h <<<"$k"
  hoejde=$((970 - y - h))
  [ "$hoejde" -gt 400 ] && hoejde=400
  foer=$("$xvindue" sum "$x" "$((y + h))" "$b" "$hoejde")
  xdotool key Down
  efter=$foer
  for _ in $(seq 24); do
    sleep 0.25
    efter=$("$xvindue" sum "$x" "$((y + h))" "$b" "$hoejde")
    [ "$efter" != "$foer" ] && break
  done
  if [ "$foer" = "$efter" ]; then resultat "Down changed nothing in the active window at $x,$y"; else resultat ok; fi
}
# Up puts the cursor back where the next row wants it.
op() {
  xdotool key Up
  "$xvindue" rolig 5 >/dev/null 2>&1 || true
}

plan_aaben=0
skaerm() {
  case "$1" in
    plan)
      if [ "$plan_aaben" = 0 ]; then
        xdotool key alt+F2
        vent_vaek "Load data" 60
        "$xvindue" rolig 10 || true
        plan_aaben=1
      fi ;;
    -) ;;
    *) tryk "$1" ;;
  esac
}

aabn_grupper() { tryk ctrl+F2; }
aabn_perioder() { tryk ctrl+F2; tryk ctrl+p; }
aabn_tildeling() { tryk ctrl+F2; tryk t; }
aabn_plantildeling() { tryk t; }
aabn_gruppering() { tryk F8; }
aabn_valg() { tryk Return; }
aabn_stam() { tryk F2; }
aabn_indtast() {
  tryk Down Down Right Right
  xdotool key Return
  vent_vindue "Ny skemabegivenhed" 30
  "$xvindue" rolig 5 || true
}
aabn_find() {
  xdotool key ctrl+r
  vent_vindue "Find begivenheder der skal rettes" 30
  "$xvindue" rolig 5 || true
}
# The lesson placed first, marked for change and opened in the change
# window.
aabn_ret() {
  aabn_find
  xdotool key Return
  vent_vaek "Find begivenheder der skal rettes" 30
  "$xvindue" rolig 5 || true
  xdotool key Return
  vent_vindue "Ret skemabegivenhed" 30
  "$xvindue" rolig 5 || true
}

luk_esc() { tryk Escape; }
luk_x() {
  [ "$ax" -gt 0 ] || return 0
  local s
  s=$("$xvindue" sum)
  xdotool mousemove "$((ax + ab - 11))" "$((ay + ah / 2))" click 1
  "$xvindue" rolig 6 "$s" >/dev/null 2>&1 || true
  xdotool mousemove 1270 1010
}
luk_ctrlf4() { tryk ctrl+F4; }
luk_skaerm() { tryk "$1"; }
# Gantkort > Aktivitets gantkort.
luk_menu() { tryk alt+g; tryk Return; }
luk_wm() {
  "$xvindue" luk "$1" || resultat "no window \"$1\" to close"
  vent_vaek "$1" 30
  "$xvindue" rolig 5 || true
}
# The window manager's close of a window whose own question is up: the
# window and the question stay; the question answered, the close then
# closes the window.
luk_boks_wm() {
  tryk alt+o
  xdotool key Return
  vent_vindue "=Begivenhed ikke OK" 30
  "$xvindue" luk "$1"
  sleep 1
  "$xvindue" rolig 5 || true
  if ! "$xvindue" findes "$1" || ! "$xvindue" findes "=Begivenhed ikke OK"; then
    resultat "the window manager's close took the window from under its question"
  fi
  xdotool key Return
  vent_vaek "=Begivenhed ikke OK" 30
  "$xvindue" rolig 5 || true
  # The change window ends by itself when nothing was changed.
  if "$xvindue" findes "$1"; then luk_wm "$1"; fi
}
# The main window closed while the plan groups window asks whether a
# group with plan posts shall go: the program stays with the question, the
# question is cancelled, and the groups window closed with Esc.
luk_hoved_under_boks() {
  xdotool key Delete
  vent_vindue "=Advarsel" 30
  "$xvindue" luk "- TAVO-skema"
  sleep 1
  "$xvindue" rolig 5 || true
  if ! kill -0 "$pid" || ! "$xvindue" findes "=Advarsel"; then resultat "the main window closed under a question"; fi
  xdotool key Return
  vent_vaek "=Advarsel" 30
  tryk Escape
}
# A plan group's last date changed in the groups window: the plan window
# opens again on the new dates (the groups window goes with the screen it
# opens), the second group's Tildato becoming 20270630.
luk_dato() {
  tryk Down Right Right F2
  tryk BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 40 20270630
  xdotool key Return
  sleep 1
  "$xvindue" rolig 10 || true
  # The periods past the new date go, and their plan posts with them: OK.
  while "$xvindue" findes "=Advarsel"; do
    xdotool key Left Return
    sleep 1
    "$xvindue" rolig 10 || true
  done
  vent_vaek "Load data" 60
  "$xvindue" rolig 10 || true
}
# The plan's own group deleted in the groups window (OK to the question on
# its plan posts), the groups window closed: the plan shows the next group.
luk_slet() {
  xdotool key Delete
  vent_vindue "=Advarsel" 30
  xdotool key Left Return
  vent_vaek "=Advarsel" 30
  "$xvindue" rolig 5 || true
  tryk Escape
}
# Then 3 lessons typed in week 33 of the first subject row, and S saves.
plan_tal() {
  skridt "3 lessons typed in the plan and saved"
  for k in y Down Right x "Right Right Right"; do tryk $k; done
  xdotool type --delay 40 3
  "$xvindue" rolig 5 || true
  tryk Return
  tryk s
  vent_vaek "Save data" 60
  "$xvindue" rolig 10 || true
}
plan_luk() {
  skridt "the plan window closed"
  xdotool key alt+F2
  vent_vaek "Save data" 60
  "$xvindue" rolig 10 || true
}
)VEJ";

struct Raekke {
  const char *skaerm;  // the function-key screen, "plan", or "-" for the screen as it is
  const char *vindue;  // the window opened over it (its aabn_ step)
  const char *maade;   // how it closes (its luk_ step, with its argument)
};

// The windows a key opens: the screen's key and these are pressed at once,
// as a user who types ahead; the program takes them one after the other.
const struct {
  const char *vindue, *taster;
} kTaster[] = {
    {"grupper", "ctrl+F2"}, {"perioder", "ctrl+F2 ctrl+p"}, {"tildeling", "ctrl+F2 t"},
    {"gruppering", "F8"},   {"valg", "Return"},             {"stam", "F2"},
};

const char *Taster(const Raekke &r) {
  if (std::string(r.skaerm) == "-" || std::string(r.skaerm) == "plan") return nullptr;
  for (const auto &t : kTaster)
    if (std::string(t.vindue) == r.vindue) return t.taster;
  return nullptr;
}

// Every input window over the main screens, each closed every way that
// applies to it; a window of the display of its own (the entry and change
// windows, the find dialog) is closed by a window manager's close too.
// Over the activities' week: first the lesson just placed, marked with the
// find dialog and opened in the change window; the plan groups window; the
// entry window.
const Raekke kSkema[] = {
    {"-", "find", "esc"},
    {"-", "find", "wm \"Find begivenheder der skal rettes\""},
    {"-", "ret", "boks_wm \"Ret skemabegivenhed\""},
    {"F5", "grupper", "esc"},
    {"F5", "grupper", "x"},
    {"F5", "grupper", "ctrlf4"},
    {"F5", "grupper", "skaerm F10"},
    {"F5", "grupper", "menu"},
    {"F5", "indtast", "wm \"Ny skemabegivenhed\""},
    {"F5", "indtast", "x"},
    {"F5", "indtast", "boks_wm \"Ny skemabegivenhed\""},
};
// Over the activities' week: the other input windows.
const Raekke kSkemaVinduer[] = {
    {"F5", "perioder", "esc"},
    {"F5", "perioder", "x"},
    {"F5", "perioder", "skaerm F9"},
    {"F5", "tildeling", "esc"},
    {"F5", "tildeling", "skaerm F6"},
    {"F5", "gruppering", "x"},
    {"F5", "gruppering", "ctrlf4"},
    {"F5", "stam", "esc"},
    {"F5", "stam", "x"},
    {"F5", "stam", "skaerm F12"},
};
// Over the other screens, the plan's last.
const Raekke kAndre[] = {
    {"F6", "stam", "ctrlf4"},
    {"F6", "grupper", "skaerm F5"},
    {"F6", "indtast", "wm \"Ny skemabegivenhed\""},
    {"F9", "grupper", "esc"},
    {"F9", "gruppering", "menu"},
    {"F9", "grupper", "hoved_under_boks"},
    {"F10", "perioder", "ctrlf4"},
    {"F10", "stam", "menu"},
    {"F12", "valg", "esc"},
    {"F12", "valg", "x"},
    {"F12", "valg", "menu"},
    {"plan", "grupper", "esc"},
    {"plan", "grupper", "dato"},
    {"plan", "plantildeling", "esc"},
    {"plan", "grupper", "slet"},
};

std::string Navn(size_t i, const Raekke &r) {
  std::ostringstream s;
  s << (i + 1) << " " << r.skaerm << " " << r.vindue << " " << r.maade;
  std::string n = s.str();
  for (char &c : n)
    if (c == '"') c = '\'';
  return n;
}

template <size_t N>
std::string Raekker(const Raekke (&tabel)[N]) {
  std::ostringstream s;
  for (size_t i = 0; i < N; ++i) {
    const Raekke &r = tabel[i];
    s << "raekke \"" << Navn(i, r) << "\"\n";
    if (const char *t = Taster(r))
      s << "tryk " << r.skaerm << " " << t << "\n";
    else
      s << "skaerm " << r.skaerm << "\naabn_" << r.vindue << "\n";
    s << "aabnet\n"
      << "luk_" << r.maade << "\n"
      << "tjek\n";
    // The next row works on the screen as this one leaves it.
    if (i + 1 == N || std::string(tabel[i + 1].skaerm) == "-" || std::string(tabel[i + 1].skaerm) == "plan")
      s << "op\n";
  }
  return s.str();
}

// Every row ran to its end and held; the row and what went wrong are
// printed for each that did not.
template <size_t N>
void TjekRaekker(const Vej &v, const Raekke (&tabel)[N]) {
  std::map<std::string, std::vector<std::string>> resultater;
  std::istringstream s(veje::Laes(v.rod / "raekker.txt"));
  for (std::string l; std::getline(s, l);) {
    const size_t p = l.find('|');
    if (p != std::string::npos) resultater[l.substr(0, p)].push_back(l.substr(p + 1));
  }
  for (size_t i = 0; i < N; ++i) {
    const std::string n = Navn(i, tabel[i]);
    const auto r = resultater.find(n);
    if (r == resultater.end())
      ADD_FAILURE() << n << ": did not run to its end";
    else
      EXPECT_EQ(r->second, std::vector<std::string>{"ok"}) << n;
  }
}

// The lesson placed first is still stored when the rows and a restart are
// over: no close under a question ended the program and lost it.
TEST(VinduerVej, OverTheWeekOfActivitiesEveryWayAWindowClosesLeavesOneActiveCaptionWithTheKeys) {
  VEJ_MED_SKOLE(v, "vinduer_skema");
  const auto foer = veje::Levende(v.Data());
  const bool holdt = v.Koer(std::string(kTrin) + veje::kPlacer + "vej_start\nplacer\n" + Raekker(kSkema) + "vej_luk\n");
  TjekRaekker(v, kSkema);
  ASSERT_TRUE(holdt) << v.log;
  ASSERT_TRUE(v.Koer("vej_start\nvej_luk\n")) << v.log;
  const auto nye = veje::Nye(foer, veje::Levende(v.Data()));
  ASSERT_EQ(nye.size(), 1u) << "the lesson placed first is not in the schedule file";
  EXPECT_EQ(nye[0].dag, 1);
  EXPECT_EQ(nye[0].lektion, 2);
}

TEST(VinduerVej, OverTheWeekOfActivitiesTheOtherInputWindowsLeaveOneActiveCaptionWithTheKeys) {
  VEJ_ELLER_SPRING(v, "vinduer_skema2");
  const bool holdt = v.Koer(std::string(kTrin) + "vej_start\n" + Raekker(kSkemaVinduer) + "vej_luk\n");
  TjekRaekker(v, kSkemaVinduer);
  ASSERT_TRUE(holdt) << v.log;
}

// After the rows and a restart: the second plan group's last date is the
// one typed, the first group is deleted and has no live plan row, and the
// 3 lessons typed in the plan after the deletion belong to the second group.
TEST(VinduerVej, OverTheOtherScreensAndThePlanEveryWayAWindowClosesLeavesOneActiveCaptionWithTheKeys) {
  VEJ_MED_SKOLE(v, "vinduer_andre");
  const bool holdt =
      v.Koer(std::string(kTrin) + "vej_start\n" + Raekker(kAndre) + "plan_tal\nplan_luk\nvej_luk\n");
  TjekRaekker(v, kAndre);
  ASSERT_TRUE(holdt) << v.log;
  ASSERT_TRUE(v.Koer("vej_start\nvej_luk\n")) << v.log;

  const auto grupper = Tabel<FfpgRec>(v, "ffpg");
  ASSERT_GT(grupper.size(), 2u);
  EXPECT_EQ(grupper[2].Tildato, 20270630u);
  EXPECT_FALSE(IBrug(grupper[1].Status)) << "the deleted group is live";
  const auto grund = Tabel<FfgrundRec>(v, "ffgrund");
  for (size_t n = 1; n < grund.size(); ++n)
    EXPECT_FALSE(IBrug(grund[n].Status) && grund[n].ffpg_id == 1) << "a live plan row of the deleted group, " << n;
  std::vector<uint32_t> tre;
  for (const FftaltabRec &t : Tabel<FftaltabRec>(v, "fftaltab"))
    if (IBrug(t.Status) && t.Uge == 202633 && t.Lektioner == 30 && t.ffgrund_id < grund.size())
      tre.push_back(grund[t.ffgrund_id].ffpg_id);
  EXPECT_EQ(tre, std::vector<uint32_t>{2}) << "the lessons typed after the deletion";
}

}  // namespace
