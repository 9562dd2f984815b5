// Which window takes the keys, in the running program on the made school,
// driven on the private X server as a user drives it. After every step the
// screen is photographed and its captions read: exactly one object window
// shows the active caption colour, and it is the window that took the next
// key (its picture changed, the others' did not). The roads are the master
// data window closed by Ctrl+F4 and by its F2 toggle, the plan groups window
// over the plan window closed by Esc, an hours entry in the posting window
// followed by a function key, and the grouping window followed by a
// function key; and a refusal box of the student planning, shown
// task-modal without an owner, answered from the keyboard. The photographs
// are kept beside the test in the build as fokus_<road>_<step>.png.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "billede.h"
#include "demo_koersel.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

using guitest::KoerDemo;
using guitest::Laes;

// A step's photograph once the picture has settled.
constexpr const char *kFoto = R"(
foto() {
  "$xvindue" vent "- TAVO-skema" 30 >/dev/null
  "$xvindue" foto "$FOKUS/$1.png"
}
xdotool mousemove 640 500 click 1
"$xvindue" vent "- TAVO-skema" 30 >/dev/null
)";

// A caption bar: rows of at least 100 pixels of one caption colour, at
// least 14 rows high (a list's cursor row in the same colour is lower),
// below the main window's own title, menu and toolbar.
struct Kaption {
  int y0, y1, x0, x1;
  int Bredde() const { return x1 - x0; }
};

std::vector<Kaption> Kaptioner(const Billede &b, COLORREF farve) {
  std::vector<Kaption> baand;
  for (int y = 60; y < b.h; ++y)
    for (int x = 0; x < b.w;) {
      if (b.Pixel(x, y) != farve) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < b.w && b.Pixel(x, y) == farve) ++x;
      if (x - start < 100) continue;
      bool fundet = false;
      for (Kaption &k : baand)
        if (k.y1 >= y - 1 && start < k.x1 && x > k.x0) {
          k.y1 = y;
          fundet = true;
          break;
        }
      if (!fundet) baand.push_back({y, y, start, x});
    }
  std::vector<Kaption> ud;
  for (const Kaption &k : baand)
    if (k.y1 - k.y0 + 1 >= 14) ud.push_back(k);
  return ud;
}

std::vector<Kaption> Aktive(const Billede &b) { return Kaptioner(b, GetSysColor(COLOR_ACTIVECAPTION)); }

std::string Vis(const std::vector<Kaption> &v) {
  std::string s;
  for (const Kaption &k : v)
    s += "[" + std::to_string(k.x0) + ".." + std::to_string(k.x1) + " x " + std::to_string(k.y0) + ".." +
         std::to_string(k.y1) + "] ";
  return s.empty() ? "none" : s;
}

