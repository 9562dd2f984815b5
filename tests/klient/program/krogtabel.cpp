// The hook table: every slot of every hook struct of the program, with what
// fills it in the running program; and the keeping of those slots for a
// test, shared by every test program that starts the program.
#include <functional>
#include <vector>

#include "AKTICHK.h"
#include "AVSHJAELP.h"
#include "BESKEDER.h"
#include "BEGKROGE.h"
#include "DIREKTE.h"
#include "ELEMENT.h"
#include "ELEVKOLONNE.h"
#include "ENS.h"
#include "EPIMPORT.h"
#include "EPTRIN.h"
#include "GRUPPER.h"
#include "HENTGEM.h"
#include "HOVEDVIN.h"
#include "ImpData.h"
#include "ImpTimoak.h"
#include "INDSTIL.h"
#include "KROGE.h"
#include "LOGVISNING.h"
#include "NYVALG.h"
#include "OBJVINDUE.h"
#include "OBJFELT.h"
#include "OPTAEL.h"
#include "PlanTraad.h"
#include "PlanVindue.h"
#include "RECPRED.h"
#include "RETTID.h"
#include "RINGTID.h"
#include "STATUSBAR.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "VINDUER.h"
#include "WEBKALD.h"
#include "kroge_test.h"

// The returned lambda copies the slot's present value when it is called and wraps that copy in a
// function that writes it back, so calling gem() takes a snapshot and calling its result restores
// it.
#define GEM(krog, medlem) \
  [] { return std::function<void()>([v = krog.medlem] { krog.medlem = v; }); }
// Builds a slot whose name and filler are the stringized arguments: NAVNGIVET(VedligeKrog,
// AddAakrel, AddAakrel) gives "VedligeKrog.AddAakrel", and its rigtig check holds only while the
// slot points at AddAakrel itself.
#define NAVNGIVET(krog, medlem, fylder)                                                                         \
  KrogSlot {                                                                                                    \
    #krog "." #medlem, #fylder, [] { return krog.medlem != nullptr; }, [] { return krog.medlem == &fylder; }, \
        GEM(krog, medlem)                                                                                       \
  }
// Used for slots the wiring fills with a lambda: there is no function address to compare against,
// so rigtig stays null and only non-null is checked, while beskrivelse is free text for the trace.
#define UDFYLDT(krog, medlem, beskrivelse) \
  KrogSlot { #krog "." #medlem, beskrivelse, [] { return krog.medlem != nullptr; }, nullptr, GEM(krog, medlem) }

const std::vector<KrogSlot> &KrogTabel() {
  // The function-local static is built on the first call, so every caller shares one vector whose
  // names the scan tests compare with the declared slots.
  static const std::vector<KrogSlot> t = {
      // The data store.
      UDFYLDT(HentGemKrog, SendTilAlleVinduer, "SendTilAlleVinduer, no exception"),
      NAVNGIVET(HentGemKrog, HentGruppeValgStjerne, HentGruppeValgStjerne),
      UDFYLDT(HentGemKrog, GemGruppeValg, "GemGruppeValg(0)"),
      NAVNGIVET(HentGemKrog, ImportData, ImportVedHentning),
      NAVNGIVET(HentGemKrog, ImportElevplan, ImportElevplan),
      NAVNGIVET(HentGemKrog, DeleteLockFile, SletEgenLaasefil),
      NAVNGIVET(HentGemKrog, ForbrugteFiler, Udvekslingsfiler),
      NAVNGIVET(HentGemKrog, EfterKompletGemning, Forbrugt),
      NAVNGIVET(GensendKrog, HentAVS, HentGensendAVS),
      NAVNGIVET(GensendKrog, SletBegivenhed, SletGensendBegivenhed),
      NAVNGIVET(GensendKrog, SaetLektionsTider, SaetLektionsTider),
      NAVNGIVET(GensendKrog, AddBegivenhed, AddGensendBegivenhed),
      UDFYLDT(GensendKrog, SendTilAlleVinduer, "SendTilAlleVinduer, no exception"),
      UDFYLDT(TimoakKrog, SendTilAlleVinduer, "SendTilAlleVinduer, no exception"),
      NAVNGIVET(VedligeKrog, FrigivAakrel, FrigivAakrel),
      NAVNGIVET(VedligeKrog, AddAakrel, AddAakrel),
      NAVNGIVET(VedligeKrog, AakrelAntal, AakrelAntal),
      NAVNGIVET(VedligeKrog, CleanupAakrel, CleanupAakrel),
      NAVNGIVET(VedligeKrog, FjernAktiFraSkema, FjernAktiFraSkema),
      NAVNGIVET(AktiChkKrog, TidspostCheck, WebConnectTidspostCheck),
      NAVNGIVET(ObjFeltKrog, HentDifValg, HentDifValg),
      NAVNGIVET(ObjFeltKrog, KolonneUgedag, KolonneUgedag),
      NAVNGIVET(PlanMutexKrog, Sluppet, StartVentendeOptaelling),
      // The window framework.
      UDFYLDT(GrupperKrog, BegivenhedsArt, "AktuelAVS.Art"),
      UDFYLDT(VinduesKrog, NulstilGenaabning, "gendanneVinduer = 0"),
      UDFYLDT(EnsKrog, OpretStatusBar, "CreateStatusBar"),
      // The shell's base.
      NAVNGIVET(IndstilKrog, WebNewsCheck, WebNewsCheck),
      // The students.
      UDFYLDT(ElevSkaermKrog, OpstilIgen, "HentSkaerm of the shown screen, else MainMenuCommand 40248"),
  };
  return t;
}

GemteKroge::GemteKroge() {
  // Each slot's value is taken before anything in the test can change it; if no plan-task element
  // row exists, no restorer is added for the creator.
  for (const KrogSlot &s : KrogTabel()) gendan_.push_back(s.gem());
  // The one cell the wiring gives a creator.
  if (const ElementRaekke *r = FindElementRaekke(kPlanOpgType))
    gendan_.push_back([r = *r] { SaetElementOpretter(r.Type, r.Opret, r.Hoejde, r.Bredde); });
}

GemteKroge::~GemteKroge() {
  // Restorers run in the reverse of the order they were recorded, so the element creator is put
  // back before the slots.
  for (auto i = gendan_.rbegin(); i != gendan_.rend(); ++i) (*i)();
}

// The base constructor runs first and snapshots the slots, then InstallerKroge fills them, so the
// inherited destructor brings back the values from before the wiring.
ProgrammetsKroge::ProgrammetsKroge() { InstallerKroge(); }
