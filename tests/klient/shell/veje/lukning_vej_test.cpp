// Closing roads: a start in which nothing is changed and a normal close
// leave the school's files as they were, byte for byte and by their times.
#include <gtest/gtest.h>

#include <string>

#include "vej.h"

namespace {

using veje::Vej;

// Every file of the data folder with its time and a digest of its bytes,
// before a start and after its close; the lines that differ are the road's
// failure. The first start and close make the made-up school the program's
// own. Three files change at every start by design and are compared by
// what they mean: data\StartTid.dat holds the time of the start copy,
// data\CntLokaleBeg.dat the time of the last save beside its two counts,
// and the version check leaves ini\tavo.ini as it found it, but writes it.
constexpr const char *kUaendret = R"VEJ(
tilstand() {
  (cd "$data" && find data ini -type f ! -name '*.lck' ! -name StartTid.dat ! -name CntLokaleBeg.dat -printf '%p %T@ ' -exec md5sum {} \; |
    awk '$1 == "ini/tavo.ini" { $2 = "-" } { print $1, $2, $3 }' | sort
   printf 'CntLokaleBeg.dat %s\n' "$(cut -d, -f1,2 data/CntLokaleBeg.dat)")
}
vej_start
vej_luk
tilstand >"$rod/foer.txt"
vej_start
vej_luk
tilstand >"$rod/efter.txt"
if ! diff "$rod/foer.txt" "$rod/efter.txt" >&2; then fejl "files of the data folder were rewritten"; fi
)VEJ";

TEST(LukningVej, TwoStartsWithoutAChangeRewriteNothing) {
  if (!Vej::Muligt()) GTEST_SKIP() << "no displays for roads";
  Vej v("lukning");
  ASSERT_TRUE(v.Koer(kUaendret)) << v.log;
}

}  // namespace
