// The user at the running program: one session of the main program in a
// child process, given its operations one line at a time by the test and
// answering with what the user did and saw. Every operation is keys to the
// program's windows, as a user gives them; what the answer states of an
// operation (the event placed, the posting made) is what the user chose,
// never read back from the program's rows. After each operation the
// program's memory is described as the same lines the folder is read into,
// for the test to hold against its model.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../datamappe.h"
#include "BOG.h"
#include "BOGMND.h"
#include "BRIKINDVIN.h"
#include "DATAKONTROL.h"
#include "DATO.h"
#include "HENTGEM.h"
#include "INDSTIL.h"
#include "OPSTART.h"
#include "OPTAGET.h"
#include "FF_PlanIndtast.h"
#include "KATALOG.h"
#include "PLAN.h"
#include "PlanGruppeVindue.h"
#include "FF_PlanRec.h"
#include "RECPRED.h"
#include "PROGVINDUER.h"
#include "SIDEFIL.h"
#include "SKEBEG.h"
#include "SKEMA.h"
#include "SKEMAVIN.h"
#include "SKERAEKKE.h"
#include "SKETEGN.h"
#include "TABOPER.h"
#include "VEDLIGE.h"
#include "VINDUER.h"
#include "ressourcer.h"
#include "tavo/clock.h"
#include "tavo/test_dialog.h"
#include "tavo/test_file.h"
#include "tavo/test_user.h"
#include "windows.h"

namespace sekvens {

namespace fs = std::filesystem;

// The exit code of a session the file layer's hook ended, as a kill would.
constexpr int kDraebt = 77;

// The program's folders and the date the session runs on.
struct Session {
  fs::path prog, data;
  int64_t ur = 0;  // seconds since 1970
};

class Bruger {
 public:
  Bruger(FILE *ind, FILE *ud, const Session &s) : ind_(ind), ud_(ud), s_(s) {}

  // The session: the start, then one operation per line until the program
  // has ended or the test closes the pipe. The process's exit code.
  int Koer() {
    tavo::SetFakeClock(s_.ur);
    tavo::test::StartDialogScript(20000);
    if (!Start()) return Svar("FEJL", "the program did not start: " + Bokse()), 2;
    GlobalIndstillinger.autogem = 0;
    if (!AabnSkema()) return Svar("FEJL", "F5 opened no week schedule: " + Bokse()), 2;
    Svar("OK", "");
    char linje[256];
    while (fgets(linje, sizeof linje, ind_)) {
      std::vector<std::string> ord;
      for (char *t = strtok(linje, " \n"); t; t = strtok(nullptr, " \n")) ord.push_back(t);
      if (ord.empty()) continue;
      std::vector<uint32_t> a;
      for (size_t i = 1; i < ord.size(); ++i) a.push_back(static_cast<uint32_t>(strtoul(ord[i].c_str(), nullptr, 10)));
      a.resize(6, 0);
      const std::string &op = ord[0];
      // Each operation answers for the boxes it shows itself.
      Svarer();
      if (op == "placer") Placer(a[0], a[1], a[2], a[3]);
      else if (op == "slet") Slet(a[0], a[1]);
      else if (op == "flyt") Flyt(a[0], a[1], a[2]);
      else if (op == "kopier") Kopier(a[0], a[1], a[2]);
      else if (op == "poster") Poster(a[0], a[1], a[2], a[3], a[4]);
      else if (op == "sletpost") SletPost(a[0], a[1], a[2], a[3], false, 0);
      else if (op == "flytpost") SletPost(a[0], a[1], a[2], a[3], true, a[4]);
      else if (op == "vip") Vip(a[0]);
      else if (op == "sletgruppe") SletGruppe(a[0]);
      else if (op == "gem") Gem();
      else if (op == "luk") return Luk(a[0] != 0);
      else if (op == "draeb") return Draeb(a[0], a[1]);
      else Svar("FEJL", "unknown operation " + op);
    }
    return 3;
  }

 private:
  FILE *ind_, *ud_;
  Session s_;
  SkeStruct *ske_ = nullptr;
  BOGWS *bog_ = nullptr;
  size_t bokse_ = 0;  // the boxes told so far

  static void Tast(UINT vk, int mods = 0) {
    tavo::test::PressKey(vk, mods);
    tavo::test::PumpUntilIdle();
  }

  bool Start() {
    auto mappe = [](const fs::path &p) {
      std::string m = DataMappeNavn(p);
      m.pop_back();
      return m;
    };
    std::vector<std::string> args = {"/opt/tavo/10413.exe", "-p" + mappe(s_.prog), "-d" + mappe(s_.data)};
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    tavo::SetCommandLine(static_cast<int>(argv.size()), argv.data());
    VenteDialogLukPause = 0;
    return Opstart(kOrvaneInstans, SW_SHOWNORMAL) == kOpstartFortsaet;
  }

