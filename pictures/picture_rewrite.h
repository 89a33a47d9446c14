// Deleting the marked pictures: the picture file rewritten without them (picture_rewrite.cpp).
#pragma once

// Results of DeletePics.
#define PIC_DELETE_OK 0
#define PIC_DELETE_FAILED (-1)  // the file is as it was before
#define PIC_DELETE_NOT_RESTORED (-2)  // a rewrite failed half way; the kept pictures are in NAME.*.keep
#define PIC_DELETE_NOT_ALL_FOUND 1    // done, but some marked pictures were no longer in the file
#define PIC_DELETE_FILE_GONE (-3)     // the file is no longer there: nothing was written

int DeletePics(void);
