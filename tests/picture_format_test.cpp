// The bytes of a picture file: point fields, records, header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QUILTORA.h"
#include "pictures/picture_format.h"
#include "tests/support/case_name.h"

namespace {

// Neither number is a result wanted from any field below, so a coordinate that still has its old
// value is known to be unread.
const POINT kOld = {-1111, -2222};  // what a point holds before a field is read

struct FieldCase {
    const char* name;
    // A std::string and not a C string, because some fields contain NUL bytes that must count
    // towards the length.
    std::string bytes;  // 7 bytes, then bytes beyond the field that must never be read
    int numbers;
    POINT want;
};

class DecodeField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DecodeField, ScansOnlyItsSevenBytes) {
    const FieldCase& c = GetParam();
    // Both substr(7) and the 7-byte copy below need at least this many bytes.
    ASSERT_GE(c.bytes.size(), 7u);
    // The field is copied to the end of an exact 7-byte allocation: a read past it is
    // caught by the address sanitizer, and the bytes beyond are given to the plain build.
    std::string beyond = c.bytes.substr(7);
    char* exact = new char[7];
    std::memcpy(exact, c.bytes.data(), 7);
    POINT pt = kOld;
    // The result is how many numbers were read, 0 to 2. With 1, x is stored and y keeps its old
    // value.
    EXPECT_EQ(DecodePointField(exact, &pt), c.numbers);
    EXPECT_EQ(pt.x, c.want.x);
    EXPECT_EQ(pt.y, c.want.y);
    delete[] exact;

    // Digits follow the field here, so reading on would change the number: "   1234" must give
    // 1234, while running into "9999" would give 12349999, clamped to 32767.
    std::string padded = c.bytes + "9999";
    POINT pt2 = kOld;
    EXPECT_EQ(DecodePointField(padded.data(), &pt2), c.numbers);
    EXPECT_EQ(pt2.x, c.want.x);
    EXPECT_EQ(pt2.y, c.want.y);
}

using std::string_literals::operator""s;

// A number ends at the first character that cannot belong to it, so "12-34 5" gives 12 and -34.
// The field is cut at seven bytes, so "123 456789" gives 456 for y. Values outside 16 bits are
// clamped: 32768 becomes 32767.
INSTANTIATE_TEST_SUITE_P(
    Fields, DecodeField,
    ::testing::Values(
        FieldCase{"Plain", "469 263", 2, {469, 263}},
        FieldCase{"SpaceTwoDigitsTwoSpacesTwoDigits", " 12  34", 2, {12, 34}},
        FieldCase{"Signs", " -5 +7 ", 2, {-5, 7}},
        FieldCase{"NoSpaceNeededBeforeASign", "12-34 5", 2, {12, -34}},
        FieldCase{"TabsAndNewlines", "1\t2\n\r\v\f", 2, {1, 2}},
        FieldCase{"OnlyX", "123 abc", 1, {123, kOld.y}},
        FieldCase{"OnlyXAtTheEnd", "      1", 1, {1, kOld.y}},
        FieldCase{"YCutAtTheFieldEnd", "123 456789", 2, {123, 456}},
        FieldCase{"XCutAtTheFieldEnd", "   1234", 1, {1234, kOld.y}},
        FieldCase{"Letters", "abc 123", 0, kOld},
        FieldCase{"Blank", "       ", 0, kOld},
        FieldCase{"SignAlone", "+ 5 6 7", 0, kOld},
        FieldCase{"SignThenSign", "--5 6 7", 0, kOld},
        FieldCase{"AllNul", "\0\0\0\0\0\0\0"s, 0, kOld},
        FieldCase{"NulEndsTheText", "12\0 345"s, 1, {12, kOld.y}},
        FieldCase{"NulBeforeAnything", "\0 1 2 3"s, 0, kOld},
        FieldCase{"HighBytes", "\xff\x80 1 2 "s, 0, kOld},
        FieldCase{"LeadingZeros", "007 010", 2, {7, 10}},
        FieldCase{"HugeXClampedHigh", "9999999", 1, {32767, kOld.y}},
        FieldCase{"HugeXClampedLow", "-999999", 1, {-32768, kOld.y}},
        FieldCase{"JustAbove16Bits", "32768 0", 2, {32767, 0}},
        FieldCase{"JustBelow16Bits", "-32769 ", 1, {-32768, kOld.y}},
        FieldCase{"Limits", "32767 1", 2, {32767, 1}},
        FieldCase{"HugeY", "1 99999", 2, {1, 32767}},
        FieldCase{"HugeNegativeY", "1-99999", 2, {1, -32768}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    POINT pt;
    const char* want;  // nullptr: no 7-character text
};

class EncodeField : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeField, SevenCharactersOrNothing) {
    const EncodeCase& c = GetParam();
    // Filled with '#' so that a refused point can be seen to leave the seven bytes as they were.
    char field[8] = "#######";
    bool ok = EncodePointField(c.pt, field);
    if (c.want) {
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::string(field, 7), c.want);
        // Decoding the text again must give the same point, which ties the two functions to one
        // format.
        POINT back = kOld;
        EXPECT_EQ(DecodePointField(field, &back), 2);
        EXPECT_EQ(back.x, c.pt.x);
        EXPECT_EQ(back.y, c.pt.y);
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(std::string(field, 7), "#######");
    }
    EXPECT_EQ(field[7], '\0');  // the terminator of "%d %d" is never written
}

