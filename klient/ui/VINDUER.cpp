// The program's own list of open grid windows on the desktop, front to back.
#include "VINDUER.h"

#include <cstdlib>
#include <vector>

#include "BESKEDER.h"
#include "ELEMENT.h"
#include "PROGVINDUER.h"

// Keeps the program's open windows in a doubly linked list in VinduesListe, with the front window
// at the head. Nodes are calloc'd and freed only in this file. Adding puts a node at the front,
// raising moves a node to the front, and removing unlinks and frees it. Broadcasting and closing
// first copy the handles, because a send or a DestroyWindow can change the list under them.
// LukVinduerUndtagPlan sets LukkerAlleVinduer while it runs and calls the reset hook when one is
// set.
VinduesListeRec VinduesListe = {nullptr, nullptr};
uint8_t LukkerAlleVinduer = 0;
VinduesKroge VinduesKrog = {nullptr};

namespace {

// A linear search that returns the first node with the handle.
VinduesNode *Find(HWND hwnd) {
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste)
    if (n->hwnd == hwnd) return n;
  return nullptr;
}

// Fixes the head or tail when the node is at an end, so a single node leaves the list empty.
void Afkobl(VinduesNode *n) {
  if (n->forrige) n->forrige->naeste = n->naeste;
  else VinduesListe.hoved = n->naeste;
  if (n->naeste) n->naeste->forrige = n->forrige;
  else VinduesListe.hale = n->forrige;
  n->forrige = n->naeste = nullptr;
}

void IndsaetForrest(VinduesNode *n) {
  n->forrige = nullptr;
  n->naeste = VinduesListe.hoved;
  if (VinduesListe.hoved) VinduesListe.hoved->forrige = n;
  VinduesListe.hoved = n;
  if (!VinduesListe.hale) VinduesListe.hale = n;
}

// Carries the message to SendTilElement and the last result back.
struct Udsendelse {
  UINT msg;
  WPARAM w;
  LPARAM l;
  HWND undtagen;
  LRESULT res;
};

void SendTilElement(HWND hwnd, void *data) {
  auto *u = static_cast<Udsendelse *>(data);
  if (hwnd && hwnd != u->undtagen) u->res = SendMessageA(hwnd, u->msg, u->w, u->l);
}

}  // namespace

// There is no duplicate check, so a handle added twice gets two nodes.
int VinduesListeTilfoej(HWND hwnd) {
  auto *n = static_cast<VinduesNode *>(calloc(1, sizeof(VinduesNode)));
  if (!n) return -1;
  n->hwnd = hwnd;
  IndsaetForrest(n);
  return 0;
}

int VinduesListeFjern(HWND hwnd) {
  VinduesNode *n = Find(hwnd);
  if (!n) return -1;
  Afkobl(n);
  free(n);
  return 0;
}

HWND VinduesListeForrest() { return VinduesListe.hoved ? VinduesListe.hoved->hwnd : 0; }

int VinduesListeTilTop(HWND hwnd) {
  VinduesNode *n = Find(hwnd);
  if (!n) return -1;
  // The front window is left in place.
  if (n != VinduesListe.hoved) {
    Afkobl(n);
    IndsaetForrest(n);
  }
  return 0;
}

int VinduesListeAntal() {
  int antal = 0;
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste) ++antal;
  return antal;
}

HWND FindVindueType(int type) {
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste)
    if (GetWindowLongA(n->hwnd, GWL_ID) == type) return n->hwnd;
  return 0;
}

// Returns 0 when nothing was sent.
LRESULT SendTilAlleVinduer(UINT msg, WPARAM wParam, LPARAM lParam, HWND undtagen) {
  Udsendelse u{msg, wParam, lParam, undtagen, 0};
  ForHvertElement(SendTilElement, &u);
  // A window may close itself while handling the message; the handles are
  // taken first so the walk never follows a freed node.
  std::vector<HWND> vinduer;
  for (VinduesNode *n = VinduesListe.hale; n; n = n->forrige) vinduer.push_back(n->hwnd);
  for (HWND h : vinduer)
    if (h != undtagen && Find(h)) u.res = SendMessageA(h, msg, wParam, lParam);
  return u.res;
}

void LukVinduerUndtagPlan() {
  if (VinduesListeAntal() == 0) {
    // An empty list still resets the reopening count.
    if (VinduesKrog.NulstilGenaabning) VinduesKrog.NulstilGenaabning();
    return;
  }
  LukkerAlleVinduer = 1;
  std::vector<HWND> vinduer;
  for (VinduesNode *n = VinduesListe.hoved; n; n = n->naeste)
    if (GetWindowLongA(n->hwnd, GWL_ID) != kPlanVindueType) vinduer.push_back(n->hwnd);
  for (auto it = vinduer.rbegin(); it != vinduer.rend(); ++it) {
    DestroyWindow(*it);
    // A window that did not take itself off the list must not stay on it
    // as a dead handle.
    VinduesListeFjern(*it);
  }
  if (VinduesKrog.NulstilGenaabning) VinduesKrog.NulstilGenaabning();
  LukkerAlleVinduer = 0;
}

void LukAlleVinduer() {
  // Only the frontmost plan window is closed here; the rest go through LukVinduerUndtagPlan.
  if (HWND plan = FindVindueType(kPlanVindueType)) {
    DestroyWindow(plan);
    VinduesListeFjern(plan);
  }
  LukVinduerUndtagPlan();
  CloseAllElements();
  if (hwndDesktop) {
    SendMessageA(hwndDesktop, ELEMENT_FRIT_AREAL, 0, 0);
    SendMessageA(hwndDesktop, WM_PAINT, 0, 0);
  }
}
