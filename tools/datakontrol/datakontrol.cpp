// datakontrol <data folder>
// The integrity check of a school's data folder, for the roads, the kill
// tests and a user's support case: prints each fact found broken and ends
// with 1, or ends with 0 when every fact holds. --fakta lists the facts.
#include <cstdio>
#include <cstring>

#include "DATAKONTROL.h"

int main(int argc, char **argv) {
  if (argc == 2 && strcmp(argv[1], "--fakta") == 0) {
    for (size_t i = 0; i < kAntalFakta; ++i) printf("%-20s %s\n", kFakta[i].Navn, kFakta[i].Tekst);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    fprintf(stderr, "brug: datakontrol <datamappe> | --fakta\n");
    return 2;
  }
  const std::vector<Brud> brud = KontrollerDataMappe(argv[1]);
  if (brud.empty()) {
    printf("datakontrol: %s holds\n", argv[1]);
    return 0;
  }
  fprintf(stderr, "datakontrol: %s breaks %zu fact%s\n%s", argv[1], brud.size(), brud.size() == 1 ? "" : "s",
          BrudTekst(brud, brud.size()).c_str());
  return 1;
}
