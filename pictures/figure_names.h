// The names of figures, kept beside the picture files: picture files store no names, and
// their format stays as it is.
//
// A picture file NAME.QUI (any extension, or none) has its names in NAME.names in the same
// folder; the player's own names are in $XDG_STATE_HOME/quiltoras/names (the folder of the
// progress, pictures/progress_store.h). Both are text, UTF-8:
//   quiltoras names 1
//   <16 hexadecimal digits: the figure's ProgressKey> <name>
// A name is keyed by the figure's content, so a copied, renamed or reordered picture file
// keeps the names of its figures, and a figure copied into another file keeps its name
// wherever the names were found.
//
// A figure's name is looked up in the names file beside the picture file, then in the
// player's own names, then in the names of the bundled library (every *.names file of the
// bundled pictures folder). A picture file without a names file works as before. A names
// file is replaced whole (a temporary file beside it, then a rename) under a lock, adding
// the one change to what the file holds then, so two copies of the game lose nothing. A
// names file whose header is wrong is damaged: it is not read, and one beside a picture
// file is never written over (the player's names take the name instead); the player's own
// is kept as names.damaged and started anew. A line that cannot be read is skipped. Each
// problem is told once on stderr and the game goes on.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// At most this many characters (code points) of a name are kept.
constexpr int kMaxFigureNameChars = 48;

// A name as it is kept: valid UTF-8 only (a byte that is not is dropped), no control
// characters (tabs and line ends become spaces), runs of spaces made one, no space at either
// end, cut to kMaxFigureNameChars.
std::string SanitiseFigureName(const std::string& name);

// The figure names of the picture file in use (szFile, ptPics, nPicCnt): the name of picture
// nPicture (0-based), "" when it has none or there is no such picture.
std::string FigureName(int nPicture);
// Names picture nPicture of the picture file in use ("" takes its name away). The name goes
// into the names file beside the picture file when that can be written, else into the
// player's names. False when the name could be kept nowhere (or there is no such picture).
bool SetFigureName(int nPicture, const std::string& name);

// The same by a figure's key, for a picture file given by its path ("" for none: only the
// player's and the bundled names are looked at, and a name is kept in the player's names).
std::string FigureNameOfKey(uint64_t key, const std::string& pictureFile);
bool SetFigureNameOfKey(uint64_t key, const std::string& name, const std::string& pictureFile);

// The figure in play, for the caption and the Name Figure command: the picture on the board
// (nPicOnBoard), or in Save Mode the seven pieces laid on the board. False when there is none.
bool FigureKeyInPlay(uint64_t* key);

// The names file of a picture file: its extension replaced by ".names" ("" for "").
std::string FigureNamesPathFor(const std::string& pictureFile);
// The player's own names file ("" when no state folder can be named).
std::string PlayerFigureNamesPath();

// The text of a names file holding these names (sanitised, empty ones left out), and the
// reading of one. ParseFigureNames is false when the header is wrong (nothing is read);
// *badLines counts the lines skipped.
std::string FigureNamesText(const std::map<uint64_t, std::string>& names);
bool ParseFigureNames(const std::string& text, std::map<uint64_t, std::string>* names, int* badLines);

// Forgets what was read and told, as a new run would (tests).
void FigureNamesReset();
