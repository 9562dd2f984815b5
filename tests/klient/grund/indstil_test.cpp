/*
 * Tests the settings reader over small tavo.ini files in a data folder made for the test process.
 * Each test writes a settings text with Laes, sets the read-only wish, resets every setting with
 * StandardIndstillinger and then reads with LaesIndstillinger. It then checks the fields of
 * GlobalIndstillinger and the global version, and sometimes the file's bytes after the read. SetUp
 * points StiTab at the folder before anything reads, and TearDown clears the read-only wish again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../datamappe.h"
#include "INDSTIL.h"
#include "STITAB.h"
#include "tavo/version.h"

namespace fs = std::filesystem;

namespace {

class Indstil : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id, so test processes running at the same time each get their
    // own.
    mappe_ = fs::temp_directory_path() / ("dataut_ini_" + std::to_string(::getpid()));
    fs::create_directories(mappe_ / "ini");
    // The folder name must be in StiTab.szdata before InitStiTab is called; snprintf cuts a name
    // too long for the buffer.
    std::snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", DataMappeNavn(mappe_).c_str());
    InitStiTab();
    // The read-only wish is a global, so it is cleared here and in TearDown to keep one test's
    // wish out of the next.
    StiTab.laastOenske = 0;
  }
  void TearDown() override {
    StiTab.laastOenske = 0;
    fs::remove_all(mappe_);
  }
  // Settings text (Windows-1252, as the literals of this file are) to read.
  void Laes(const std::string &ini, uint8_t laast = 0) {
    // The old file goes first, so an empty text means no file at all, not an empty one.
    fs::remove(Fil());
    if (!ini.empty()) std::ofstream(Fil(), std::ios::binary) << ini;
    StiTab.laastOenske = laast;
    // Defaults come before the read, so a key the file lacks holds its default and not a value
    // left by an earlier read.
    StandardIndstillinger();
    LaesIndstillinger();
  }
  std::string Indhold() const {
    std::ifstream f(Fil(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path Fil() const { return mappe_ / "ini" / "tavo.ini"; }
  fs::path mappe_;
};

TEST_F(Indstil, DefaultsWithoutTheFile) {
  // Version is set to the build's number first, so the 99999 expected below shows the read without
  // a file replaced it.
  version = TAVO_VERSION_NUMBER;
  Laes("");
  const GlobalIndstillingerData &g = GlobalIndstillinger;
  EXPECT_EQ(g.insnr, 0);
  EXPECT_EQ(version, 99999u);
  EXPECT_EQ(g.taelaktibooking, 1);
  EXPECT_EQ(g.taelmedabooking, 1);
  EXPECT_EQ(g.taelstjerneakti, 1);
  EXPECT_EQ(g.taelstjernemeda, 1);
  EXPECT_EQ(g.skphakkord, 1);
  EXPECT_EQ(g.supertavo, 0);
  EXPECT_EQ(g.skemalaast, 0);
  EXPECT_EQ(g.autogem, 1);
  EXPECT_EQ(g.standardlektion, 0);
  EXPECT_EQ(g.normsystem, 0);
  EXPECT_EQ(g.tastlog, 0);
  EXPECT_EQ(g.medopg, 1);
  EXPECT_EQ(g.sammenfaldsinterval, 0);
  EXPECT_FALSE(fs::exists(Fil()));  // reading never creates it
}

TEST_F(Indstil, ReadOnlyState) {
  const struct {
    const char *ini;
    uint8_t laast;
    uint8_t skemalaast;
  } tabel[] = {
      {"[global]\nskemalåst=Ja\n", 0, 1},
      {"[global]\nskemalåst=jo\n", 0, 1},
      {"[global]\nskemalåst=j\n", 0, 1},
      {"[global]\nskemalåst=nej\n", 0, 0},
      {"[global]\ninsnr=3\n", 0, 0},
      {"[global]\nskemalåst=nej\n", 1, 1},
      {"[global]\nsupertavo=ja\n", 1, 0},
      {"[global]\nsupertavo=Ja\nskemalåst=ja\n", 0, 0},
  };
  // A read-only wish of 1 locks the schedule even when the file says nej; supertavo=ja leaves it
  // unlocked against both the wish and skemalåst=ja.
  for (const auto &t : tabel) {
    Laes(t.ini, t.laast);
    EXPECT_EQ(GlobalIndstillinger.skemalaast, t.skemalaast) << t.ini << " -l " << int(t.laast);
  }
}

TEST_F(Indstil, NumbersAndFlags) {
  Laes("[global]\ninsnr=300\nversion=10412\naktisumperaar=Ja\nsammenfaldsinterval=10\n"
       "[tider]\nstandardlektion=ja\nstandardlektionslengde=45\nB069_Afrunding=20100101\n"
       "[flag]\nnormsystem=2\ntastlog=257\n"
       "[vinduer]\nmedopg=Nej\n");
  const GlobalIndstillingerData &g = GlobalIndstillinger;
  EXPECT_EQ(g.insnr, 44);  // the low 8 bits
  EXPECT_EQ(version, 10412u);
  EXPECT_EQ(g.aktisumperaar, 1);
  EXPECT_EQ(g.anfosumperaar, 0);
  EXPECT_EQ(g.standardlektion, 1);
  EXPECT_EQ(g.standardlektionslengde, 45);
  EXPECT_EQ(g.afrunding, 0);
  EXPECT_EQ(g.normsystem, 2);
  // tastlog=257 keeps only its low 8 bits: 257 - 256 = 1.
  EXPECT_EQ(g.tastlog, 1);
  EXPECT_EQ(g.medopg, 0);
  EXPECT_EQ(g.sammenfaldsinterval, 10);
}

TEST_F(Indstil, StarCountsFollowTheirBookingFlag) {
  const struct {
    const char *ini;
    uint8_t akti, stjerneAkti, meda, stjerneMeda;
  } tabel[] = {
      {"[global]\ntælaktibooking=nej\n", 0, 0, 1, 1},
      {"[global]\ntælaktibooking=nej\ntælstjerneakti=ja\n", 0, 1, 1, 1},
      {"[global]\ntælmedabooking=nej\n", 1, 1, 0, 0},
      {"[global]\ntælmedabooking=ja\ntælstjernemeda=nej\n", 1, 1, 1, 0},
  };
  for (const auto &t : tabel) {
    Laes(t.ini);
    const GlobalIndstillingerData &g = GlobalIndstillinger;
    EXPECT_EQ(g.taelaktibooking, t.akti) << t.ini;
    EXPECT_EQ(g.taelstjerneakti, t.stjerneAkti) << t.ini;
    EXPECT_EQ(g.taelmedabooking, t.meda) << t.ini;
    EXPECT_EQ(g.taelstjernemeda, t.stjerneMeda) << t.ini;
  }
}

TEST_F(Indstil, OldBookingKeysMove) {
  // CRLF lines and upper-case NEJ are read; a writable read then rewrites both old keys under
  // their new names in lower case.
  Laes("[global]\r\ntælbooking=NEJ\r\ntælstjerne=Ja\r\n");
  EXPECT_EQ(GlobalIndstillinger.taelaktibooking, 0);
  EXPECT_EQ(GlobalIndstillinger.taelstjerneakti, 1);
  const std::string ini = Indhold();
  EXPECT_EQ(ini.find("tælbooking"), std::string::npos) << ini;
  // The search includes '=', since "tælstjerne" alone is a prefix of the new key tælstjerneakti.
  EXPECT_EQ(ini.find("tælstjerne="), std::string::npos) << ini;
  EXPECT_NE(ini.find("tælaktibooking=nej"), std::string::npos) << ini;
  EXPECT_NE(ini.find("tælstjerneakti=ja"), std::string::npos) << ini;

  // A read-only start takes the old value but leaves the file alone.
  const std::string gammel = "[global]\r\ntælbooking=nej\r\n";
  Laes(gammel, 1);
  EXPECT_EQ(GlobalIndstillinger.taelaktibooking, 0);
  // The old star key is absent here, so the star count follows its booking flag to 0.
  EXPECT_EQ(GlobalIndstillinger.taelstjerneakti, 0);
  EXPECT_EQ(Indhold(), gammel);
}

TEST_F(Indstil, ElevplanPriority) {
  const struct {
    const char *ini;
    int32_t prio;
  } tabel[] = {
      {"", 2},
      {"[flag]\nelevplanprio=1\n", 1},
      {"[flag]\nelevplanprio=3\n", 3},
      {"[global]\nelevplanprio=1\n", 2},  // [flag] only
  };
  // The key counts only in [flag]: the same key under [global] leaves the default 2.
  for (const auto &t : tabel) {
    Laes(t.ini);
    EXPECT_EQ(GlobalIndstillinger.elevplanprio, t.prio) << t.ini;
  }
}

}  // namespace
