// The files that go with the data: written and removed by a complete save,
// the background save too, and done only when that save was decided; one
// registered after a save took its data waits for the next; a load drops
// what has not gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FOELGEFIL.h"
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

}  // namespace
}  // namespace loadall
