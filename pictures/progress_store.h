// The player's progress, kept across runs: which figures were solved, which were built
// after Show Answer (seen), how many hints each took, and the picture file and figure that
// were in play when the game last closed.
//
// Files, in $XDG_STATE_HOME/quiltoras/ ($XDG_STATE_HOME unset or not absolute:
// $HOME/.local/state/quiltoras/):
//   progress   "quiltoras progress 1", then one line per figure:
//              <key> solved <n> seen <n> hints <n> clean <n>, and once the figure was
//              counted " solutions <n>" ("<n>+" when the count stopped at its cap); a line
//              without it (an older file) reads as not counted yet
//   resume     "quiltoras resume 1", then "none", or "file <path>" and "figure <n> <key>";
//              then, from this version on, "level <1-3>" and "pieces <7 pieces>" (a reader
//              of the first version stops after the figure line, so both still read)
//   pieces     "quiltoras pieces 1", then one line per figure the player left pieces on:
//              <key> <stamp> <level> <7 pieces>; the newest kKeptFigures stamps are kept
// A piece is "-" at home, or its six points "x,y,x,y,...,x,y" where it lies on the board.
// A key is 16 hexadecimal digits made from the figure's content (its pieces' points, moved to
// the origin, with congruent pieces in a fixed order), so a copied, renamed or reordered
// picture file keeps its progress. Files are replaced whole (a temporary file beside them,
// then a rename; a symbolic link stays and the file it leads to is replaced). Copies of the
// game that run at the same time share the files: each write takes a lock (a file
// <name>.lock beside the file while it is held) and adds this run's new counts to what
// the file holds then, so no copy's progress is lost; of the resume points the last one
// written is kept. A damaged file is kept as <name>.damaged before a new one is written; an
// unreadable or unwritable one is left alone. Each problem is told once on stderr and the
// game goes on, keeping the progress of this run in memory.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"

struct FigureProgress {
    int nSolved = 0;  // built without Show Answer
    int nSeen = 0;    // built after Show Answer was on for it
    int nHints = 0;   // hints given on it, all attempts together
    int nClean = 0;   // solves with neither Show Answer nor a hint
    int nSolutions = 0;      // the figure's solution count, 0 when not counted yet
    bool bSolutionsCapped = false;  // the count stopped at its cap: at least nSolutions
};

// The key of a figure: its 42 points in the stored frame.
uint64_t ProgressKey(const POINT pts[7][6]);
std::string ProgressKeyText(uint64_t key);

FigureProgress ProgressOf(uint64_t key);
bool ProgressIsSolved(uint64_t key);  // solved at least once (with or without hints)

// A build of the figure: solved, or seen when the answer was shown first. nHints is the
// number of hints given in this attempt (a clean solve has none).
void ProgressRecordSolve(uint64_t key, bool bAnswerSeen, int nHints);
void ProgressRecordHint(uint64_t key);

// Where the pieces lay on a figure: on the board with their six points, or at home; and
// the skill level they were laid at (the play area differs).
struct KeptPieces {
    int16_t nLevel = 3;
    int16_t nOnBoard[7] = {0, 0, 0, 0, 0, 0, 0};
    POINT pt[7][6] = {};  // meaningful for pieces on the board only
};
bool SameKeptPieces(const KeptPieces& a, const KeptPieces& b);
std::string KeptPiecesText(const KeptPieces& p);  // "<level> <7 pieces>"
bool ParseKeptPieces(const std::string& text, KeptPieces* p);

// How many figures the pieces file keeps (the ones left last).
constexpr int kKeptFigures = 200;

// The pieces the player left on a figure (this run or an earlier one); false when none
// are kept for it.
bool ProgressPiecesOf(uint64_t key, KeptPieces* pieces);
// Notes the pieces of a figure for the idle write; a figure with every piece at home is
// noted too, so that an older arrangement of it does not come back.
void ProgressNotePieces(uint64_t key, const KeptPieces& pieces);

// Where the game was at its last close. bNothing: no picture was in play. nLevel 0: the
// file did not say (written by an earlier version). bPieces: the pieces of the figure.
struct ResumePoint {
    bool bNothing = true;
    std::string file;
    int nIndex = 0;
    uint64_t key = 0;
    int nLevel = 0;
    bool bPieces = false;
    KeptPieces pieces;
};
// False when no resume file exists (the very first start) or it cannot be read.
bool ProgressLoadResume(ResumePoint* point);
void ProgressSaveResume(const ResumePoint& point);
// Writes what another copy of the game kept from being written so far (the game's close).
void ProgressFlush();

// The game notes during play and writes when it is idle: a note changes what this run
// knows at once (ProgressOf, ProgressIsSolved) and marks it to be written; the Record and
// Save calls above are a note and its write in one.
void ProgressNoteSolve(uint64_t key, bool bAnswerSeen, int nHints);
void ProgressNoteHint(uint64_t key);
// The figure's solution count, kept with its progress so that a later run need not count.
void ProgressNoteSolutions(uint64_t key, int nCount, bool bCapped);
void ProgressNoteResume(const ResumePoint& point);
// Whether a note waits to be written.
bool ProgressWritesPending();
// Writes what the notes marked (nothing when nothing is). A write another copy kept from
// the file is tried again no sooner than a second later, so that idle points in a row do
// not each wait for it; ProgressFlush writes it all the same at the close.
void ProgressWritePending();

// The folder and files in use ("" when neither variable gives a folder).
std::string ProgressFolder();
std::string ProgressFilePath();
std::string ResumeFilePath();
std::string PiecesFilePath();

// Forgets what was read and told, as a new run would (tests: a restart in one process).
void ProgressReset();
