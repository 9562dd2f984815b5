// A program that only reads beside one that saves: the reader never loads
// half of one save and half of the next, and no save fails because a
// reader holds a file open. Each waits for the other a bounded time and
// says so when the wait runs out.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "../../barn.h"
#include "nedbrud_fixture.h"

namespace nedbrud {
namespace {

class GemningLaeser : public NedbrudSkole {
 protected:
  // The tables a save marks: the last byte of a record in the middle of
  // each carries the save's number.
  struct Tabel {
    const TabDesc *pTd;
    TabVar *pTv;
  };
  static std::vector<Tabel> Tabeller() {
    return {{&tdakti, &tvakti}, {&tdanfo, &tvanfo}, {&tdmeda, &tvmeda},
            {&tdloka, &tvloka}, {&tdskfa, &tvskfa}, {&tdskph, &tvskph}};
  }
  static uint8_t *Maerke(const Tabel &t) {
    return GetRec(t.pTd, t.pTv, t.pTv->wRecCnt / 2) + t.pTd->RecSize - 1;
  }

  static void Marker(uint8_t n) {
    for (const auto &t : Tabeller()) {
      *Maerke(t) = n;
      t.pTv->pfSave[(t.pTv->wRecCnt / 2) / t.pTd->RecPrBlok] = 1;
    }
    DataAendret = 1;
  }

