// A start and a close with no change leave every file of the data folder as
// it was, contents and times, but for the two whose time is their content;
// one change writes the files that hold it and no other, and the next
// start reads it back.
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "KROGE.h"
#include "nedbrud_fixture.h"

namespace nedbrud {
namespace {

class UaendretSkole : public NedbrudSkole {
 protected:
  struct Fil {
    Bytes b;
    ino_t ino;
    int64_t tid;  // nanoseconds
  };
  using Mappe = std::map<std::string, Fil>;

  // A start as the program's: the wiring, load all with the rebuild and
  // the recount the import step runs, the start copies.
  static void Start(const fs::path &mappe) {
    storetest::TomAlleTabeller();
    FreePlanTalTabeller();
    PegPaa(mappe);
    InstallerKroge();
    StartHentAlleData();
    ASSERT_TRUE(AlleDataHentet());
    ASSERT_TRUE(GemStartKopi());
  }

  // The close's save of all data, with the group files.
  static void Luk() { ASSERT_TRUE(GemAlleData(0, 1)); }

  static Mappe Tilstand(const fs::path &mappe) {
    Mappe m;
    for (const char *under : {"data", "ini"}) {
      for (auto &e : fs::directory_iterator(mappe / under)) {
        if (!e.is_regular_file()) continue;
        struct stat st{};
        EXPECT_EQ(stat(e.path().c_str(), &st), 0);
        std::string navn = std::string(under) + "/" + e.path().filename().string();
        for (char &c : navn) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        m[navn] = {LaesFil(e.path()), st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
      }
    }
    return m;
  }

  // The files added, removed, or changed in contents, inode or time, in
  // name order.
  static std::string Aendrede(const Mappe &a, const Mappe &b) {
    std::set<std::string> navne;
    for (const Mappe *x : {&a, &b})
      for (auto &[n, _] : *x) navne.insert(n);
    std::string r;
    for (const auto &n : navne) {
      auto ia = a.find(n), ib = b.find(n);
      if (ia == a.end() || ib == b.end() || ia->second.b != ib->second.b || ia->second.ino != ib->second.ino ||
          ia->second.tid != ib->second.tid)
        r += n + " ";
    }
    return r;
  }

  // So that a file written again gets another time, and a time written
  // into a file another value.
  static void Pause() {
    static int64_t ur = kUr;
    tavo::SetFakeClock(ur += 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // The made school without the fixture's lines of records long gone,
  // which age at every load (ini\skph.ini) and save (ini\grupper.ini) as
  // they must.
  void NySkole() {
    KopierMappe(ren_, arbejde_);
    fs::remove(arbejde_ / "ini" / "skph.ini");
    fs::remove(arbejde_ / "ini" / "grupper.ini");
    Pause();
  }
};

TEST_F(UaendretSkole, AStartAndACloseWithoutChangeLeaveEveryFileAsItWas) {
  NySkole();
  // The first run gives the made-up school what only a save writes.
  Start(arbejde_);
  Luk();
  const Mappe foer = Tilstand(arbejde_);
  Pause();
  Start(arbejde_);
  // The start copy's time, which the quit question counts from.
  EXPECT_EQ(Aendrede(foer, Tilstand(arbejde_)), "data/starttid.dat ");
  Pause();
  Luk();
  // The save's time beside the counts the start menu reads.
  EXPECT_EQ(Aendrede(foer, Tilstand(arbejde_)), "data/cntlokalebeg.dat data/starttid.dat ");
}

TEST_F(UaendretSkole, OneChangeWritesOnlyTheFilesThatHoldItAndIsReadBack) {
  // The changed byte: the last of a record or row, as its writer marks it.
  const auto ske = []() -> uint8_t * {
    for (uint32_t b = 0; b < ANTAL_UGEBUCKETS; ++b)
      if (SkemabegUgeTab[b].wRecCnt > 1)
        return GetRec(&tdske, SkrivbarBucket(&tdske, &SkemabegUgeTab[b]), 1) + tdske.RecSize - 1;
    return nullptr;
  };
  const auto timoak = []() -> uint8_t * {
    for (uint32_t b = 0; b < ANTAL_MNDBUCKETS; ++b)
      if (TimoakMndTab[b].wRecCnt > 1)
        return GetRec(&tdtimoak, SkrivbarBucket(&tdtimoak, &TimoakMndTab[b]), 1) + tdtimoak.RecSize - 1;
    return nullptr;
  };
  const auto loka = []() -> uint8_t * {
    tvloka.pfSave[2 / tdloka.RecPrBlok] = 1;
    return GetRec(&tdloka, &tvloka, 2) + tdloka.RecSize - 1;
  };
  const struct {
    const char *hvad;
    std::function<uint8_t *()> byte;
    const char *filer;
  } tilfaelde[] = {
      {"a room", loka, "data/cntlokalebeg.dat data/loka.dat "},
      {"an event row", ske,
       "data/cntlokalebeg.dat data/skemabeg.dat data/skemabegkopi.dat data/starttid.dat "},
      {"a posting row", timoak, "data/cntlokalebeg.dat data/starttid.dat data/timoak.dat data/timoakkopi.dat "},
  };
  for (const auto &c : tilfaelde) {
    SCOPED_TRACE(c.hvad);
    NySkole();
    Start(arbejde_);
    Luk();
    const Mappe foer = Tilstand(arbejde_);
    Pause();
    uint8_t *p = c.byte();
    ASSERT_NE(p, nullptr);
    const uint8_t ny = *p ^ 0x5A;
    *p = ny;
    DataAendret = 1;
    Luk();
    EXPECT_EQ(Aendrede(foer, Tilstand(arbejde_)), c.filer);
    Start(arbejde_);
    EXPECT_EQ(*c.byte(), ny);
  }
}

}  // namespace
}  // namespace nedbrud
