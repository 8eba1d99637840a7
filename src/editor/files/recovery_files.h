// recovery_files.h -- the unsaved changes of a map kept in files beside it, and offered again
//
// A map's recovery files are "NAME.map.recovered", then "NAME.map.recovered.2" and so on: a file
// the user chose to keep stays until he restores or deletes it, and the work of a later session
// goes beside it. Each session writes one file of its own (editorState.recoveryPath): the one it
// restored, or the first free number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphcave {

// Unsaved changes are written to the recovery file after this long, and again after every
// such stretch while they stay unsaved.
inline constexpr double RECOVERY_INTERVAL_SECONDS = 30;
// The recovery files a map may have.
inline constexpr int MOST_RECOVERY_FILES = 99;

// The recovery file number `number` (1..MOST_RECOVERY_FILES) of a map: ".recovered" after its
// path, then ".recovered.2" ...; for a name too long for that, the name's start, a tag made from
// the whole name, and the ending.
std::string recoveryPathOf(const std::string& mapPath, int number = 1);
// The recovery files of the map that are there, lowest number first.
std::vector<std::string> waitingRecoveries(const std::string& mapPath);
// Whether a recovery file of the map is there to offer.
bool recoveryWaiting(const std::string& mapPath);
// The maps in the maps folder that have a recovery file but no map file of their own (never
// saved), as "maps/NAME.map", in name order.
std::vector<std::string> recoveredOnlyMaps();

// Writes the whole level store, as a map file, to the session's recovery file through the
// atomic write; the first write of a session takes the first free number. False when it cannot
// be written (or every number is taken by kept files).
bool writeRecovery();
// The same for the map bytes given (the map as the editor holds it while a test play changes the
// level store).
bool writeRecoveryOf(std::string bytes);
// Called by every pass of the editor: once the open map has had unsaved changes for
// RECOVERY_INTERVAL_SECONDS, writes them to the recovery file (unless it holds them already) and
// starts the next stretch. Saved work stops the stretch.
void keepRecoveryWhenDue();
// The same for the map bytes given; test play and K call it on every pass, so the stretch goes on
// while they play.
void keepRecoveryOfWhenDue(const std::string& mapBytes);
// When keepRecoveryWhenDue next has work (a clockSeconds reading), or -1: for the idle wait.
double recoveryDueSeconds();
// Registers, once, a handler that writes the unsaved changes of the open map to its recovery
// file when the program ends through exit (a lost display ends it so).
void keepRecoveryAtExit();

// The length of the recovery file at `path`, or -1 when it cannot be read.
int64_t recoveryLength(const std::string& path);
// Fills the level store from the recovery file `path`, as a map is read, counts the map as
// unsaved and makes that file the session's own; it stays until the map is saved. False when
// it cannot be read.
bool restoreRecovery(const std::string& path);
// Removes one recovery file.
void discardRecoveryFile(const std::string& path);
// Removes the session's own recovery file, if it has one; kept files of earlier sessions stay.
void discardOwnRecovery();

}  // namespace glyphcave