  static void Vent(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    EXPECT_TRUE(poll(&p, 1, 120000) == 1 && read(fd, &c, 1) == 1) << "a program ended early";
  }
  static void Signal(int fd) {
    const char c = 'x';
    (void)!write(fd, &c, 1);
  }
  // Whether the other end of the pipe has closed.
  static bool Lukket(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  // The load as a start runs it, with the group files.
  static bool Laes() {
    storetest::TomAlleTabeller();
    FreePlanTalTabeller();
    HentGemKrog.HentGruppeValgStjerne = HentGruppeValgStjerne;
    return HentAlleData(0) == 0 && AlleDataHentet();
  }
};

TEST_F(GemningLaeser, SavesBesideAReadingProgramAllSucceedAndNoLoadIsMixed) {
  constexpr int kGemninger = 100;
  KopierMappe(ren_, arbejde_);
  // Every mark 0 to begin with.
  tavo::SetFakeClock(kUr);
  ASSERT_TRUE(Hent(arbejde_));
  Marker(0);
  ASSERT_TRUE(Gem(Art::Forgrund));
  storetest::TomAlleTabeller();
  FreePlanTalTabeller();
  int klar[2], stop[2];
  ASSERT_EQ(pipe(klar), 0);
  ASSERT_EQ(pipe(stop), 0);

  // The reader loads the folder again and again until told to stop, and
  // counts its loads and those whose marks differ.
  barn::Barn laeser([&](int ud) {
    close(stop[1]);
    tavo::SetFakeClock(kUr);
    tavo::test::StartDialogScript();
    PegPaa(arbejde_);
    GlobalIndstillinger.skemalaast = 1;
    uint32_t tal[2] = {0, 0};  // loads, mixed loads
    bool ok = Laes();
    Signal(klar[1]);
    while (ok && !Lukket(stop[0])) {
      std::set<uint8_t> maerker;
      for (const auto &t : Tabeller()) maerker.insert(*Maerke(t));
      ++tal[0];
      if (maerker.size() != 1) ++tal[1];
      ok = Laes();
    }
    (void)!write(ud, tal, sizeof tal);
    return ok ? 0 : 1;
  });
  close(stop[0]);
  ASSERT_GT(laeser.Pid(), 0) << laeser.Fejl();
  Vent(klar[0]);

  // The writer loads once, then marks and saves kGemninger times.
  barn::Barn skriver([&](int ud) {
    tavo::SetFakeClock(kUr);
    tavo::test::StartDialogScript();
    uint32_t fejlet = kGemninger;
    if (Hent(arbejde_)) {
      fejlet = 0;
      for (int n = 1; n <= kGemninger; ++n) {
        Marker(static_cast<uint8_t>(n));
        if (!Gem(Art::Forgrund)) ++fejlet;
      }
    }
    (void)!write(ud, &fejlet, sizeof fejlet);
    return 0;
  });
  const barn::Udfald s = skriver.Vent();
  uint32_t fejlet = kGemninger;
  EXPECT_EQ(s.data.size(), sizeof fejlet) << s.fejl;
  if (s.data.size() == sizeof fejlet) std::memcpy(&fejlet, s.data.data(), sizeof fejlet);
  EXPECT_EQ(s.kode, 0) << s.fejl;
  close(stop[1]);
  const barn::Udfald l = laeser.Vent();
  uint32_t tal[2] = {0, 0};
  EXPECT_EQ(l.data.size(), sizeof tal) << l.fejl;
  if (l.data.size() == sizeof tal) std::memcpy(tal, l.data.data(), sizeof tal);
  EXPECT_EQ(l.kode, 0) << "a load failed " << l.fejl;
  for (int fd : {klar[0], klar[1]}) close(fd);

  EXPECT_EQ(fejlet, 0u) << "saves that failed";
  EXPECT_EQ(tal[1], 0u) << "mixed loads of " << tal[0];
  EXPECT_GT(tal[0], 1u) << "loads";
  std::cout << "   " << kGemninger << " saves beside " << tal[0] << " loads\n";
  ASSERT_TRUE(Hent(arbejde_));
  for (const auto &t : Tabeller()) EXPECT_EQ(*Maerke(t), kGemninger) << t.pTd->Navn;
  EXPECT_TRUE(Rester(Foto(arbejde_)).empty());
}

// Another program holds the folder past the wait: a load reports it and
// ends before it reads or writes anything, a save reports the busy folder
// as it does for a second saver and leaves the folder as it was.
TEST_F(GemningLaeser, AWaitThatRunsOutIsReportedAndChangesNothing) {
  KopierMappe(ren_, arbejde_);
  const Billede foer = Foto(arbejde_);
  const struct {
    const char *hvad;
    bool holderLaeser;  // the holder is a load (else a save's commit)
  } tabel[] = {{"a save beside a load", true}, {"a load beside a save's commit", false}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    barn::Barn holder([&](int ud) {
      PegPaa(arbejde_);
      bool ok;
      if (t.holderLaeser) {
        static DataLaesning *laesning;
        laesning = new DataLaesning;
        ok = laesning->Fejl() == 0;
      } else {
        // As a save holds the folder from its record to its last rename.
        char sti[kStiLaengde];
        GemLaasSti(sti, sizeof sti);
        HANDLE h = CreateFileA(sti, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, 0, 0);
        OVERLAPPED ov{};
        ov.Offset = 1;
        ok = h != INVALID_HANDLE_VALUE && LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov);
      }
      Signal(ud);
      if (ok) pause();
      return 1;
    });
    EXPECT_EQ(holder.Laes(1).size(), 1u) << "a program ended early " << holder.Fejl();

    barn::Barn anden([&](int ud) {
      tavo::test::StartDialogScript();
      tavo::test::AnswerNextDialog([fd = ud](const tavo::test::ShownDialog &d) -> INT_PTR {
        const std::string s = d.caption + "|" + d.text;
        (void)!write(fd, s.data(), s.size());
        return IDOK;
      });
      PegPaa(arbejde_);
      GemningVentetid = 300;
      if (t.holderLaeser) {
        GemFil f;
        const std::string sti = std::string(StiTab.szdata) + "ini\\andenskriver.ini";
        const bool gemt = f.Aabn(sti.c_str()) && f.Printf("[anden]\n") && f.Luk();
        GemFejl fejl{};
        if (!gemt && SidsteGemFejl(&fejl)) VisGemFejl(0, fejl);
        return !gemt && fejl.Fejl == ERROR_LOCK_VIOLATION && !fejl.Besluttet ? 0 : 1;
      }
      HentAlleData(0);
      return 1;
    });
    const barn::Udfald a = anden.Vent();
    const std::string &boks = a.data;
    const int kode = a.kode;
    EXPECT_EQ(a.fejl, "");
    holder.Draeb();

    EXPECT_EQ(kode, t.holderLaeser ? 0 : kDataFejlExitKode);
    const std::string titel = t.holderLaeser ? "Gem|" : "Hent|";
    EXPECT_EQ(boks.substr(0, titel.size()), titel) << boks;
    EXPECT_NE(boks.find("et andet program gemmer i datamappen"), std::string::npos) << boks;
    EXPECT_NE(boks.find("gemning.laas"), std::string::npos) << boks;
    EXPECT_EQ(Foto(arbejde_), foer);
  }
}

// A run that may not write in the folder, where no save has made the lock
// file yet, loads as it did before there was one: there is no save to share
// the folder with. Any other failure to open the lock file stops the load.
TEST_F(GemningLaeser, ALockFileThatCannotBeMadeInAFolderOnlyReadIsNoHindrance) {
  const struct {
    DWORD fejl;
    DWORD forventet;
  } tabel[] = {{ERROR_ACCESS_DENIED, 0}, {ERROR_WRITE_PROTECT, 0}, {ERROR_DISK_FULL, ERROR_DISK_FULL}};
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.fejl);
    KopierMappe(ren_, arbejde_);
    PegPaa(arbejde_);
    char sti[kStiLaengde];
    ASSERT_TRUE(GemLaasSti(sti, sizeof sti));
    DeleteFileA(sti);
    tavo::test::FileFault f;
    f.kinds = tavo::test::kFileOpenForWrite;
    f.nth = 1;
    f.error = t.fejl;
    f.under = arbejde_.string();
    tavo::test::SetFileFault(f);
    {
      DataLaesning laesning;
      EXPECT_EQ(laesning.Fejl(), t.forventet);
    }
    EXPECT_TRUE(tavo::test::LastFileFaultHit().kind != 0) << "the lock file was not made";
    tavo::test::ClearFileFault();
    EXPECT_EQ(GetFileAttributesA(sti), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
}  // namespace nedbrud
