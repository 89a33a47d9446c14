// The picture library (picture_library.cpp): the current picture file and its table of
// pictures (state/game_state.h), loading the file and appending a picture to it.
#pragma once

#include "state/game_state.h"

#define PICFILE_HEADER "QUIPICS"  // FAITHFUL: the format, header to 50 records, stays exactly
#define PICFILE_HEADER_LEN 7
#define PICRECORD_LEN 294
#define PICFIELD_LEN 7

// Results of LoadPics: 0..50 pictures read, or one of these.
#define PIC_LOAD_NOT_PICTURE_FILE (-1)
#define PIC_LOAD_EMPTY (-2)
#define PIC_LOAD_CANNOT_OPEN (-3)

// Results of SavePic.
#define PIC_SAVE_OK 0
#define PIC_SAVE_FULL (-1)
#define PIC_SAVE_NO_FILE (-2)            // cannot be opened for writing, nor created
#define PIC_SAVE_NOT_PICTURE_FILE (-3)   // an existing file of another kind: nothing written
#define PIC_SAVE_WRITE_FAILED (-4)       // a write failed part way; the file is as it was
#define PIC_SAVE_NOT_REGULAR_FILE (-5)   // a FIFO, a device or a folder: never opened
#define PIC_SAVE_READ_ONLY (-6)          // the file exists but may not be written
#define PIC_SAVE_LOCKED (-7)             // another program holds the file's lock
#define PIC_SAVE_NOT_RESTORED (-8)       // a write failed and the file could not be put back

int LoadPics(void);
int SavePic(void);
char* lClearString(char* str);
// Copies a chosen path into szFile; refuses (returns 0, szFile unchanged) one that does not fit.
int SetPictureFileName(const char* path);
