// The hook wiring: every slot of every lower layer filled here, once, at the
// start-up's first step (KROGE.h).
#include "KROGE.h"

#include <cstdint>

#include "AKTICHK.h"
#include "AVSHJAELP.h"
#include "BEGKROGE.h"
#include "DATO.h"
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
#include "LOGVISNING.h"
#include "MENUKOMMANDO.h"
#include "NYVALG.h"
#include "OBJFELT.h"
#include "OPSTART.h"
#include "OPTAEL.h"
#include "OBJVINDUE.h"
#include "PlanMedOpg.h"
#include "PlanTraad.h"
#include "PlanVindue.h"
#include "PROGVINDUER.h"
#include "RECPRED.h"
#include "RETTID.h"
#include "SKAERM.h"
#include "SKEBEG.h"
#include "STATUSBAR.h"
#include "STITAB.h"
#include "STARTLOG.h"
#include "TIMOAK.h"
#include "VEDLIGE.h"
#include "VINDUER.h"
#include "WEBKALD.h"
#include "windows.h"

namespace {

void TilAlleVinduer(UINT msg, WPARAM wParam, LPARAM lParam) { SendTilAlleVinduer(msg, wParam, lParam, 0); }

}  // namespace

void SletEgenLaasefil() {
  // Before the lock question is settled, and in a read-only run, the file
  // is another run's.
  if (!LaasenHoldes) return;
  DeleteLockFile(StiTab.szdata);
}

void InstallerDataKroge() {
  PlanMutexKrog.Sluppet = StartVentendeOptaelling;

  HentGemKrog.SendTilAlleVinduer = TilAlleVinduer;
  HentGemKrog.HentGruppeValgStjerne = HentGruppeValgStjerne;
  HentGemKrog.GemGruppeValg = [] { GemGruppeValg(0); };
  HentGemKrog.DeleteLockFile = SletEgenLaasefil;

  GensendKrog.SendTilAlleVinduer = TilAlleVinduer;

  TimoakKrog.SendTilAlleVinduer = TilAlleVinduer;
}

void InstallerObjFeltKroge() {
  ObjFeltKrog.KolonneUgedag = KolonneUgedag;
  ObjFeltKrog.HentDifValg = HentDifValg;
}

void InstallerVinduesKroge() {
  // Closing every window ends the count of windows a restore reopened.
  VinduesKrog.NulstilGenaabning = [] { gendanneVinduer = 0; };
}

void InstallerImportKroge() {
  VedligeKrog.FrigivAakrel = FrigivAakrel;
  VedligeKrog.AddAakrel = AddAakrel;
  VedligeKrog.AakrelAntal = AakrelAntal;
  VedligeKrog.CleanupAakrel = CleanupAakrel;
}

void InstallerImportData() {
  HentGemKrog.ImportData = ImportVedHentning;
  HentGemKrog.ForbrugteFiler = Udvekslingsfiler;
  HentGemKrog.EfterKompletGemning = Forbrugt;
}

void InstallerBegivenhedsKroge() {
  GensendKrog.HentAVS = HentGensendAVS;
  GensendKrog.SletBegivenhed = SletGensendBegivenhed;
  GensendKrog.SaetLektionsTider = SaetLektionsTider;
  GensendKrog.AddBegivenhed = AddGensendBegivenhed;
  VedligeKrog.FjernAktiFraSkema = FjernAktiFraSkema;
}

void InstallerGrupperKroge() { GrupperKrog.BegivenhedsArt = [] { return AktuelAVS.Art; }; }

void InstallerEpImportKroge() { HentGemKrog.ImportElevplan = ImportElevplan; }

void InstallerWebKroge() {
  IndstilKrog.WebNewsCheck = WebNewsCheck;
  AktiChkKrog.TidspostCheck = WebConnectTidspostCheck;
}

void InstallerKroge() {
  InstallerDataKroge();
  InstallerObjFeltKroge();
  InstallerVinduesKroge();
  InstallerImportKroge();
  InstallerImportData();
  InstallerBegivenhedsKroge();
  InstallerGrupperKroge();
  InstallerEpImportKroge();
  InstallerWebKroge();

  // The grid windows' status lines are text bars of the status row's class.
  EnsKrog.OpretStatusBar = [](HWND parent, const char *tekst, int font, int id) {
    return CreateStatusBar(parent, tekst, static_cast<HFONT>(font), id);
  };

  // A layout switch of the student windows re-lays them out through the
  // shown saved screen, else through the menu command "Elevplan".
  ElevSkaermKrog.OpstilIgen = [] {
    if (aktuelSkaerm)
      HentSkaerm(aktuelSkaerm);
    else
      MainMenuCommand(hwndHoved, kMenuElevplanSkift, 0);
  };
  // The plan's staff summary in its element cell, as wide as its columns.
  SaetElementOpretter(
      kPlanOpgType, [](const ObjektKald &k) { return CreatePlanMedOpgWnd(k.hwndForaelder, 0, 0); },
      [] { return CalcPlanMedOpgHeight(0x7FFF); }, CalcPlanMedOpgWidth);
}
