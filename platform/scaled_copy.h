// A window's drawing at the size it is shown, in the screen's pixel format, kept up to
// date one changed rectangle at a time, so that a back end only copies it to the screen
// (a scaling blit of the whole drawing at every paint costs more than the game's own
// drawing). At sizes between whole factors it remembers the drawing it shows, and of a
// changed rectangle redraws only the pixels that really changed: a drag step reports the
// box around two outlines.
//
// The scaling: each shown pixel takes the colours of the drawing pixels under it, weighted
// by how much of it each covers (a whole-factor enlargement followed by a smooth
// reduction to the shown size gives the same). At a whole factor every drawing pixel
// becomes an exact square; at any other size each drawing pixel keeps its own colour
// except for at most one blended row or column at its edges, so edges stay crisp and no
// pixel is shown wider than another by more than that seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scaling.h"

namespace platform {

// How a shown pixel is stored in a 32-bit word: Argb32 0xAARRGGBB (Qt's ARGB32 and RGB32
// images), Rgba8888 bytes R, G, B, A, that is 0xAABBGGRR (an HTML canvas). Alpha is 255.
enum class PixelOrder { Argb32, Rgba8888 };

class ScaledCopy {
public:
    explicit ScaledCopy(PixelOrder order = PixelOrder::Argb32) : order_(order) {}

    // Sets the drawing's size and the shown size; forgets what was drawn.
    void Resize(int srcWidth, int srcHeight, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int srcWidth() const { return srcWidth_; }
    int srcHeight() const { return srcHeight_; }

    // Into a buffer of the caller's (a window's own, which keeps what it shows):
    // Draws the view pixels r (clipped to the view) from src (srcWidth x srcHeight words
    // 0x00bbggrr, srcStride words a row) into out, where view pixel (r.left, r.top) goes,
    // outStride words a row; and remembers what they show. Returns r clipped.
    ViewRect Draw(const uint32_t* src, int srcStride, ViewRect r, uint32_t* out, size_t outStride);
    // Redraws, into the buffer whose view pixel (0, 0) is origin, what shows those of the
    // drawing pixels [left, right) x [top, bottom) (clipped) that differ from what they
    // were last drawn with (into that buffer, by Draw or DrawChanges); at whole factors,
    // where that is cheaper, all of them. Returns the box redrawn: empty when none was.
    ViewRect DrawChanges(const uint32_t* src, int srcStride, int left, int top, int right, int bottom,
                         uint32_t* origin, size_t outStride);
    // Forgets what was drawn (the buffer is new): DrawChanges then redraws all it is asked.
    void Forget();

    // Into the copy's own pixels (a back end that hands them on, a canvas):
    // The shown pixels, width() a row; made whole by UpdateAll (after a Resize, the next
    // Update makes them whole).
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t* pixels() { return pixels_.data(); }
    // Redraws the whole copy from src. Returns the whole view.
    ViewRect UpdateAll(const uint32_t* src, int srcStride);
    // Redraws what shows those of the drawing pixels [left, right) x [top, bottom) that
    // changed since they were last drawn. Returns the box redrawn.
    ViewRect Update(const uint32_t* src, int srcStride, int left, int top, int right, int bottom);

    // Whether whole factors may use the processor's widest instructions where it has them
    // (AVX2: eight pixels at a time); on unless turned off, which tests use to check that
    // the narrower way gives the same pixels.
    static void UseWideInstructions(bool use);

private:
    // The drawing pixels one shown column (or row) is made of: count of them from first,
    // with weights out of 256 stored from weightsAt.
    struct Taps {
        int first = 0;
        int count = 0;
        int weightsAt = 0;
    };
    static void MakeTaps(int src, int shown, std::vector<Taps>* taps, std::vector<uint16_t>* weights);
    // Where view pixels go: `at` is view pixel (x0, y0), stride words a row.
    struct Target {
        uint32_t* at;
        size_t stride;
        int x0, y0;
        uint32_t* Row(int y, int x) const { return at + size_t(y - y0) * stride + size_t(x - x0); }
    };
    // The two ways of drawing the view rectangle r into t: at a whole factor, at any size.
    void UpdateAtFactor(const uint32_t* src, int srcStride, const ViewRect& r, const Target& t);
    void UpdateAnySize(const uint32_t* src, int srcStride, const ViewRect& r, const Target& t);
    // Notes what view rectangle r (clipped) now shows.
    void Record(const uint32_t* src, int srcStride, const ViewRect& r);
    // At other sizes, runs of changed drawing pixels gathered into boxes (drawing pixels):
    // a run of row y joins an open box it touches; boxes no run of the row joined close.
    void AddToBoxes(int y, int from, int to);
    void CloseBoxesAbove(int y);
    std::vector<ViewRect> open_, closed_;
    // The view as a placement at the top left corner, for the mapping functions.
    Placement Whole() const;
    // The view pixels that show drawing pixels [left, right) x [top, bottom), in the copy.
    ViewRect ViewOf(int left, int top, int right, int bottom) const;
    // A drawing row weighted across for the shown columns [left, right): the red sums of
    // the columns, then the green, then the blue.
    void SumRow(const uint32_t* in, int left, int right, uint16_t* sums) const;

    PixelOrder order_;
    int srcWidth_ = 0, srcHeight_ = 0, width_ = 0, height_ = 0;
    int factor_ = 0;  // a whole factor, or 0
    std::vector<Taps> cols_, rows_;
    std::vector<uint16_t> colWeights_, rowWeights_;
    // Drawing rows weighted across, kept while the shown rows under them are made: as
    // many as one shown row spans (a ring of them), and one shown row's channel levels.
    int maxRowTaps_ = 0;
    std::vector<uint16_t> rowSums_;
    std::vector<int> slotRow_;
    std::vector<uint32_t> levels_;
    // The drawing as last drawn (srcWidth x srcHeight), to tell what changed; kUnknown
    // where that is not known (a drawing pixel is 0x00bbggrr, never all ones).
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    std::vector<uint32_t> drawing_;
    std::vector<uint64_t> changedBits_;  // one row's changed pixels, a bit each
    bool made_ = false;             // the own pixels were made whole since the last Resize
    std::vector<uint32_t> pixels_;  // the own shown pixels (UpdateAll, Update)
};

}  // namespace platform
