#pragma once
// The main window: it routes every key (no accelerator table is installed),
// keeps track of which window has the focus, runs the menu commands, starts
// the background save when the data changed, and ends the program, saving
// or putting the start copies back. When the save of an ending fails the
// program stays, unless the user answers Yes to ending without saving.
// Main thread only.

#include <cstdint>
#include <vector>

#include "BESKEDER.h"
#include "HENTGEM.h"
#include "windows.h"

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Who has the focus. At most one of the active window and the focused
// element is set at a time.
struct HovedFokusRec {
  HWND Aktiv;                 // the free window with the focus
  HWND Element;               // the element window with the focus
  int Desk;                   // its desk, -1 = none
  HWND Input;                 // the window that takes keys before all others
  std::vector<HWND> Stak;     // input windows waiting under it
  HWND SidstFokus;            // gets the focus back when the last input window goes
  HWND Cyklus;                // highlighted during Ctrl+Tab
  HWND Forrige;               // had the focus before the active window or element took it
};
extern HovedFokusRec HovedFokus;
// Set when an arriving import file could not be read in at once.
extern bool ImportVenter;

// The background save's block and the handle of its last thread.
extern AutoGemBlok HovedAutoGem;
// Waits until a running background save has ended.
void VentPaaAutoGem();
// Whether a background save thread is running.
bool AutoGemKoerer();

// The main window's own commands, reached through the dispatcher's rows.
void HovedHjaelp(HWND hoved, UINT id, LPARAM lParam);
void HovedArranger(HWND hoved, UINT id, LPARAM lParam);
void HovedNyheder(HWND hoved, UINT id, LPARAM lParam);
void HovedPortal(HWND hoved, UINT id, LPARAM lParam);
void HovedOpdatering(HWND hoved, UINT id, LPARAM lParam);

// The activities' dot schedule asked for by a window (1139): Ctrl+F5 to
// the main window, then, unless the dot schedule of all activities answers
// 1475 with 'A', Ctrl+O.
void AabnPrikSkemaAlleAktiviteter(HWND hoved);

// Ends the process after an update package was started: ExitProcess, which
// a test replaces to keep its process alive.
extern void (*AfslutProces)(UINT kode);
