// A load reads one save's files, never half of one and half of another: a
// save decided and cut off in its renames is finished before the load reads
// (or the load stops when it cannot finish it), and every file of the set
// is read under the one share of the folder's lock, the import step
// between the tables and the last file included.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "../../barn.h"
#include "FINDREC.h"
#include "GEMNING.h"
#include "SIDEFIL.h"
#include "loadall_fixture.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"

namespace loadall {
namespace {

namespace fs = std::filesystem;

class HentEfterAfbrudt : public HentGemMappe {
 protected:
  void TearDown() override {
    tavo::test::ClearFileFault();
    HentGemMappe::TearDown();
  }

  static uint32_t NyMeda(uint32_t id) {
    const uint32_t r = NewRec(&tdmeda, &tvmeda);
    EXPECT_NE(r, 0u);
    auto *m = reinterpret_cast<MedaRec *>(GetRec(&tdmeda, &tvmeda, r));
    m->id = id;
    m->Status = 10;
    tvmeda.pfSave[r / tdmeda.RecPrBlok] = 1;
    tvmeda.fSorter = 1;
    return r;
  }
  static uint32_t NyLoka(uint32_t id) {
    const uint32_t r = NewRec(&tdloka, &tvloka);
    EXPECT_NE(r, 0u);
    auto *l = reinterpret_cast<LokaRec *>(GetRec(&tdloka, &tvloka, r));
    l->id = id;
    l->Status = 10;
    tvloka.pfSave[r / tdloka.RecPrBlok] = 1;
    tvloka.fSorter = 1;
    return r;
  }
  static bool Har(const TabDesc *pTd, TabVar *pTv, uint32_t id) {
    return FindRec(pTd, pTv, &id, KLASSE_AKTUEL) != 0;
  }

  // A school saved whole, then a save of a new activity, employee and room
  // (three tables; the files that come out the same are not written) whose
  // nth rename fails as a file held open by another program does: decided,
  // its record left, the set half renamed.
  void HalvGemning(uint64_t nth, uint32_t id) {
    ASSERT_EQ(HentAlleData(0), 0);
    ASSERT_TRUE(GemAlleData(0, 0));
    NyAkti(id);
    NyMeda(id);
    NyLoka(id);
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileRename;
    f.nth = nth;
    f.error = ERROR_SHARING_VIOLATION;
    f.profiles = false;
    tavo::test::SetFileFault(f);
    tavo::test::StartDialogScript();
    EXPECT_FALSE(GemAlleData(0, 0));
    tavo::test::StopDialogScript();
    tavo::test::ClearFileFault();
    GemFejl fejl{};
    ASSERT_TRUE(SidsteGemFejl(&fejl));
    ASSERT_TRUE(fejl.Besluttet);
    ASSERT_TRUE(fs::exists(Fil("gemning.jnl")));
    storetest::TomAlleTabeller();
  }
};

TEST_F(HentEfterAfbrudt, ALoadFinishesADecidedSaveFirst) {
  for (uint64_t nth : {1u, 2u, 3u}) {
    SCOPED_TRACE("the rename that failed: " + std::to_string(nth));
    const uint32_t id = 4710 + static_cast<uint32_t>(nth);
    HalvGemning(nth, id);
    // A run that does not hold the data folder loads without the start's
    // recovery.
    ASSERT_EQ(HentAlleData(0), 0);
    EXPECT_TRUE(Har(&tdakti, &tvakti, id));
    EXPECT_TRUE(Har(&tdmeda, &tvmeda, id));
    EXPECT_TRUE(Har(&tdloka, &tvloka, id));
    EXPECT_FALSE(fs::exists(Fil("gemning.jnl")));
    storetest::TomAlleTabeller();
  }
}

// A run that may only read the folder cannot finish the save: it stops with
// a box naming the record, and the folder stays as it was.
TEST_F(HentEfterAfbrudt, ALoadThatCannotFinishADecidedSaveStops) {
  if (geteuid() != 0) GTEST_SKIP() << "a user who may only read needs root to be made";
  for (fs::path p = rod.parent_path(); p != p.root_path(); p = p.parent_path())
    if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
      GTEST_SKIP() << p << " is closed to others";
  HalvGemning(2, 4711);
  // Everything readable by everybody, writable by its owner only.
  fs::permissions(rod, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  for (auto &e : fs::recursive_directory_iterator(rod))
    fs::permissions(e.path(),
                    e.is_directory() ? fs::perms::others_read | fs::perms::others_exec : fs::perms::others_read,
                    fs::perm_options::add);
  std::map<std::string, std::string> foer;
  for (auto &e : fs::recursive_directory_iterator(rod))
    foer[e.path().string()] = e.is_regular_file() ? LaesTekst(e.path().string()) : "<mappe>";
  const barn::Udfald u = barn::Koer([](int fd) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 10;
    tavo::test::StartDialogScript(5000);
    tavo::test::AnswerNextDialog([fd](const tavo::test::ShownDialog &d) -> INT_PTR {
      const std::string s = d.caption + "|" + d.text;
      (void)!write(fd, s.data(), s.size());
      return IDOK;
    });
    HentAlleData(0);
    return 0;
  });
  const std::string &boks = u.data;
  ASSERT_EQ(u.fejl, "");
  EXPECT_EQ(u.kode, kDataFejlExitKode) << boks;
  EXPECT_EQ(boks.substr(0, boks.find('|')), "Hent") << boks;
  EXPECT_NE(boks.find("gemning.jnl"), std::string::npos) << boks;
  EXPECT_NE(boks.find("afbrudt"), std::string::npos) << boks;
  std::map<std::string, std::string> efter;
  for (auto &e : fs::recursive_directory_iterator(rod))
    efter[e.path().string()] = e.is_regular_file() ? LaesTekst(e.path().string()) : "<mappe>";
  EXPECT_EQ(efter, foer);
}

// Another program's save that comes in while the import step waits for the
// savers' lock: the load keeps the priorities it read with the tables.
TEST_F(HentEfterAfbrudt, TheImportStepLetsNoLaterFileIntoTheLoad) {
  ASSERT_EQ(HentAlleData(0), 0);
  const uint32_t r = NyAkti(4711);
  ASSERT_TRUE(GemAlleData(0, 0));
  SkrivTekst(Fil("aktiprioriteter.dat").string(), "4711;3\r\n");
  storetest::TomAlleTabeller();
  HentGemKrog.ImportData = [](HWND) {
    std::thread([] {
      GemFil f;
      const std::string sti = std::string(StiTab.szdata) + "data\\aktiprioriteter.dat";
      EXPECT_TRUE(f.Aabn(sti.c_str(), true) && f.Printf("4711;7\n") && f.Luk());
    }).join();
  };
  ASSERT_EQ(HentAlleData(0), 0);
  ASSERT_NE(AktiPrioritetMinde, nullptr);
  EXPECT_EQ(AktiPrioritetMinde[r], 3);
  EXPECT_EQ(LaesTekst(Fil("aktiprioriteter.dat").string()), "4711;7\r\n");
}

}  // namespace
}  // namespace loadall
