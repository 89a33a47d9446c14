// Encoding and decoding the fields and records of a picture file.
#include "pictures/picture_format.h"

#include <cstdio>
#include <cstring>

#include "pictures/picture_library.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One "%d" over field[*pos .. PICFIELD_LEN). Never looks past the field or a NUL.
bool ScanNumber(const char* field, int* pos, int16_t* out) {
    int i = *pos;
    while (i < PICFIELD_LEN && field[i] != '\0' && IsSpace(field[i])) i++;
    bool negative = false;
    if (i < PICFIELD_LEN && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        i++;
    }
    if (i >= PICFIELD_LEN || !IsDigit(field[i])) {
        *pos = i;
        return false;
    }
    long value = 0;
    while (i < PICFIELD_LEN && IsDigit(field[i])) {
        value = value * 10 + (field[i] - '0');  // at most 7 digits: no overflow
        i++;
    }
    if (negative) value = -value;
    // Clamped after the sign is applied, so -32768 stays as it is while 32768 becomes 32767.
    if (value > 32767) value = 32767;
    if (value < -32768) value = -32768;
    *out = (int16_t)value;
    *pos = i;
    return true;
}

}  // namespace

// The second number needs no blank before it if it has a sign: "100-20" reads as 100 and -20.
int DecodePointField(const char* field, POINT* pt) {
    int pos = 0;
    int16_t x, y;
    if (!ScanNumber(field, &pos, &x)) return 0;
    pt->x = x;
    if (!ScanNumber(field, &pos, &y)) return 1;
    pt->y = y;
    return 2;
}

bool EncodePointField(POINT pt, char* field) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%d %d", (int)pt.x, (int)pt.y);  // FAITHFUL: "%d %d" in 7 bytes
    if (n != PICFIELD_LEN) return false;
    std::memcpy(field, text, PICFIELD_LEN);  // the terminator is not part of the field
    return true;
}

void DecodePicRecord(const char* record, POINT pts[7][6]) {
    // A piece takes 42 bytes, six fields of 7: point 3 of piece 2 starts at 84 + 21 = 105.
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) DecodePointField(record + 42 * p + PICFIELD_LEN * k, &pts[p][k]);
}

bool EncodePicRecord(const POINT pts[7][6], char* record) {
    // Built aside, so a point that does not fit leaves the caller's record untouched.
    char out[PICRECORD_LEN];
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++)
            if (!EncodePointField(pts[p][k], out + 42 * p + PICFIELD_LEN * k)) return false;
    std::memcpy(record, out, PICRECORD_LEN);
    return true;
}

bool IsPicHeader(const char* header) { return std::memcmp(header, PICFILE_HEADER, PICFILE_HEADER_LEN) == 0; }