  // The function keys open a screen and close the windows of the one
  // before: the week schedule of all activities (F5), the posting window
  // by activity (F12) or by employee (Shift+F12).
  bool AabnSkema() {
    if (ske_ && FindVindueType(40001)) return true;
    bog_ = nullptr;
    SetForegroundWindow(hwndHoved);
    SetFocus(hwndHoved);
    tavo::test::PumpUntilIdle();
    Tast(VK_F5);
    ske_ = SkemaVinduesSke(FindVindueType(40001));
    return ske_ != nullptr;
  }
  BOGWS *AabnPost(uint32_t medarbejder) {
    const UINT type = medarbejder ? kBogMedaType : kBogAktiType;
    if (!bog_ || !FindVindueType(type)) {
      ske_ = nullptr;
      SetForegroundWindow(hwndHoved);
      SetFocus(hwndHoved);
      tavo::test::PumpUntilIdle();
      Tast(VK_F12, medarbejder ? tavo::test::ModShift : 0);
      bog_ = BogVinduesWS(FindVindueType(type));
    }
    return bog_;
  }

  // How the user answers what the program asks in one operation: a wait
  // dialog runs on, a log the program shows (its title ends in "log!") is
  // read and closed, a box as the rule answers it, or else with its default
  // button (a rule answers 0 to leave it to its default).
  using Regel = std::function<INT_PTR(const tavo::test::ShownDialog &)>;
  void Svarer(Regel regel = nullptr) {
    tavo::test::StopDialogScript();
    tavo::test::StartDialogScript(20000);
    bokse_ = 0;
    for (int i = 0; i < 50; ++i)
      tavo::test::AnswerNextDialog([regel](const tavo::test::ShownDialog &d) -> INT_PTR {
        if (!d.messageBox) return d.caption.size() >= 4 && d.caption.ends_with("log!") ? INT_PTR{IDOK} : INT_PTR{0};
        if (regel)
          if (const INT_PTR svar = regel(d)) return svar;
        return Standardknap(d.type);
      });
  }
  static INT_PTR Standardknap(UINT type) {
    static const std::vector<INT_PTR> knapper[] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
                                                   {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    const std::vector<INT_PTR> &k = knapper[(type & MB_TYPEMASK) < 6 ? (type & MB_TYPEMASK) : 0];
    const size_t i = (type & MB_DEFMASK) >> 8;
    return i < k.size() ? k[i] : k[0];
  }

  // The boxes shown since the last answer, as "caption|text; ...".
  std::string Bokse() {
    const auto alle = tavo::test::MessageBoxesShown();
    std::string t;
    for (size_t i = bokse_; i < alle.size(); ++i) t += alle[i].caption + "|" + alle[i].text + "; ";
    bokse_ = alle.size();
    for (char &c : t)
      if (c == '\n' || c == '\r') c = ' ';
    return t;
  }

  // ---- the schedule window ----

  uint32_t Kolonner() const { return ske_->ObjPos.Antal; }
  uint32_t Raekker() const { return ske_->TidPos.Antal; }
  // The day and lesson of a row of the tile grid.
  uint8_t Dag(uint32_t r) const {
    return static_cast<uint8_t>(ske_->Vis.FoersteUgedag + (r - 1) / KolonnerPrDag(ske_));
  }
  uint8_t Lektion(uint32_t r) const {
    return static_cast<uint8_t>(ske_->Vis.FoersteSlot + (r - 1) % KolonnerPrDag(ske_));
  }
  uint32_t AktuelUge() const { return IndeksTilUge(SkemaPeriode.AktuelUgeIndeks); }

  // The cursor to column c and row r with the arrow keys.
  void Gaa(uint32_t c, uint32_t r) {
    SetFocus(FindVindueType(40001));
    for (int n = 0; ske_->ObjPos.Aktuel != c && n < 400; ++n) Tast(ske_->ObjPos.Aktuel < c ? VK_RIGHT : VK_LEFT);
    for (int n = 0; ske_->TidPos.Aktuel != r && n < 400; ++n) Tast(ske_->TidPos.Aktuel < r ? VK_DOWN : VK_UP);
  }

  // The event a cell shows, as the user reads its tile: its line, and the
  // address of its rows; "" for none.
  std::string CellensBegivenhed(uint32_t c, uint32_t r) {
    uint8_t f = 0;
    const uint32_t i = FindBegivenhedICelle(ske_, c, r, &f);
    if (!i || i > ske_->SkeVisAntal) return "";
    const SkeVisListe &v = ske_->lpSkeVisListe[i];
    TabVar *b = BegBucket(v.AarIndeks, v.Uge);
    if (!b) return "";
    std::vector<uint32_t> akti, anfo, loka;
    SkeRec f0{};
    for (uint32_t q = v.Forste; q < b->wRecCnt; ++q) {
      SkeRec s;
      memcpy(&s, GetRec(&tdske, b, q), sizeof s);
      if (s.Forste != v.Forste) break;
      if (q == v.Forste) f0 = s;
      if (!s.Status) continue;
      if (s.akti_id) akti.push_back(s.akti_id);
      if (s.anfo_id) anfo.push_back(s.anfo_id);
      if (s.loka_id) loka.push_back(s.loka_id);
    }
    const uint32_t uge = (SkemaPeriode.BaseAar + v.AarIndeks) * 100 + v.Uge;
    return BegivenhedsLinje(uge, f0.Dag, f0.Lektion, akti, anfo, loka);
  }

  // An event placed with Enter in the cell: the entry window, the m-th
  // employee and the l-th room of its lists, the lesson marked on its own
  // schedule, Alt+O and Enter.
  void Placer(uint32_t c, uint32_t r, uint32_t m, uint32_t l) {
    if (!AabnSkema()) return Svar("NEJ", "F5 opened no week schedule: " + Bokse());
    Gaa(c, r);
    const uint32_t akti = SkeRaekkeObjekt(ske_, ske_->ObjPos.Aktuel);
    // A day the grid colours closed (a holiday, a day off, outside the
    // period or the activity's dates) takes no new event: the user sees it.
    if (const uint8_t farve = FarveDag(ske_, akti, Dag(r)))
      return Svar("NEJ", "the day is coloured closed (" + std::to_string(farve) + ")");
    Tast(VK_RETURN);
    HWND ind = FindWindowA(kBrikIndKlasse, nullptr);
    if (!ind) return Svar("NEJ", "no entry window: " + Bokse());
    BrikIndStruct *b = BrikIndWS(ind);
    auto vaelg = [&](char alt, int liste, uint32_t ned) -> uint32_t {
      Tast(alt, tavo::test::ModAlt);
      const DifValg &v = b->Valg[liste];
      if (v.Antal == 0) return 0;
      for (uint32_t i = 0; i < ned % v.Antal + 1; ++i) Tast(VK_DOWN);
      const uint32_t valgt = v.Aktuel >= 1 ? v.ObjTab[v.Aktuel] : 0;
      Tast(VK_SPACE);
      return valgt;
    };
    const uint32_t anfo = vaelg('M', FOCUS_ANFO, m);
    const uint32_t loka = vaelg('L', FOCUS_LOKA, l);
    Tast('E', tavo::test::ModAlt);
    Tast(VK_SPACE);
    Tast('O', tavo::test::ModAlt);
    Tast(VK_RETURN);
    if (IsWindow(ind)) {
      const std::string bokse = Bokse();
      Tast(VK_ESCAPE);
      if (IsWindow(ind)) SendMessageA(ind, WM_CLOSE, 0, 0);
      return Svar("NEJ", "the entry window stayed: " + bokse);
    }
    std::vector<uint32_t> m1, l1;
    if (anfo) m1.push_back(anfo);
    if (loka) l1.push_back(loka);
    // A collision the user was asked about and went on with is placed too.
    Svar("OK", Bokse(), {"+ " + BegivenhedsLinje(AktuelUge(), Dag(r), Lektion(r), {akti}, m1, l1)});
  }

  // Delete on the event the cell shows.
  void Slet(uint32_t c, uint32_t r) {
    if (!AabnSkema()) return Svar("NEJ", "F5 opened no week schedule: " + Bokse());
    Gaa(c, r);
    const std::string beg = CellensBegivenhed(c, r);
    if (beg.empty()) return Svar("NEJ", "no event in the cell");
    Tast(VK_DELETE);
    const std::string bokse = Bokse();
    if (!bokse.empty()) return Svar("NEJ", bokse);
    Svar("OK", "", {"- " + beg});
  }

  // Delete on the event, then Insert in row r2 of the same column: the
  // event moved to that day and lesson.
  void Flyt(uint32_t c, uint32_t r, uint32_t r2) {
    if (!AabnSkema()) return Svar("NEJ", "F5 opened no week schedule: " + Bokse());
    Gaa(c, r);
    const std::string beg = CellensBegivenhed(c, r);
    if (beg.empty()) return Svar("NEJ", "no event in the cell");
    Tast(VK_DELETE);
    std::string bokse = Bokse();
    if (!bokse.empty()) return Svar("NEJ", bokse);
    Gaa(c, r2);
    Tast(VK_INSERT);
    bokse = Bokse();
    // Deleted either way; placed again where no box said otherwise.
    if (!bokse.empty()) return Svar("OK", bokse, {"- " + beg});
    Svar("OK", "", {"- " + beg, "+ " + Flyttet(beg, r2)});
  }

  // Ctrl+plus on the event's cell, then Ctrl+Insert in a row of day d of
  // the same column: a copy on that day at the event's own lesson.
  void Kopier(uint32_t c, uint32_t r, uint32_t dagRaekke) {
    if (!AabnSkema()) return Svar("NEJ", "F5 opened no week schedule: " + Bokse());
    Gaa(c, r);
    const std::string beg = CellensBegivenhed(c, r);
    if (beg.empty()) return Svar("NEJ", "no event in the cell");
    Tast(VK_ADD, tavo::test::ModCtrl);
    std::string bokse = Bokse();
    if (!bokse.empty()) return Svar("NEJ", bokse);
    Gaa(c, dagRaekke);
    Tast(VK_INSERT, tavo::test::ModCtrl);
    bokse = Bokse();
    if (!bokse.empty()) return Svar("NEJ", bokse);
    Svar("OK", "", {"+ " + PaaDag(beg, Dag(dagRaekke))});
  }

  // An event line with the day and lesson of another row.
  std::string Flyttet(const std::string &beg, uint32_t r) {
    return PaaDag(beg, Dag(r), Lektion(r));
  }
  static std::string PaaDag(const std::string &beg, uint8_t dag, int lektion = -1) {
    unsigned uge = 0, d = 0, l = 0;
    int n = 0;
    sscanf(beg.c_str(), "%u %u %u%n", &uge, &d, &l, &n);
    return std::to_string(uge) + " " + std::to_string(dag) + " " + std::to_string(lektion < 0 ? l : lektion) +
           beg.substr(static_cast<size_t>(n));
  }

  // ---- the posting window ----

  // The partner p (1..) and the month m (1..) in the partner grid, then the
  // day d of the month in the month pane; false when there is no such.
  bool GaaPost(BOGWS *ws, uint32_t p, uint32_t m, uint32_t d) {
    const HWND h = FindVindueType(ws->Bogstav == 'M' ? kBogMedaType : kBogAktiType);
    SetFocus(h);
    if (ws->MndRude) Tast(VK_TAB);
    const uint32_t partnere = static_cast<uint32_t>(ws->SubObjTab.size() - 1);
    if (!partnere || !SkemaPeriode.AntalMaaneder) return false;
    p = (p - 1) % partnere + 1;
    m = (m - 1) % SkemaPeriode.AntalMaaneder + 1;
    for (int n = 0; ws->AktuelPartner != p && n < 200; ++n) Tast(ws->AktuelPartner < p ? VK_DOWN : VK_UP);
    for (int n = 0; ws->AktuelKolonne != m && n < 200; ++n) Tast(ws->AktuelKolonne < m ? VK_RIGHT : VK_LEFT);
    Tast(VK_TAB);
    if (!ws->MndRude) return false;
    const uint32_t dage = DageIMaaned(ws->Aktuel.Maaned);
    d = (d - 1) % dage + 1;
    for (int n = 0; ws->Aktuel.Dato % 100 != d && n < 64; ++n) Tast(ws->Aktuel.Dato % 100 < d ? VK_DOWN : VK_UP);
    return ws->Aktuel.Dato % 100 == d;
  }

  // The days of the month pane that show a posting of the partner.
  static std::vector<uint32_t> PostDage(const BOGWS *ws) {
    std::vector<uint32_t> dage;
    const BogCelle *c = BogCelleAt(ws, ws->Aktuel.Partner, ws->AktuelKolonne);
    for (uint32_t i = c ? c->Foerste : 0, n = 0; i && i < ws->BogVisListe.size() && n < 10000; ++n) {
      const BogVisPost &v = ws->BogVisListe[i];
      if (TabVar *b = TimoakBucket(v.Maaned); b && v.Raekke < b->wRecCnt) {
        TimoakRaekke t;
        memcpy(&t, GetRec(&tdtimoak, b, v.Raekke), sizeof t);
        if (std::find(dage.begin(), dage.end(), t.Maaneddag) == dage.end()) dage.push_back(t.Maaneddag);
      }
      i = v.Naeste;
    }
    return dage;
  }

  // The posting the current day shows (its hours, or 0), as its line.
  std::string DagensPost(BOGWS *ws) {
    const int32_t timer = static_cast<int32_t>(SendMessageA(ws->hwndMnd, MND_TIMER, 0, 0));
    if (!timer) return "";
    return PostLinje(ws, timer);
  }
  static std::string PostLinje(const BOGWS *ws, int32_t timer) {
    const uint32_t akti = ws->Bogstav == 'K' ? ws->Aktuel.Hoved : ws->Aktuel.Partner;
    const uint32_t anfo = ws->Bogstav == 'K' ? ws->Aktuel.Partner : ws->Aktuel.Hoved;
    return PosteringsLinje(akti, anfo, ws->Aktuel.Dato, timer);
  }

  // Hours typed into the day's cell: Enter opens it, the old text goes, the
  // hours are typed with their two decimals, Enter commits.
  void Poster(uint32_t medarbejder, uint32_t p, uint32_t m, uint32_t d, uint32_t timer) {
    BOGWS *ws = AabnPost(medarbejder);
    if (!ws) return Svar("NEJ", "no posting window: " + Bokse());
    if (!GaaPost(ws, p, m, d)) return Svar("NEJ", "no such partner or day");
    const std::string foer = DagensPost(ws);
    Tast(VK_RETURN);
    if (!ws->hwndRet) return Svar("NEJ", "no hours cell: " + Bokse());
    for (int i = 0; i < 10; ++i) Tast(VK_BACK);
    const std::string tekst = std::to_string(timer / 100) + "," + std::to_string(timer % 100 / 10) +
                              std::to_string(timer % 10);
    for (char c : tekst) Tast(c == ',' ? VK_OEM_COMMA : static_cast<UINT>(c));
    Tast(VK_RETURN);
    const std::string bokse = Bokse();
    std::vector<std::string> linjer;
    if (!foer.empty()) linjer.push_back("- " + foer);
    // What the day shows now: the user's hours, or what the box said.
    const std::string efter = DagensPost(ws);
    if (!efter.empty()) linjer.push_back("= " + efter);
    linjer.push_back("+ " + PostLinje(ws, static_cast<int32_t>(timer)));
    Svar(bokse.empty() ? "OK" : "NEJ", bokse, linjer);
  }

  // Delete on the posting of the d-th day (counted round) that shows one;
  // with flyt, Insert on day d2 of the same month after it (the deleted
  // hours go with it).
  void SletPost(uint32_t medarbejder, uint32_t p, uint32_t m, uint32_t d, bool flyt, uint32_t d2) {
    BOGWS *ws = AabnPost(medarbejder);
    if (!ws) return Svar("NEJ", "no posting window: " + Bokse());
    if (!GaaPost(ws, p, m, 1)) return Svar("NEJ", "no such partner or month");
    // The d-th of the days the month shows postings on.
    const std::vector<uint32_t> dage = PostDage(ws);
    if (dage.empty()) return Svar("NEJ", "no posting in the month");
    const uint32_t dag = dage[d % dage.size()];
    for (int n = 0; ws->Aktuel.Dato % 100 != dag && n < 64; ++n) Tast(ws->Aktuel.Dato % 100 < dag ? VK_DOWN : VK_UP);
    const std::string foer = DagensPost(ws);
    if (foer.empty()) return Svar("NEJ", "no posting on the day");
    Tast(VK_DELETE);
    std::string bokse = Bokse();
    if (!bokse.empty()) return Svar("NEJ", bokse);
    std::vector<std::string> linjer = {"- " + foer};
    if (flyt) {
      const uint32_t timer = static_cast<uint32_t>(std::stoi(foer.substr(foer.rfind(' ') + 1)));
      const uint32_t dage = DageIMaaned(ws->Aktuel.Maaned);
      d2 = (d2 - 1) % dage + 1;
      for (int n = 0; ws->Aktuel.Dato % 100 != d2 && n < 64; ++n)
        Tast(ws->Aktuel.Dato % 100 < d2 ? VK_DOWN : VK_UP);
      const std::string der = DagensPost(ws);
      Tast(VK_INSERT);
      bokse = Bokse();
      // An insert on a day that has a posting only beeps.
      if (bokse.empty() && der.empty()) linjer.push_back("+ " + PostLinje(ws, static_cast<int32_t>(timer)));
    }
    Svar("OK", bokse, linjer);
  }

  // ---- the plan ----

  // Alt+F2: the plan window of the current plan group; it stays open when
  // another screen opens.
  Plan *AabnPlan() {
    HWND h = FindVindueType(kPlanVindueType);
    if (!h) {
      SetForegroundWindow(hwndHoved);
      SetFocus(hwndHoved);
      tavo::test::PumpUntilIdle();
      Tast(VK_F2, tavo::test::ModAlt);
      h = FindVindueType(kPlanVindueType);
      ske_ = nullptr;
      bog_ = nullptr;
    }
    return h ? reinterpret_cast<Plan *>(SendMessageA(h, REL_PLAN_TILSTAND, 0, 0)) : nullptr;
  }
  // Keys to the plan go through the main window, as the user gives them.
  static void PlanTast(UINT vk, int mods = 0) {
    SetFocus(hwndHoved);
    Tast(vk, mods);
  }

  // Ctrl+P on the k-th employee's block in the employees' view: every
  // week cell of the block's hours rows that holds hours and is not
  // posted becomes a posting on the Wednesday of its week (moved into the
  // plan group's dates), where the activity, the employment and the
  // period allow it and no posting of the pair is there that day. The
  // postings are saved at once.
  void Vip(uint32_t k) {
    Plan *p = AabnPlan();
    if (!p) return Svar("NEJ", "no plan window: " + Bokse());
    if (!p->AktPlanGruppe) return Svar("NEJ", "no plan group");
    for (int i = 0; i < 3 && p->Visning != 'M'; ++i) PlanTast(VK_NEXT);
    if (p->Visning != 'M') return Svar("NEJ", "no employees' view");
    auto hoveder = [p] {
      std::vector<uint32_t> v;
      for (uint32_t i = 1; i <= p->StyrY.Pos.Antal; ++i)
        if (p->ObjTypeTab[p->Ens.ObjTab[i]] == PLAN_MEDA) v.push_back(i);
      return v;
    };
    std::vector<uint32_t> h = hoveder();
    if (h.empty()) return Svar("NEJ", "no employee in the plan");
    const uint32_t anfo = p->GrundTab[p->Ens.ObjTab[h[k % h.size()]]].Medarbejder1;
    auto gaa = [p](uint32_t pos) {
      for (int n = 0; p->StyrY.Pos.Aktuel != pos && n < 400; ++n)
        PlanTast(p->StyrY.Pos.Aktuel < pos ? VK_DOWN : VK_UP);
    };
    // The block's rows, up to the next heading.
    auto blok = [p](uint32_t pos) {
      std::vector<uint32_t> r;
      for (uint32_t i = pos + 1; i <= p->StyrY.Pos.Antal; ++i) {
        const uint32_t n = p->Ens.ObjTab[i];
        if (p->ObjTypeTab[n] == PLAN_MEDA) break;
        if (p->ObjTypeTab[n] == PLAN_OPG_TIMER) r.push_back(n);
      }
      return r;
    };
    auto find = [&]() -> uint32_t {
      for (uint32_t pos : hoveder())
        if (p->GrundTab[p->Ens.ObjTab[pos]].Medarbejder1 == anfo) return pos;
      return 0;
    };
    uint32_t pos = find();
    gaa(pos);
    // Folded, the heading is unfolded; without week columns, a period's
    // weeks are shown.
    if (blok(pos).empty()) {
      PlanTast('Y');
      pos = find();
      gaa(pos);
    }
    std::vector<uint32_t> uger;  // week-area positions of week columns
    uint32_t periode = 0;
    for (uint32_t i = 1; i <= p->StyrX.Pos.Antal; ++i) {
      const uint32_t art = p->ObjTypeTabX[p->StyrX.ObjTab[i]];
      if (art == PLAN_KOL_PERIODE && !periode) periode = i;
      if (art == PLAN_KOL_UGE) uger.push_back(i);
    }
    if (uger.empty() && periode) {
      for (int n = 0; p->StyrX.Pos.Aktuel != periode && n < 200; ++n)
        PlanTast(p->StyrX.Pos.Aktuel < periode ? VK_RIGHT : VK_LEFT);
      PlanTast('X', tavo::test::ModShift | tavo::test::ModCtrl);
      pos = find();
      gaa(pos);
      for (uint32_t i = 1; i <= p->StyrX.Pos.Antal; ++i)
        if (p->ObjTypeTabX[p->StyrX.ObjTab[i]] == PLAN_KOL_UGE) uger.push_back(i);
    }
    if (!pos) return Svar("NEJ", "the employee's heading is gone");
    // What the cells show: the postings they are to make.
    std::vector<std::string> ventet;
    Brugerfakta foer = Hukommelse();
    for (uint32_t r : blok(pos)) {
      const GrundRaekke &g = p->GrundTab[r];
      if (!g.TalTab || !g.Aktivitet || !g.Medarbejder1) continue;
      const AktiRec *a = TabRec<AktiRec>(tvakti, g.Aktivitet);
      const AnfoRec *f = TabRec<AnfoRec>(tvanfo, g.Medarbejder1);
      for (uint32_t kol : uger) {
        const UgeIndeks w = UgeTilIndeks(p->UgeTab[p->StyrX.ObjTab[kol]]);
        if (w < 1 || w > p->UgeAntal) continue;
        const TalPost &t = g.TalTab[w];
        if (t.Timer == 0.0f || (t.PlanStatus & PS_POSTERET)) continue;
        Dato dato = UgeDagTilDato(IndeksTilUge(w), 3);
        dato = std::clamp<Dato>(dato, p->Fradato, p->Tildato);
        if (!a || !f || dato < SkemaPeriode.FraDato || dato > SkemaPeriode.TilDato || dato < a->Fradato ||
            dato > a->Tildato || dato < f->Fradato || dato > f->Tildato)
          continue;
        const std::string fast = PosteringsLinje(g.Aktivitet, g.Medarbejder1, dato, 0);
        const std::string stamme = fast.substr(0, fast.rfind(' ') + 1);
        bool der = false;
        for (const std::string &x : foer.Posteringer) der = der || x.compare(0, stamme.size(), stamme) == 0;
        for (const std::string &x : ventet) der = der || x.compare(0, stamme.size(), stamme) == 0;
        if (der) continue;
        ventet.push_back(PosteringsLinje(g.Aktivitet, g.Medarbejder1, dato,
                                         static_cast<int32_t>(std::lround(t.Timer * 100.0f))));
      }
    }
    Svarer([](const tavo::test::ShownDialog &d) -> INT_PTR {
      if (d.caption != "Overfør planposter til EASY") return 0;
      return d.text.find("Fejlposterne") != std::string::npos ? IDNO : IDYES;
    });
    gaa(pos);
    PlanTast('P', tavo::test::ModCtrl);
    std::vector<std::string> linjer;
    for (const std::string &v : ventet) linjer.push_back("+ " + v);
    // The postings are saved with the plan's marks of them, when any was
    // made.
    if (!ventet.empty()) linjer.push_back("! saved");
    Svar("OK", Bokse(), linjer);
  }

  // Ctrl+F2: the plan groups window; Delete on the k-th group (counted
  // round), its warning answered OK, and Escape. The group goes with its periods, rows
  // and figures; the plan tables reach the disk with the next save.
  void SletGruppe(uint32_t k) {
    HWND h = FindVindueType(kPlanGrupperType);
    if (!h) {
      SetForegroundWindow(hwndHoved);
      SetFocus(hwndHoved);
      tavo::test::PumpUntilIdle();
      Tast(VK_F2, tavo::test::ModCtrl);
      h = FindVindueType(kPlanGrupperType);
      ske_ = nullptr;
      bog_ = nullptr;
    }
    PlanGruppeWS *ws = h ? PlanGruppeVinduesWS(h) : nullptr;
    if (!ws) return Svar("NEJ", "no plan groups window: " + Bokse());
    const uint32_t grupper = ws->Hoved.ObjTabAntal;
    if (!grupper) return Svar("NEJ", "no plan group");
    const uint32_t r = k % grupper + 1;
    SetFocus(h);
    for (int n = 0; ws->PosY.Aktuel != r && n < 400; ++n) Tast(ws->PosY.Aktuel < r ? VK_DOWN : VK_UP);
    const uint32_t g = PlanGruppeAktuel(ws);
    if (!g) return Svar("NEJ", "no group on the row");
    Svarer([](const tavo::test::ShownDialog &d) -> INT_PTR { return d.caption == "Advarsel" ? IDOK : 0; });
    Tast(VK_DELETE);
    const FfpgRec *rec = TabRec<FfpgRec>(tvffpg, g);
    const bool vaek = !rec || !PlanRecIBrug(rec->Status);
    const std::string bokse = Bokse();
    // Escape closes the window again: it keeps the keys while it is open.
    if (IsWindow(h)) {
      SetFocus(h);
      Tast(VK_ESCAPE);
    }
    Svar(vaek ? "OK" : "NEJ", "group " + std::to_string(g) + (vaek ? " deleted " : " kept ") + bokse);
  }

  // ---- the whole program ----

  // "Gem data" from the System menu.
  void Gem() {
    SetFocus(hwndHoved);
    tavo::test::PressKey('Y', tavo::test::ModAlt);
    Tast('G');
    Svar("OK", Bokse());
  }

  // Closing the main window; autogem is off, so the program asks whether
  // to quit without saving: No saves, Yes puts the start copies back.
  int Luk(bool gem) {
    Svarer([gem](const tavo::test::ShownDialog &d) {
      return d.caption == "Gemme data" ? INT_PTR{gem ? IDNO : IDYES} : INT_PTR{0};
    });
    PostMessageA(hwndHoved, WM_CLOSE, 0, 0);
    const int kode = Nedluk(KoerBeskedLoekke());
    Svar(kode == 0 ? "OK" : "FEJL", "exit code " + std::to_string(kode) + " " + Bokse(), {}, false);
    return kode;
  }

  // A kill: between two operations (0), or at the nth file call of what
  // follows, a save (1) or closing with a save (2); when they end before
  // that call, right after them.
  int Draeb(uint32_t nth, uint32_t hvad) {
    if (hvad == 0) _exit(kDraebt);
    tavo::test::FileFault f;
    f.nth = nth;
    f.exitCode = kDraebt;
    f.under = s_.data.string();
    tavo::test::SetFileFault(f);
    if (hvad == 2) {
      Svarer([](const tavo::test::ShownDialog &d) { return d.caption == "Gemme data" ? INT_PTR{IDNO} : INT_PTR{0}; });
      PostMessageA(hwndHoved, WM_CLOSE, 0, 0);
      Nedluk(KoerBeskedLoekke());
    } else {
      SetFocus(hwndHoved);
      tavo::test::PressKey('Y', tavo::test::ModAlt);
      Tast('G');
    }
    _exit(kDraebt);
  }

  // ---- the answer ----

  // The outcome line, the lines of the operation, then what the program
  // holds: every live event and posting and how its export count stands.
  void Svar(const char *udfald, const std::string &tekst, const std::vector<std::string> &linjer = {},
            bool hukommelse = true) {
    fprintf(ud_, "%s %s\n", udfald, tekst.c_str());
    for (const std::string &l : linjer) fprintf(ud_, "%s\n", l.c_str());
    if (hukommelse && ske_ && FindVindueType(40001)) {
      fprintf(ud_, "S %u %u\n", Kolonner(), Raekker());
      for (uint32_t c = 1; c <= Kolonner(); ++c)
        for (uint32_t r = 1; r <= Raekker(); ++r) {
          uint8_t f = 0;
          if (FindBegivenhedICelle(ske_, c, r, &f)) fprintf(ud_, "C %u %u\n", c, r);
        }
    }
    if (hukommelse) {
      const Brugerfakta h = Hukommelse();
      for (const std::string &b : h.Begivenheder) fprintf(ud_, "B %s\n", b.c_str());
      for (const std::string &p : h.Posteringer) fprintf(ud_, "P %s\n", p.c_str());
    }
    fprintf(ud_, ".\n");
    fflush(ud_);
  }

  // The live events and postings of the program's memory, written as the
  // folder's are read.
  static Brugerfakta Hukommelse() {
    Brugerfakta h;
    for (UgeIndeks i = 1; i <= SkemaPeriode.AntalUger; ++i) {
      const uint32_t uge = IndeksTilUge(i);
      TabVar *b = SkemabegBucket(uge);
      if (!b || !b->pbTab) continue;
      for (uint32_t r = 1; r < b->wRecCnt; ++r) {
        SkeRec s;
        memcpy(&s, GetRec(&tdske, b, r), sizeof s);
        if (s.Status == 0 || s.Forste != r || !SkeRaekkeLever(s.Status)) continue;
        std::vector<uint32_t> akti, anfo, loka;
        for (uint32_t q = r; q < b->wRecCnt; ++q) {
          SkeRec d;
          memcpy(&d, GetRec(&tdske, b, q), sizeof d);
          if (d.Forste != r) break;
          if (!d.Status) continue;
          if (d.akti_id) akti.push_back(d.akti_id);
          if (d.anfo_id) anfo.push_back(d.anfo_id);
          if (d.loka_id) loka.push_back(d.loka_id);
        }
        h.Begivenheder.insert(BegivenhedsLinje(uge, s.Dag, s.Lektion, akti, anfo, loka));
      }
    }
    for (uint32_t i = 1; i <= SkemaPeriode.AntalMaaneder; ++i) {
      TabVar *b = TimoakBucket(IndeksTilMaaned(i));
      if (!b || !b->pbTab) continue;
      for (uint32_t r = 1; r < b->wRecCnt; ++r) {
        TimoakRaekke t;
        memcpy(&t, GetRec(&tdtimoak, b, r), sizeof t);
        if ((t.Status & 72) == 64) h.Posteringer.insert(PosteringsLinje(t.akti_id, t.anfo_id, t.Dato, t.Timer));
      }
    }
    return h;
  }
};

}  // namespace sekvens
