// Dates as the roads work them out apart from the program, with the C++
// library's calendar: the day of an ISO week, the week of a day, days
// added, and the date the status bar's date pane showed.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vej_tekst.h"

namespace veje {

// The date of a day (1 Monday) of an ISO week YYYYWW; YYYYMMDD.
inline long UgeDagDato(uint32_t uge, int dag) {
  using namespace std::chrono;
  const sys_days fjerde = sys_days(year_month_day{year(static_cast<int>(uge / 100)), January, day(4)});
  const sys_days mandag = fjerde - days(weekday(fjerde).iso_encoding() - 1) + weeks(uge % 100 - 1);
  const year_month_day d{mandag + days(dag - 1)};
  return static_cast<int>(d.year()) * 10000L + static_cast<unsigned>(d.month()) * 100L + static_cast<unsigned>(d.day());
}

// The ISO week YYYYWW of a date YYYYMMDD.
inline uint32_t DatoUge(long dato) {
  using namespace std::chrono;
  const sys_days d{year_month_day{year(static_cast<int>(dato / 10000)), month(static_cast<unsigned>(dato / 100 % 100)),
                                  day(static_cast<unsigned>(dato % 100))}};
  const sys_days torsdag = d + days(4 - static_cast<int>(weekday(d).iso_encoding()));
  const year_month_day t{torsdag};
  const long nr = (torsdag - sys_days(year_month_day{t.year(), January, day(1)})).count() / 7 + 1;
  return static_cast<uint32_t>(static_cast<int>(t.year()) * 100 + nr);
}

// The date the status bar's date pane showed last among the texts; 0 for
// none. It shows "dd-mm-yyyy".
inline long ProgramDato(const std::vector<Tegnet> &t) {
  const auto d = Sidst(t, "DatoWndClass", [](const Tegnet &x) { return x.tekst.size() == 10; });
  if (!d) return 0;
  return std::atol(d->tekst.substr(6, 4).c_str()) * 10000 + std::atol(d->tekst.substr(3, 2).c_str()) * 100 +
         std::atol(d->tekst.substr(0, 2).c_str());
}

// The week the schedule of a week shows on the program's date: the date's
// own, but on a Saturday or Sunday, which its days (Monday to Friday) do
// not hold, the next.
inline uint32_t VistUge(long dato) {
  const uint32_t uge = DatoUge(dato);
  if (dato == UgeDagDato(uge, 6) || dato == UgeDagDato(uge, 7)) return DatoUge(UgeDagDato(uge, 8));
  return uge;
}

// A date YYYYMMDD moved by n days.
inline long PlusDage(long dato, int n) {
  using namespace std::chrono;
  const year_month_day d{sys_days(year_month_day{year(static_cast<int>(dato / 10000)),
                                                 month(static_cast<unsigned>(dato / 100 % 100)),
                                                 day(static_cast<unsigned>(dato % 100))}) +
                         days(n)};
  return static_cast<int>(d.year()) * 10000L + static_cast<unsigned>(d.month()) * 100L + static_cast<unsigned>(d.day());
}

}  // namespace veje
