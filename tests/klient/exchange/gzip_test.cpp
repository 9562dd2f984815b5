// Packing and unpacking of the exchange files: round trips at the block
// edges and of a large file, and the damaged streams that must fail with
// the source kept and no target left.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "../../barn.h"
#include "../datamappe.h"
#include "GEMNING.h"
#include "GZIP.h"
#include "STITAB.h"
#include "tavo/test_file.h"

namespace {

namespace fs = std::filesystem;

class Gzip : public ::testing::Test {
 protected:
  fs::path rod;
  std::string win;  // the folder as the program names it

  void SetUp() override {
    std::string skabelon = (fs::temp_directory_path() / "gzipXXXXXX").string();
    ASSERT_NE(mkdtemp(skabelon.data()), nullptr);
    rod = skabelon;
    win = DataMappeNavn(rod);
    // The crash-safe save keeps its record in the data folder.
    fs::create_directories(rod / "data");
    snprintf(StiTab.szdata, sizeof StiTab.szdata, "%s", win.c_str());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(rod, ec);
  }
  std::string W(const char *navn) const { return win + navn; }
  void Skriv(const char *navn, const std::string &s) const { std::ofstream(rod / navn, std::ios::binary) << s; }
  std::string Laes(const char *navn) const {
    std::ifstream i(rod / navn, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
  }
  std::set<std::string> Filer() const {
    std::set<std::string> s;
    for (const auto &e : fs::directory_iterator(rod))
      // The save's lock file stays in the folder it saved in.
      if (e.path().filename() != "data" && e.path().filename() != "gemning.laas") s.insert(e.path().filename().string());
    return s;
  }
};

std::string Data(size_t n) {
  std::mt19937 g(static_cast<unsigned>(n));
  std::string s(n, 0);
  // Half text, half noise: the packed form is neither tiny nor all of it.
  for (size_t i = 0; i < n; ++i) s[i] = i % 2 ? static_cast<char>(g()) : static_cast<char>('a' + i % 7);
  return s;
}

TEST_F(Gzip, RoundTripKeepsEveryByte) {
  for (size_t n : {size_t(0), size_t(1), size_t(8191), size_t(8192), size_t(8193), size_t(3 << 20)}) {
    SCOPED_TRACE(n);
    const std::string indhold = Data(n);
    Skriv("exp.dat", indhold);
    ASSERT_EQ(GzipFile(W("exp.dat").c_str(), W("exp.dat.gz").c_str()), 0);
    EXPECT_EQ(Filer(), std::set<std::string>{"exp.dat.gz"});
    const std::string pakket = Laes("exp.dat.gz");
    ASSERT_GE(pakket.size(), 18u);
    EXPECT_EQ(pakket.substr(0, 2), "\x1f\x8b");
    ASSERT_EQ(GunzipFile(W("exp.dat.gz").c_str(), W("exp.dat").c_str()), 0);
    EXPECT_EQ(Filer(), std::set<std::string>{"exp.dat"});
    EXPECT_TRUE(Laes("exp.dat") == indhold);
  }
}

TEST_F(Gzip, DamagedStreamsFailAndLeaveNoTarget) {
  Skriv("kilde", Data(50000));
  ASSERT_EQ(GzipFile(W("kilde").c_str(), W("hel.gz").c_str()), 0);
  const std::string hel = Laes("hel.gz");
  std::string crc = hel;
  crc[crc.size() - 6] ^= 0x55;  // the checksum of the trailer
  std::string midte = hel;
  midte[midte.size() / 2] ^= 0xff;
  const struct {
    const char *navn;
    std::string data;
  } tabel[] = {
      {"cut in the middle", hel.substr(0, hel.size() / 2)},
      {"cut before the trailer", hel.substr(0, hel.size() - 4)},
      {"checksum wrong", crc},
      {"damaged in the middle", midte},
      {"not packed at all", "K;N;7;10413;20240801\n"},
      {"empty", ""},
      {"rubbish after the stream", hel + "rest"},
  };
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.navn);
    Skriv("imp.dat.gz", t.data);
    Skriv("imp.dat", "den gamle");
    EXPECT_NE(GunzipFile(W("imp.dat.gz").c_str(), W("ny.dat").c_str()), 0);
    EXPECT_EQ(Filer(), (std::set<std::string>{"hel.gz", "imp.dat", "imp.dat.gz"}));
    EXPECT_TRUE(Laes("imp.dat.gz") == t.data);
  }
  // Members one after another are one stream, as gzip writes them.
  Skriv("a", "første");
  Skriv("b", " og anden");
  ASSERT_EQ(GzipFile(W("a").c_str(), W("a.gz").c_str()), 0);
  ASSERT_EQ(GzipFile(W("b").c_str(), W("b.gz").c_str()), 0);
  Skriv("ab.gz", Laes("a.gz") + Laes("b.gz"));
  ASSERT_EQ(GunzipFile(W("ab.gz").c_str(), W("ab").c_str()), 0);
  EXPECT_EQ(Laes("ab"), "første og anden");
}

