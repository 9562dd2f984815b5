// The start-up against what a run may meet in a data folder or a session:
// a settings file that is there but cannot be read, a name the program
// reads or replaces that is no plain file, the session ending while the
// start still runs or asks, and the folders named relative to the current
// folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../barn.h"
#include "GEMNING.h"
#include "opstart_support.h"
#include "tavo/test_dialog.h"

namespace opstarttest {
namespace {

// Every entry below the folders with its bytes; an entry that is no plain
// file is named for what it is and never opened (a FIFO would wait).
std::map<std::string, std::string> Foto(const std::vector<fs::path> &mapper) {
  std::map<std::string, std::string> b;
  for (const fs::path &m : mapper) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m, ec); it != fs::recursive_directory_iterator(); ++it) {
      const auto art = it->symlink_status().type();
      b[it->path().string()] = art == fs::file_type::regular ? Laes(it->path()) : "<" + std::to_string(int(art)) + ">";
    }
  }
  return b;
}

// Opens the tree below rod to every user, so that a call made with the
// rights of another user (root reads every file) finds its way.
void AabnForAlle(const fs::path &rod) {
  chmod(rod.c_str(), 0777);
  for (auto &e : fs::recursive_directory_iterator(rod))
    if (e.symlink_status().type() == fs::file_type::directory) chmod(e.path().c_str(), 0777);
}

class OpstartUheld : public OpstartTest {
 public:
  // A folder beside the data folder, where a link could make a file.
  fs::path Ude() const { return rod_ / "ude"; }
};

// A start that would read or replace what it cannot read stops with the
// data-error box naming the file, before it writes anything: no lock file,
// no START.LOG line, the settings and every data file as they were, and
// nothing made outside the folder. A settings file that cannot be read
// would have run on the defaults (another installation and period) and
// saved the school's data as that run saw them; a pipe would have kept the
// start waiting for good; a link would have made a file wherever it points.
TEST_F(OpstartUheld, WhatCannotBeReadStopsTheStartBeforeItWrites) {
  static constexpr char kUlaeselig[] =
      "Fejl i data filerne. Filen kan ikke læses.\n\nFil: %s\nFejl: Adgang nægtet. (5)\n\nKontakt TAVO-support!";
  static constexpr char kIkkeFil[] =
      "Fejl i data filerne.\n\nFilen\n%s\ner ikke en almindelig fil (men en mappe, et link, en kanal eller en "
      "enhed), så programmet hverken læser eller skriver den.\n\nFlyt den ud af datamappen, eller slet den, og prøv "
      "så igen.";
  const struct {
    const char *hvad;
    std::function<void(OpstartUheld &)> plant;
    const char *navn;  // below the data folder; null: the settings file
    const char *boks;  // the box's text, %s the file's path
    bool andenBruger;  // read permission is a matter for users other than root
  } tabel[] = {
      {"the settings file without read permission", [](OpstartUheld &t) { chmod(t.Ini().c_str(), 0200); }, nullptr,
       kUlaeselig, true},
      {"a folder at the settings file",
       [](OpstartUheld &t) {
         fs::remove(t.Ini());
         fs::create_directory(t.Ini());
       },
       nullptr, kIkkeFil, false},
      {"a FIFO at data\\as_job.dat",
       [](OpstartUheld &t) { ASSERT_EQ(mkfifo((t.Data() / "data" / "as_job.dat").c_str(), 0666), 0); },
       "data\\as_job.dat", kIkkeFil, false},
      {"a link to nothing at the save's lock file",
       [](OpstartUheld &t) { fs::create_symlink(t.Ude() / "laas", t.Data() / "gemning.laas"); }, "gemning.laas",
       kIkkeFil, false},
      {"a link to nothing at the settings file's lock file",
       [](OpstartUheld &t) { fs::create_symlink(t.Ude() / "laas", t.Data() / "ini" / ".tavo.ini.lock"); },
       "ini\\.tavo.ini.lock", kIkkeFil, false},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    fs::current_path(gammelMappe_);
    fs::remove_all(Data());
    fs::copy(Skole(), Data(), fs::copy_options::recursive);
    fs::remove(Data() / "gemning.laas");
    fs::remove_all(Prog());
    fs::create_directories(Prog());
    fs::remove_all(Ude());
    fs::create_directories(Ude());
    t.plant(*this);
    const auto foer = Foto({Data() / "data", Data() / "ini", Ude()});
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
    const uid_t root = geteuid();
    const bool anden = t.andenBruger && root == 0;
    if (anden) {
      AabnForAlle(rod_);
      ASSERT_EQ(seteuid(65534), 0);
    }
    const int kode = Start();
    if (anden) {
      ASSERT_EQ(seteuid(root), 0);
    }
    EXPECT_EQ(kode, kDataFejlExitKode);
    if (kode == kOpstartFortsaet) Luk();
    const std::string navn = t.navn ? std::string(StiTab.szdata) + t.navn : std::string(StiTab.szini);
    char boks[2048];
    std::snprintf(boks, sizeof boks, t.boks, navn.c_str());
    EXPECT_EQ(Bokse(), std::vector<std::string>{std::string("OBS! Data fejl|") + boks});
    EXPECT_EQ(hwndHoved, 0u);
    EXPECT_FALSE(fs::exists(Laasefil()));
    EXPECT_FALSE(fs::exists(StartLog()));
    EXPECT_EQ(Foto({Data() / "data", Data() / "ini", Ude()}), foer);
  }
}

