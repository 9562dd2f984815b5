#pragma once
// The subject marks file ini\skph.ini: lines "<activity key>,<subject key>,
// <misses>". It carries the SkygFaget mark of the skph records from one run
// to the next. Main thread only.

// After every load and import (BehandlData): every mark cleared, then each
// listed pair that skph holds is marked and its count set to 0; a pair
// missing at seven loads in a row is dropped from the file. The file is
// rewritten whole in a save of its own; with medData (an import, before
// the save of what it read) in the commit of the next complete save, so
// the folder never holds the new data with the old file or the other way
// round. A read-only run applies the marks and writes nothing.
void LoadSkphIni(bool medData = false);
// At shutdown, after the message loop: the listed pairs whose mark was
// taken away are dropped, the pairs marked during the run are appended as
// "<activity id>,<subject id>,0". When this run's last LoadSkphIni could
// not read the file, its lines are kept as they are and only the marks set
// during the run are appended.
void SyncSkphIni();
// Whether the last LoadSkphIni read ini\skph.ini (or found none).
bool SkphIniLaest();