TEST_F(Gzip, MissingFilesAreMinusOne) {
  EXPECT_EQ(GzipFile(W("findes.ikke").c_str(), W("x.gz").c_str()), -1);
  EXPECT_EQ(GunzipFile(W("findes.ikke.gz").c_str(), W("x").c_str()), -1);
  Skriv("kilde", "abc");
  EXPECT_EQ(GzipFile(W("kilde").c_str(), W("mappe\\findes\\ikke.gz").c_str()), -1);
  EXPECT_EQ(Filer(), std::set<std::string>{"kilde"});
}

// A rename or removal refused at any step: the packed file and its
// unpacked form are never both left (the next contact would unpack it
// again), whatever the next start's recovery finishes; the data survives
// in one of them. The same for packing.
TEST_F(Gzip, ARefusedStepNeverLeavesBothForms) {
  const std::string data = Data(20000);
  struct Retning {
    const char *navn, *fra, *til;
    int (*fn)(const char *, const char *);
  };
  for (const Retning &r : {Retning{"unpack", "k.gz", "ud", GunzipFile}, Retning{"pack", "kilde", "k.gz", GzipFile}}) {
    for (uint64_t n = 1; n <= 6; ++n) {
      SCOPED_TRACE(std::string(r.navn) + ", refused call " + std::to_string(n));
      for (const auto &f : Filer()) fs::remove(rod / f);
      Skriv("kilde", data);
      if (std::string(r.fra) == "k.gz") {
        ASSERT_EQ(GzipFile(W("kilde").c_str(), W("k.gz").c_str()), 0);
      }
      tavo::test::FileFault f;
      f.kinds = tavo::test::kFileRename | tavo::test::kFileRemove;
      f.nth = n;
      f.error = ERROR_ACCESS_DENIED;
      f.under = rod.string();
      tavo::test::SetFileFault(f);
      r.fn(W(r.fra).c_str(), W(r.til).c_str());
      tavo::test::ClearFileFault();
      ASSERT_TRUE(GendanAfbrudtGemning());
      const auto filer = Filer();
      EXPECT_EQ(filer.size(), 1u) << ::testing::PrintToString(filer);
    }
  }
}

// A kill at any file call of a pack or an unpack of the data folder's
// exchange files, then the next start's recovery: one form of the data is
// left, and nothing beside it that a writer made on the way.
TEST_F(Gzip, AKillAtAnyStepLeavesOneFormAndNothingElse) {
  const std::string data = Data(20000);
  auto filer = [this] {
    std::set<std::string> s;
    for (const auto &e : fs::directory_iterator(rod / "data"))
      if (e.path().filename() != "gemning.laas") s.insert(e.path().filename().string());
    return s;
  };
  struct Retning {
    const char *navn, *fra, *til;
    int (*fn)(const char *, const char *);
  };
  for (const Retning &r : {Retning{"unpack", "k.gz", "ud", GunzipFile}, Retning{"pack", "kilde", "k.gz", GzipFile}}) {
    const std::string fra = W("data\\") + r.fra, til = W("data\\") + r.til;
    bool draebt = true;
    for (uint64_t n = 1; draebt; ++n) {
      SCOPED_TRACE(std::string(r.navn) + ", killed at call " + std::to_string(n));
      for (const auto &f : filer()) fs::remove(rod / "data" / f);
      Skriv("data/kilde", data);
      if (std::string(r.fra) == "k.gz") {
        ASSERT_EQ(GzipFile(W("data\\kilde").c_str(), W("data\\k.gz").c_str()), 0);
      }
      const barn::Udfald u = barn::Koer([&](int) {
        tavo::test::FileFault f;
        f.nth = n;
        f.exitCode = 77;
        f.under = rod.string();
        tavo::test::SetFileFault(f);
        return r.fn(fra.c_str(), til.c_str()) == 0 ? 0 : 1;
      });
      ASSERT_NE(u.kode, -1) << u.fejl;
      draebt = u.kode == 77;
      if (!draebt) {
        EXPECT_EQ(u.kode, 0);
      }
      ASSERT_TRUE(GendanAfbrudtGemning());
      const auto tilbage = filer();
      EXPECT_TRUE(tilbage == std::set<std::string>{r.fra} || tilbage == std::set<std::string>{r.til})
          << ::testing::PrintToString(tilbage);
      ASSERT_LT(n, 100u);
    }
  }
}

}  // namespace