// Pixels that differ between two photographs inside a rectangle.
int Forskel(const Billede &a, const Billede &b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1 && y < a.h && y < b.h; ++y)
    for (int x = x0; x < x1 && x < a.w && x < b.w; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

class FokusGui : public ::testing::Test {
 protected:
  // Runs the steps; false (with the reason) when the demo failed.
  void Koer(const char *navn, const std::string &skridt) {
    server = std::getenv("TAVO_XVFB_DISPLAY");
    if (!server || !*server) GTEST_SKIP() << "no private X server";
    char skabelon[] = "/tmp/fokus_gui_XXXXXX";
    ASSERT_NE(mkdtemp(skabelon), nullptr);
    rod = skabelon;
    vej = navn;
    const int status = KoerDemo(server, rod, (kFoto + skridt).c_str(), {{"FOKUS", rod.string()}});
    const std::string log = Laes(rod / "demo.log");
    ASSERT_TRUE(WIFEXITED(status)) << log;
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    ASSERT_NE(log.find("the main program has ended"), std::string::npos) << log;
  }
  void TearDown() override {
    if (!rod.empty()) fs::remove_all(rod);
  }
  // A step's photograph, kept beside the test.
  const Billede &Foto(const std::string &trin) {
    for (auto &[n, b] : fotos)
      if (n == trin) return *b;
    std::error_code ec;
    fs::copy_file(rod / (trin + ".png"),
                  fs::path(TAVO_BINARY_DIR "/tests/klient/shell/gui") / ("fokus_" + vej + "_" + trin + ".png"),
                  fs::copy_options::overwrite_existing, ec);
    fotos.emplace_back(trin, std::make_unique<Billede>((rod / (trin + ".png")).string()));
    EXPECT_GT(fotos.back().second->w, 0) << trin;
    return *fotos.back().second;
  }
  // The one active caption of the step; fails when there is not exactly one.
  Kaption EnAktiv(const std::string &trin) {
    const std::vector<Kaption> a = Aktive(Foto(trin));
    EXPECT_EQ(a.size(), 1u) << trin << ": active captions " << Vis(a);
    return a.empty() ? Kaption{0, 0, 0, 0} : a.front();
  }

  const char *server = nullptr;
  fs::path rod;
  std::string vej;
  std::vector<std::pair<std::string, std::unique_ptr<Billede>>> fotos;
};

// The week schedule (F5) at the desktop's left edge; the master data window
// (F2) opens 20 pixels in. Its closing, by Ctrl+F4 or by F2 again, gives
// the schedule its caption and its keys back: Down moves its cursor down
// the lesson headers. Then the deletion window takes over.
TEST_F(FokusGui, TheMasterDataWindowClosedEitherWayGivesTheScheduleItsKeys) {
  Koer("stam", R"(
xdotool key F5
sleep 1
xdotool key Down Right Right
foto skema
xdotool key F2
foto stam
xdotool key ctrl+F4
foto lukket
xdotool key Down
foto ned
xdotool key F2
foto stam2
xdotool key F2
foto skift
xdotool key Down
foto ned2
xdotool mousemove 377 27 click 1
sleep 0.5
xdotool key a
sleep 1
foto slet
xdotool key Down
foto slet_ned
)");
  if (HasFatalFailure() || IsSkipped()) return;
  const auto skema = [](const Kaption &k) { return k.x0 < 20 && k.Bredde() > 600; };
  const auto stam = [](const Kaption &k) { return k.x0 > 200 && k.Bredde() < 500; };
  EXPECT_TRUE(skema(EnAktiv("skema"))) << Vis(Aktive(Foto("skema")));
  for (const char *trin : {"stam", "stam2"}) {
    EXPECT_TRUE(stam(EnAktiv(trin))) << trin << ": " << Vis(Aktive(Foto(trin)));
    bool graa = false;
    for (const Kaption &k : Kaptioner(Foto(trin), GetSysColor(COLOR_INACTIVECAPTION))) graa |= skema(k);
    EXPECT_TRUE(graa) << trin << ": the schedule's caption is not grey";
  }
  // The lesson headers at the schedule's left edge, clear of where the
  // master data window stood.
  const struct {
    const char *foer, *efter;
  } ned[] = {{"lukket", "ned"}, {"skift", "ned2"}};
  for (const auto &n : ned) {
    EXPECT_TRUE(skema(EnAktiv(n.foer))) << n.foer << ": " << Vis(Aktive(Foto(n.foer)));
    EXPECT_TRUE(skema(EnAktiv(n.efter))) << n.efter << ": " << Vis(Aktive(Foto(n.efter)));
    EXPECT_GT(Forskel(Foto(n.foer), Foto(n.efter), 8, 130, 45, 690), 20) << n.efter << ": Down did not move the cursor";
  }
  // The deletion window (Slet > Aktivitets sletning) opens over the
  // schedule, a caption lower, with its caption active, and takes Down.
  const Kaption s = EnAktiv("slet");
  EXPECT_TRUE(s.y0 > 80 && s.x0 > 10 && s.Bredde() < 900) << Vis(Aktive(Foto("slet")));
  EXPECT_GT(Forskel(Foto("slet"), Foto("slet_ned"), s.x0, s.y1, s.x1, s.y1 + 300), 20)
      << "the deletion window took no Down";
}

// The plan window (Alt+F2) and over it the plan groups window (Ctrl+F2, at
// the desktop's corner, 500 pixels wide): the groups window alone has the
// active caption, also after its edit box (F2, Esc), and takes Down and Esc;
// Esc closes it and the plan window has its caption and its keys again.
// The same for the assignment window that T opens from the plan window: it
// takes Down, Esc closes it, and the next Down moves the plan's cursor.
TEST_F(FokusGui, ThePlanGroupsWindowTakesTheKeysOverThePlanWindowAndEscClosesIt) {
  Koer("plangrupper", R"(
xdotool key alt+F2
sleep 2
foto plan
xdotool key ctrl+F2
sleep 1
foto grupper
xdotool key Down
foto ned
xdotool key F2
sleep 0.5
xdotool key Escape
foto rettet
xdotool key Escape
foto esc
xdotool key Down
foto ned2
xdotool key t
sleep 1
foto t
xdotool key Down
foto tned
xdotool key Escape
foto tesc
xdotool key Down
foto tned2
)");
  if (HasFatalFailure() || IsSkipped()) return;
  const auto plan = [](const Kaption &k) { return k.x0 < 20 && k.Bredde() > 600; };
  const auto grupper = [](const Kaption &k) { return k.Bredde() < 600; };
  EXPECT_TRUE(plan(EnAktiv("plan"))) << Vis(Aktive(Foto("plan")));
  const Kaption g = EnAktiv("grupper");
  EXPECT_TRUE(grupper(g)) << Vis(Aktive(Foto("grupper")));
  EXPECT_TRUE(grupper(EnAktiv("ned"))) << Vis(Aktive(Foto("ned")));
  // Down moved the groups window's cursor, not the plan window's, whose
  // rows show right of the groups window.
  EXPECT_GT(Forskel(Foto("grupper"), Foto("ned"), g.x0, g.y1, g.x1, g.y1 + 80), 20) << "the groups window took no Down";
  EXPECT_EQ(Forskel(Foto("grupper"), Foto("ned"), g.x1 + 10, 140, 850, 800), 0) << "Down reached the plan window";
  EXPECT_TRUE(grupper(EnAktiv("rettet"))) << "after the edit box: " << Vis(Aktive(Foto("rettet")));
  EXPECT_TRUE(plan(EnAktiv("esc"))) << "Esc did not close the groups window: " << Vis(Aktive(Foto("esc")));
  EXPECT_TRUE(plan(EnAktiv("ned2"))) << Vis(Aktive(Foto("ned2")));
  EXPECT_GT(Forskel(Foto("esc"), Foto("ned2"), 0, 140, 850, 800), 20) << "the plan window took no Down";

  // The assignment window stands right of the plan's row headers.
  const Kaption t = EnAktiv("t");
  EXPECT_TRUE(t.x0 > 300 && t.Bredde() < 600) << Vis(Aktive(Foto("t")));
  EXPECT_GT(Forskel(Foto("t"), Foto("tned"), t.x0, t.y1, t.x1, t.y1 + 200), 20) << "the assignment window took no Down";
  EXPECT_GT(Forskel(Foto("tesc"), Foto("tned2"), 6, 140, t.x0 - 10, 330), 20)
      << "after Esc closed the assignment window, Down did not reach the plan window";
}

// The posting window (F12) takes the keys from the docked statement list
// opened with it; an hours entry in its month pane (a click on the first
// partner, Tab, Down, Down, Enter, 2, Enter) leaves it with its caption and
// the keys with the main window, so F6 opens the employees' week schedule
// over it. The grouping window (F8) leaves the keys with the main window
// too: F7 opens the rooms' week schedule in its place.
TEST_F(FokusGui, PostingAndGroupingWindowsLeaveTheFunctionKeysWithTheMainWindow) {
  Koer("bog", R"(
xdotool key F12
sleep 2
foto bog
xdotool mousemove 100 180 click 1
sleep 0.5
xdotool key Tab Down Down Return
sleep 0.5
xdotool type 2
xdotool key Return
foto postet
xdotool key F6
sleep 1
foto f6
xdotool key F8
sleep 1
foto f8
xdotool key F7
sleep 1
foto f7
)");
  if (HasFatalFailure() || IsSkipped()) return;
  // The posting window spans the desktop; the week schedules and the
  // grouping window leave the docked panels at the right.
  const auto bog = [](const Kaption &k) { return k.x0 < 20 && k.x1 > 1200; };
  const auto uge = [](const Kaption &k) { return k.x0 < 20 && k.x1 > 600 && k.x1 < 1100; };
  EXPECT_TRUE(bog(EnAktiv("bog"))) << Vis(Aktive(Foto("bog")));
  EXPECT_TRUE(bog(EnAktiv("postet"))) << Vis(Aktive(Foto("postet")));
  EXPECT_TRUE(uge(EnAktiv("f6"))) << "F6 opened no week schedule: " << Vis(Aktive(Foto("f6")));
  EXPECT_TRUE(uge(EnAktiv("f8"))) << Vis(Aktive(Foto("f8")));
  EXPECT_TRUE(uge(EnAktiv("f7"))) << Vis(Aktive(Foto("f7")));
  EXPECT_GT(Forskel(Foto("f8"), Foto("f7"), 0, 100, 900, 900), 5000) << "F7 did not replace the grouping window";
}

// The student planning (Diverse > Egne vinduer > 1. Planlægning), its
// activity dialog (Ctrl+R) given a minimum above the maximum: the box
// "Fejl i elevantal" takes Enter, and the dialog has the keyboard back, so
// Esc closes it. Each step writes a mark file when the window it waited for
// is there or gone.
TEST_F(FokusGui, ARefusalBoxWithoutAnOwnerTakesEnterAndTheDialogItsKeysBack) {
  Koer("boks", R"(
vaek() {
  for i in $(seq 50); do "$xvindue" findes "$1" >/dev/null || return 0; sleep 0.1; done
  return 1
}
xdotool mousemove 684 27 click 1
sleep 0.5
xdotool key e
sleep 0.5
xdotool key 1
sleep 2
"$xvindue" vent "- TAVO-skema" 30 >/dev/null
xdotool key ctrl+r
"$xvindue" vent "ringsaktivitet" 10 >/dev/null && touch "$FOKUS/dialog"
xdotool type 26
xdotool key Tab
xdotool type 22
xdotool key Return
"$xvindue" vent "Fejl i elevantal" 10 >/dev/null && touch "$FOKUS/boks"
"$xvindue" foto "$FOKUS/boks.png"
xdotool key Return
if vaek "Fejl i elevantal"; then touch "$FOKUS/boks_lukket"; else "$xvindue" luk "Fejl i elevantal"; vaek "Fejl i elevantal"; fi
sleep 0.5
xdotool key Escape
if vaek "ringsaktivitet"; then touch "$FOKUS/dialog_lukket"; else "$xvindue" luk "ringsaktivitet"; vaek "ringsaktivitet"; fi
foto slut
)");
  if (HasFatalFailure() || IsSkipped()) return;
  Foto("boks");
  ASSERT_TRUE(fs::exists(rod / "dialog")) << "the activity dialog did not open";
  ASSERT_TRUE(fs::exists(rod / "boks")) << "no box \"Fejl i elevantal\"";
  EXPECT_TRUE(fs::exists(rod / "boks_lukket")) << "Enter did not answer the box";
  EXPECT_TRUE(fs::exists(rod / "dialog_lukket")) << "the dialog took no Esc after the box";
}

}  // namespace