// Both numbers and the space must make seven characters: "-10 -20" is 3 + 1 + 3, "99 100" has six
// and "1000 100" has eight.
INSTANTIATE_TEST_SUITE_P(Points, EncodeField,
                         ::testing::Values(EncodeCase{{469, 263}, "469 263"}, EncodeCase{{100, 999}, "100 999"},
                                           EncodeCase{{-10, -20}, "-10 -20"}, EncodeCase{{99, 100}, nullptr},
                                           EncodeCase{{1000, 100}, nullptr}, EncodeCase{{-100, 100}, nullptr},
                                           EncodeCase{{0, 0}, nullptr}, EncodeCase{{32767, -32768}, nullptr}),
                         [](const auto& info) {
                             return "X" + quiltora_test::NumberName(info.param.pt.x) + "Y" +
                                    quiltora_test::NumberName(info.param.pt.y);
                         });

// Makes coordinates from 100 to 999, so each point takes exactly seven characters and can be
// encoded. With seed 3, piece 0 point 0 is 100 + 21 and 100 + 33, or "121 133".
void FillPicture(POINT pts[7][6], int seed) {
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) pts[p][k] = {(int16_t)(100 + (seed * 7 + p * 31 + k * 13) % 900),
                                                 (int16_t)(100 + (seed * 11 + p * 17 + k * 29) % 900)};
}

TEST(PictureRecord, RoundTripAndLayout) {
    POINT pts[7][6];
    FillPicture(pts, 3);
    char record[PICRECORD_LEN + 1];
    // One byte beyond the record serves as a guard: a terminator written after the last field
    // would overwrite it.
    record[PICRECORD_LEN] = '!';
    ASSERT_TRUE(EncodePicRecord(pts, record));
    EXPECT_EQ(record[PICRECORD_LEN], '!');
    for (int p = 0; p < 7; p++) {
        for (int k = 0; k < 6; k++) {
            char want[16];
            std::snprintf(want, sizeof want, "%d %d", pts[p][k].x, pts[p][k].y);
            // A piece takes 6 fields of 7 bytes, or 42. Piece 6 point 5 starts at 252 + 35 = 287
            // and ends the record at 294.
            EXPECT_EQ(std::string(record + 42 * p + 7 * k, 7), want) << p << " " << k;
        }
    }
    POINT back[7][6] = {};
    DecodePicRecord(record, back);
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) {
            EXPECT_EQ(back[p][k].x, pts[p][k].x);
            EXPECT_EQ(back[p][k].y, pts[p][k].y);
        }
}

TEST(PictureRecord, UnencodablePointRefusesTheWholeRecord) {
    POINT pts[7][6];
    FillPicture(pts, 1);
    // "50 100" has six characters. It is the last point, so an encoder that wrote fields as it
    // went would have filled the 41 before it, which the check for '#' would show.
    pts[6][5] = {50, 100};
    char record[PICRECORD_LEN];
    std::memset(record, '#', sizeof record);
    EXPECT_FALSE(EncodePicRecord(pts, record));
    EXPECT_EQ(std::string(record, PICRECORD_LEN), std::string(PICRECORD_LEN, '#'));
}

TEST(PictureRecord, DamagedFieldsKeepTheirOldPoints) {
    POINT pts[7][6];
    FillPicture(pts, 5);
    char record[PICRECORD_LEN];
    ASSERT_TRUE(EncodePicRecord(pts, record));
    std::memcpy(record + 42 * 2 + 7 * 3, "xxxxxxx", 7);  // piece 2 point 3: nothing readable
    std::memcpy(record + 42 * 4 + 7 * 0, "555 yyy", 7);  // piece 4 point 0: x only
    POINT back[7][6];
    // The points must hold known values first, since decoding leaves a coordinate it cannot read
    // as it was.
    for (auto& piece : back)
        for (auto& pt : piece) pt = kOld;
    DecodePicRecord(record, back);
    EXPECT_EQ(back[2][3].x, kOld.x);
    EXPECT_EQ(back[2][3].y, kOld.y);
    EXPECT_EQ(back[4][0].x, 555);
    EXPECT_EQ(back[4][0].y, kOld.y);
    // The last field is still read, so damage earlier in the record does not stop or shift the
    // decoding.
    EXPECT_EQ(back[6][5].x, pts[6][5].x);
}

TEST(PictureHeader, ExactAndCaseSensitive) {
    struct Case {
        const char* bytes;
        bool ok;
    } cases[] = {{"QUIPICS", true}, {"quipics", false}, {"QuiPics", false}, {"QUIPICs", false},
                 {"QUIPIC ", false}, {" QUIPIC", false}};
    // "QUIPICs" differs in the seventh byte alone, so the comparison must cover the full length.
    // The last two cases put a blank at the end and at the start, and neither is skipped.
    for (const Case& c : cases) EXPECT_EQ(IsPicHeader(c.bytes), c.ok) << c.bytes;
}

}  // namespace
