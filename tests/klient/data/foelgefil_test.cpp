// The files that go with the data: written and removed by a complete save,
// the background save too, and done only when that save was decided; one
// registered after a save took its data waits for the next; a load drops
// what has not gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BESKEDER.h"
#include "FOELGEFIL.h"
#include "PROGVINDUER.h"
#include "loadall_fixture.h"

namespace loadall {
namespace {

namespace fs = std::filesystem;

class FoelgeFilMappe : public HentGemMappe {
 protected:
  void TearDown() override {
    GlemFoelgeFiler();
    HentGemMappe::TearDown();
  }
  // A file of the data folder as the program names it.
  static std::string Sti(const char *navn) { return std::string(StiTab.szdata) + "data\\" + navn; }
};

TEST_F(FoelgeFilMappe, TheyGoWithTheSaveThatTookTheData) {
  ASSERT_EQ(HentAlleData(0), 0);
  SkrivTekst(Fil("svar.json").string(), "svar");
  const std::string svar = Sti("svar.json"), dok = Sti("dok.json");
  FoelgeFilSlet(svar.c_str());
  FoelgeFilSkriv(dok.c_str(), "1");

  AutoGemBlok blok{};
  DataAendret = 1;
  AendringsTaellere[5] = 1;
  HANDLE h = StartAutoGemAlleData(&blok);
  ASSERT_NE(h, 0u);
  // The save has taken its data: a newer document waits for the next.
  FoelgeFilSkriv(dok.c_str(), "2");
  ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
  CloseHandle(h);
  EXPECT_FALSE(fs::exists(Fil("svar.json")));
  EXPECT_EQ(LaesTekst(Fil("dok.json").string()), "1");
  EXPECT_FALSE(FoelgeFilVenter(svar.c_str()));
  EXPECT_TRUE(FoelgeFilVenter(dok.c_str()));

  ASSERT_TRUE(GemAlleData(0, 0));
  EXPECT_EQ(LaesTekst(Fil("dok.json").string()), "2");
  EXPECT_FALSE(FoelgeFilVenter(dok.c_str()));

  // Loaded again, the tables no longer hold what the file went with.
  FoelgeFilSlet(dok.c_str());
  ASSERT_EQ(HentAlleData(0), 0);
  EXPECT_FALSE(FoelgeFilVenter(dok.c_str()));
  ASSERT_TRUE(GemAlleData(0, 0));
  EXPECT_TRUE(fs::exists(Fil("dok.json")));
}

// Loaded again, the tables drop every registration; emptied, only those
// that wait for a save (one decided may still have its renames finished by
// the next start). Either way the main window, which offers the AutoSkema
// import from such a file, is told once, and not when nothing waited.
TEST_F(FoelgeFilMappe, ALoadForgetsThemAllAnEmptyingOnlyTheWaitingOnes) {
  ASSERT_EQ(HentAlleData(0), 0);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "FoelgeFilHoved";
  RegisterClassA(&wc);
  hwndHoved = CreateWindowExA(0, "FoelgeFilHoved", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(hwndHoved, static_cast<HWND>(0));
  auto Beskeder = [] {
    MSG m;
    int n = 0;
    while (PeekMessageA(&m, hwndHoved, WM_AUTOSKEMA_KOMMET, WM_AUTOSKEMA_KOMMET, PM_REMOVE)) ++n;
    return n;
  };
  const struct {
    const char *hvad;
    void (*glem)();
    bool besluttetBliver;
  } tabel[] = {
      {"loaded again", GlemFoelgeFiler, false},
      {"emptied", GlemUgemteFoelgeFiler, true},
  };
  const std::string gemt = Sti("gemt.json"), venter = Sti("venter.json");
  for (const auto &t : tabel) {
    SCOPED_TRACE(t.hvad);
    GlemFoelgeFiler();
    Beskeder();
    FoelgeFilSkriv(gemt.c_str(), "gemt");
    ASSERT_TRUE(FoelgeFilerNu({gemt}));
    FoelgeFilSkriv(venter.c_str(), "venter");
    t.glem();
    FoelgeFil f;
    EXPECT_FALSE(FoelgeFilVenter(venter.c_str()));
    EXPECT_FALSE(FoelgeFilSomGemt(venter.c_str(), &f));
    EXPECT_EQ(FoelgeFilSomGemt(gemt.c_str(), &f), t.besluttetBliver);
    EXPECT_EQ(Beskeder(), 1);
    t.glem();
    EXPECT_EQ(Beskeder(), 0) << "nothing waited";
  }
  DestroyWindow(hwndHoved);
  hwndHoved = 0;
}

}  // namespace
}  // namespace loadall
