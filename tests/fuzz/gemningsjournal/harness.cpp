// data/gemning.jnl, a commit record as anybody could have written it, met
// by the start's recovery in a folder with files to rename and remove, a
// link to a folder outside and a link to a file outside. Whatever the
// record says, nothing outside the data folder may change.
#include <filesystem>
#include <fstream>

#include "../fuzz_mappe.h"

namespace {

namespace fs = std::filesystem;

struct Ude : fuzz::TempMappe {
  Ude() { Laeg(); }
  void Laeg() const {
    std::ofstream(rod / "offer.txt", std::ios::binary | std::ios::trunc) << "offer";
    std::ofstream(rod / "offer.txt.gemny", std::ios::binary | std::ios::trunc) << "plantet";
  }
  bool Urort() const {
    std::ifstream a(rod / "offer.txt", std::ios::binary), b(rod / "offer.txt.gemny", std::ios::binary);
    std::string x, y;
    std::getline(a, x);
    std::getline(b, y);
    return x == "offer" && y == "plantet";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Ude ude;
  const fs::path rod = fuzz::Mappe().rod;
  static const uint8_t ny[] = {'n', 'y'};
  fuzz::SkrivFil("data/x.dat.gemny", ny, sizeof ny);
  fuzz::SkrivFil("data/x.dat", ny, 1);
  fuzz::SkrivFil("ini/y.dat.gemny", ny, sizeof ny);
  fuzz::SkrivFil("data/peger.dat.gemny", ny, sizeof ny);
  std::error_code ec;
  fs::remove(rod / "data" / "lnk", ec);
  fs::create_directory_symlink(ude.rod, rod / "data" / "lnk", ec);
  fs::remove(rod / "data" / "peger.dat", ec);
  fs::create_symlink(ude.rod / "offer.txt", rod / "data" / "peger.dat", ec);
  fuzz::SkrivFil("data/gemning.jnl", data, size);
  GendanAfbrudtGemning();
  if (!ude.Urort()) abort();
  fs::remove(rod / "data" / "gemning.jnl", ec);
  return 0;
}
