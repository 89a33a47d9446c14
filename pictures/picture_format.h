// The bytes of a picture file: the 7-byte header, 294-byte records of 42 point fields,
// each field 7 bytes of "%d %d" text without terminator.
#pragma once

#include "state/game_state.h"

// Reads a point field by the rules of the scan "%d%d" over exactly its 7 bytes: white
// space skipped, an optionally signed decimal x, white space, an optionally signed y;
// anything after is ignored. A NUL byte ends the text, as it would end a string. A number
// outside -32768..32767 is clamped to the nearer limit. Sets x, or x and y, as far as it
// could read them and returns how many numbers it read (0, 1 or 2).
int DecodePointField(const char* field, POINT* pt);

// Writes the "%d %d" text of a point into 7 bytes. Returns false, writing nothing, when
// that text is not exactly 7 characters.
bool EncodePointField(POINT pt, char* field);

// Reads a 294-byte record into the seven pieces' six points; unreadable fields leave
// their points as they were.
void DecodePicRecord(const char* record, POINT pts[7][6]);

// Writes a record; false (and the record is not to be written) when a point has no
// 7-character field.
bool EncodePicRecord(const POINT pts[7][6], char* record);

// True when 7 bytes are the header "QUIPICS" (exact, case-sensitive).
bool IsPicHeader(const char* header);
