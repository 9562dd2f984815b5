// The start-up against what a run may meet in a data folder: a settings
// file that is there but cannot be read, and a name the program reads or
// replaces that is no plain file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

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
  const struct {
    const char *hvad;
    std::function<void(OpstartUheld &)> plant;
    const char *navn;  // below the data folder; null: the settings file
    DWORD fejl;
    bool andenBruger;  // read permission is a matter for users other than root
  } tabel[] = {
      {"the settings file without read permission", [](OpstartUheld &t) { chmod(t.Ini().c_str(), 0200); }, nullptr,
       ERROR_ACCESS_DENIED, true},
      {"a folder at the settings file",
       [](OpstartUheld &t) {
         fs::remove(t.Ini());
         fs::create_directory(t.Ini());
       },
       nullptr, ERROR_CANT_ACCESS_FILE, false},
      {"a FIFO at data\\as_job.dat",
       [](OpstartUheld &t) { ASSERT_EQ(mkfifo((t.Data() / "data" / "as_job.dat").c_str(), 0666), 0); },
       "data\\as_job.dat", ERROR_CANT_ACCESS_FILE, false},
      {"a link to nothing at the save's lock file",
       [](OpstartUheld &t) { fs::create_symlink(t.Ude() / "laas", t.Data() / "gemning.laas"); }, "gemning.laas",
       ERROR_CANT_ACCESS_FILE, false},
      {"a link to nothing at the settings file's lock file",
       [](OpstartUheld &t) { fs::create_symlink(t.Ude() / "laas", t.Data() / "ini" / ".tavo.ini.lock"); },
       "ini\\.tavo.ini.lock", ERROR_CANT_ACCESS_FILE, false},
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
    EXPECT_EQ(Bokse(), std::vector<std::string>{"OBS! Data fejl|" + UlaeseligTekst(navn.c_str(), t.fejl)});
    EXPECT_EQ(hwndHoved, 0u);
    EXPECT_FALSE(fs::exists(Laasefil()));
    EXPECT_FALSE(fs::exists(StartLog()));
    EXPECT_EQ(Foto({Data() / "data", Data() / "ini", Ude()}), foer);
  }
}

}  // namespace
}  // namespace opstarttest