// The session's end while the start waits at its own question ("OBS!
// Trace"): a shutdown (SIGTERM), a logout (SIGHUP), and a SIGPIPE first,
// as a write to a display that has gone raises it, which must not end the
// program on its own. The program ends of itself, with exit code 0: its
// lock file gone, its START.LOG line closed, no crash in its log.
TEST_F(OpstartUheld, TheSessionsEndDuringTheStartEndsItCleanly) {
  const struct {
    const char *hvad;
    std::vector<int> signaler;
  } tabel[] = {{"SIGTERM", {SIGTERM}}, {"SIGHUP", {SIGHUP}}, {"SIGPIPE, then SIGTERM", {SIGPIPE, SIGTERM}}};
  SaetIndstilling("global", "trace", "ja");
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    fs::remove(StartLog());
    barn::Barn b([&](int ud) {
      tavo::test::StopDialogScript();
      tavo::test::StartDialogScript(60000);
      // The question stays open; the parent is told it is there. The boxes
      // before it are answered as the script answers them.
      for (int i = 0; i < 10; ++i)
        tavo::test::AnswerNextDialog([fd = ud](const tavo::test::ShownDialog &d) -> INT_PTR {
          if (d.caption != "OBS! Trace") return d.messageBox ? IDOK : IDCANCEL;
          (void)!write(fd, "b", 1);
          return 0;
        });
      const int kode = Start();
      return kode == kOpstartFortsaet ? 50 + Nedluk(KoerBeskedLoekke()) : kode;
    });
    if (b.Laes(1, std::chrono::seconds(120)) != "b") FAIL() << "the question did not come " << b.Fejl();
    ASSERT_TRUE(fs::exists(Laasefil()));
    for (int s : t.signaler) {
      kill(b.Pid(), s);
      usleep(100000);
    }
    const barn::Udfald u = b.Vent(std::chrono::seconds(60));
    if (!u.fejl.empty()) FAIL() << "the program did not end " << u.fejl;
    ASSERT_NE(u.kode, -1) << "ended by signal " << u.signal;
    EXPECT_EQ(u.kode, 0);
    EXPECT_FALSE(fs::exists(Laasefil()));
    const std::string startLog = Laes(StartLog());
    ASSERT_GE(startLog.size(), 3u);
    EXPECT_EQ(startLog.substr(startLog.size() - 3), ";\r\n") << startLog;
    EXPECT_EQ(Laes(Log()).find("ERR-signal"), std::string::npos);
  }
}

// Folders named relative to the folder the program is started in name the
// same folders once the program folder has become the current one: the
// START.LOG line is written and closed without a word, and the data are
// those of the data folder.
TEST_F(OpstartUheld, RelativeFoldersNameTheFoldersOfTheStart) {
  fs::create_directories(rod_ / "a" / "b");
  const std::vector<std::string> tabel[] = {{"-p../../prog"}, {"-p../../prog", "-d../../data"}};
  for (const auto &args : tabel) {
    SCOPED_TRACE(args.back());
    fs::current_path(rod_ / "a" / "b");
    fs::remove(StartLog());
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(30000);
    // A box about START.LOG would come back at every OK: Cancel ends it.
    for (int i = 0; i < 4; ++i)
      tavo::test::AnswerNextDialog([](const tavo::test::ShownDialog &d) -> INT_PTR {
        return d.caption == " Start.log " ? IDCANCEL : IDOK;
      });
    ASSERT_EQ(Start(args), kOpstartFortsaet);
    EXPECT_EQ(fs::current_path(), Prog());
    EXPECT_TRUE(fs::exists(Laasefil()));
    const std::string aaben = Laes(StartLog());
    EXPECT_EQ(Luk(), 0);
    for (const std::string &b : Bokse()) EXPECT_EQ(b.find(" Start.log "), std::string::npos) << b;
    EXPECT_FALSE(aaben.empty());
    const std::string lukket = Laes(StartLog());
    ASSERT_GE(lukket.size(), 3u);
    EXPECT_EQ(lukket.substr(lukket.size() - 3), ";\r\n") << lukket;
    EXPECT_FALSE(fs::exists(Laasefil()));
  }
}

}  // namespace
}  // namespace opstarttest
