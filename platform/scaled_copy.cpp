#include "platform/scaled_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A COLORREF (0x00bbggrr) as an opaque shown pixel in the given order.
inline uint32_t ConvertTo(PixelOrder order, uint32_t c) {
    return order == PixelOrder::Argb32 ? 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)
                                       : 0xFF000000u | (c & 0xFFFFFF);
}

}  // namespace

void ScaledCopy::MakeTaps(int src, int shown, std::vector<Taps>* taps, std::vector<uint16_t>* weights) {
    taps->assign(size_t(std::max(shown, 0)), Taps{});
    weights->clear();
    if (src <= 0 || shown <= 0) return;
    // In units of 1/shown of a drawing pixel, shown pixel d spans [d * src, (d + 1) * src)
    // and drawing pixel i spans [i * shown, (i + 1) * shown).
    for (int d = 0; d < shown; ++d) {
        long long from = (long long)d * src, to = (long long)(d + 1) * src;
        int first = int(from / shown), last = int((to - 1) / shown);
        std::vector<int> w;
        int sum = 0, largest = 0;
        for (int i = first; i <= last; ++i) {
            long long overlap = std::min(to, (long long)(i + 1) * shown) - std::max(from, (long long)i * shown);
            int weight = int((overlap * 256 + src / 2) / src);
            w.push_back(weight);
            sum += weight;
            if (weight > w[size_t(largest)]) largest = int(w.size()) - 1;
        }
        // The weights add up to exactly 256, so a plain area keeps its exact colour.
        w[size_t(largest)] += 256 - sum;
        size_t lo = 0, hi = w.size();
        while (lo + 1 < hi && w[lo] == 0) ++lo;
        while (hi > lo + 1 && w[hi - 1] == 0) --hi;
        Taps& t = (*taps)[size_t(d)];
        t.first = first + int(lo);
        t.count = int(hi - lo);
        t.weightsAt = int(weights->size());
        for (size_t k = lo; k < hi; ++k) weights->push_back(uint16_t(w[k]));
    }
}

void ScaledCopy::Resize(int srcWidth, int srcHeight, int width, int height) {
    srcWidth_ = std::max(srcWidth, 0);
    srcHeight_ = std::max(srcHeight, 0);
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    factor_ = 0;
    if (srcWidth_ > 0 && srcHeight_ > 0 && width_ % srcWidth_ == 0 && height_ % srcHeight_ == 0 &&
        width_ / srcWidth_ == height_ / srcHeight_)
        factor_ = width_ / srcWidth_;
    MakeTaps(srcWidth_, width_, &cols_, &colWeights_);
    MakeTaps(srcHeight_, height_, &rows_, &rowWeights_);
    maxRowTaps_ = 0;
    for (const Taps& t : rows_) maxRowTaps_ = std::max(maxRowTaps_, t.count);
    made_ = false;
    drawing_.assign(size_t(srcWidth_) * size_t(srcHeight_), kUnknown);
    changed_.assign(size_t(srcWidth_), 0);
}

namespace {

#if defined(__SSE2__)
// Four COLORREFs as shown pixels, with SSE2 (every x86-64 processor has it).
inline __m128i ConvertFour(__m128i c, PixelOrder order) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    if (order != PixelOrder::Argb32) return _mm_or_si128(c, alpha);
    const __m128i low = _mm_set1_epi32(0xFF), green = _mm_set1_epi32(0xFF00);
    __m128i red = _mm_slli_epi32(_mm_and_si128(c, low), 16);
    __m128i blue = _mm_and_si128(_mm_srli_epi32(c, 16), low);
    return _mm_or_si128(_mm_or_si128(red, blue), _mm_or_si128(_mm_and_si128(c, green), alpha));
}

// Four shown pixels, each stored F times from out on.
template <int F>
inline void StoreRepeated(__m128i p, uint32_t* out) {
    auto* o = reinterpret_cast<__m128i*>(out);
    if constexpr (F == 2) {
        _mm_storeu_si128(o, _mm_unpacklo_epi32(p, p));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(p, p));
    } else if constexpr (F == 3) {
        _mm_storeu_si128(o, _mm_shuffle_epi32(p, 0x40));      // 0 0 0 1
        _mm_storeu_si128(o + 1, _mm_shuffle_epi32(p, 0xA5));  // 1 1 2 2
        _mm_storeu_si128(o + 2, _mm_shuffle_epi32(p, 0xFE));  // 2 3 3 3
    } else if constexpr (F == 4) {
        _mm_storeu_si128(o, _mm_shuffle_epi32(p, 0x00));
        _mm_storeu_si128(o + 1, _mm_shuffle_epi32(p, 0x55));
        _mm_storeu_si128(o + 2, _mm_shuffle_epi32(p, 0xAA));
        _mm_storeu_si128(o + 3, _mm_shuffle_epi32(p, 0xFF));
    } else {
        _mm_storeu_si128(o, p);
    }
}
#endif

// One drawing row repeated f times across [left, right) of a shown row (out is the shown
// pixel at column left), at a whole factor F known to the compiler (0: any other f):
// four drawing pixels at a time where the processor can.
template <int F>
void RepeatRow(const uint32_t* in, uint32_t* out, int left, int right, int f, PixelOrder order) {
    const int step = F > 0 ? F : f;
    int x = left;
    int i = x / step;
    // A part-pixel at the left edge (the rectangle need not start on a pixel's square).
    for (int end = std::min(right, (i + 1) * step); x < end && x % step != 0; ++x) out[x - left] = ConvertTo(order, in[i]);
    if (x % step == 0) i = x / step;
#if defined(__SSE2__)
    if constexpr (F >= 1 && F <= 4) {
        for (; x + 4 * F <= right; x += 4 * F, i += 4) {
            __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            StoreRepeated<F>(ConvertFour(c, order), out + (x - left));
        }
    }
#endif
    for (; x + step <= right; x += step, ++i) {
        const uint32_t c = ConvertTo(order, in[i]);
        for (int j = 0; j < step; ++j) out[x - left + j] = c;
    }
    for (; x < right; ++x) out[x - left] = ConvertTo(order, in[x / step]);
}

}  // namespace

void ScaledCopy::UpdateAtFactor(const uint32_t* src, int srcStride, const ViewRect& r, const Target& t) {
    const int f = factor_;
    // The pixel order read once: stores into the copy could otherwise change it for all
    // the compiler knows.
    const PixelOrder order = order_;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* out = t.Row(y, r.left);
        // Each drawing row shows as f equal rows: the first is made, the others copied.
        if (y > r.top && y % f != 0) {
            std::memcpy(out, t.Row(y - 1, r.left), size_t(r.right - r.left) * 4);
            continue;
        }
        const uint32_t* in = src + size_t(y / f) * size_t(srcStride);
        switch (f) {
            case 1: RepeatRow<1>(in, out, r.left, r.right, f, order); break;
            case 2: RepeatRow<2>(in, out, r.left, r.right, f, order); break;
            case 3: RepeatRow<3>(in, out, r.left, r.right, f, order); break;
            case 4: RepeatRow<4>(in, out, r.left, r.right, f, order); break;
            default: RepeatRow<0>(in, out, r.left, r.right, f, order); break;
        }
    }
}

void ScaledCopy::SumRow(const uint32_t* in, int left, int right, uint16_t* sums) const {
    // Per shown column, each channel's colour weighted by the column's share of the
    // drawing pixels under it (at most 255 * 256, kept unrounded); red, green and blue
    // each in a run of their own, so that the rows below combine them a run at a time.
    const int n = right - left;
    uint16_t *red = sums, *green = sums + n, *blue = sums + 2 * n;
    for (int k = 0; k < n; ++k) {
        const Taps& tx = cols_[size_t(left + k)];
        const uint32_t* c = in + tx.first;
        if (tx.count == 1) {
            red[k] = uint16_t((c[0] & 0xFF) << 8);
            green[k] = uint16_t(c[0] & 0xFF00);
            blue[k] = uint16_t((c[0] >> 8) & 0xFF00);
            continue;
        }
        const uint16_t* wx = colWeights_.data() + tx.weightsAt;
        uint32_t sr = 0, sg = 0, sb = 0;
        for (int i = 0; i < tx.count; ++i) {
            sr += (c[i] & 0xFF) * wx[i];
            sg += ((c[i] >> 8) & 0xFF) * wx[i];
            sb += ((c[i] >> 16) & 0xFF) * wx[i];
        }
        red[k] = uint16_t(sr);
        green[k] = uint16_t(sg);
        blue[k] = uint16_t(sb);
    }
}

namespace {

// Shown pixels from channel levels already rounded to 0..255.
void PackRun(const uint32_t* red, const uint32_t* green, const uint32_t* blue, int n, bool argb, uint32_t* out) {
    if (argb)
        for (int x = 0; x < n; ++x) out[x] = 0xFF000000u | (red[x] << 16) | (green[x] << 8) | blue[x];
    else
        for (int x = 0; x < n; ++x) out[x] = 0xFF000000u | (blue[x] << 16) | (green[x] << 8) | red[x];
}

}  // namespace

void ScaledCopy::UpdateAnySize(const uint32_t* src, int srcStride, const ViewRect& r, const Target& t) {
    // Separable: each drawing row the rectangle reads is first weighted across (once, not
    // once for every shown row it lies under), then the shown rows weight those rows down.
    // The sums are the same products as weighting both ways at once, rounded once.
    const int n = r.right - r.left;
    const int ring = std::max(maxRowTaps_, 1);
    const bool argb = order_ == PixelOrder::Argb32;
    rowSums_.resize(size_t(ring) * size_t(n) * 3);
    levels_.resize(size_t(n) * 3);
    uint32_t *red = levels_.data(), *green = red + n, *blue = green + n;
    slotRow_.assign(size_t(ring), -1);  // which drawing row each slot holds
    auto sumsOf = [&](int sy) {
        uint16_t* sums = rowSums_.data() + size_t(sy % ring) * size_t(n) * 3;
        if (slotRow_[size_t(sy % ring)] != sy) {
            SumRow(src + size_t(sy) * size_t(srcStride), r.left, r.right, sums);
            slotRow_[size_t(sy % ring)] = sy;
        }
        return sums;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        const Taps& ty = rows_[size_t(y)];
        uint32_t* out = t.Row(y, r.left);
        // A row made of the same single drawing row as the one above it is the same row:
        // most rows are, so they are copied rather than made again.
        if (y > r.top && ty.count == 1) {
            const Taps& above = rows_[size_t(y - 1)];
            if (above.count == 1 && above.first == ty.first) {
                std::memcpy(out, t.Row(y - 1, r.left), size_t(n) * 4);
                continue;
            }
        }
        const uint16_t* wy = rowWeights_.data() + ty.weightsAt;
        if (ty.count == 1) {
            const uint16_t* h = sumsOf(ty.first);
            for (int k = 0; k < 3 * n; ++k) red[k] = (uint32_t(h[k]) + 128u) >> 8;
        } else if (ty.count == 2) {
            const uint16_t* a = sumsOf(ty.first);
            const uint16_t* b = sumsOf(ty.first + 1);
            const uint32_t wa = wy[0], wb = wy[1];
            // Weights total 256 * 256: round to the nearest level.
            for (int k = 0; k < 3 * n; ++k) red[k] = (a[k] * wa + b[k] * wb + 32768u) >> 16;
        } else {
            // Over more drawing rows (a drawing shown smaller than it is): summed row by row.
            for (int k = 0; k < 3 * n; ++k) red[k] = 32768u;
            for (int j = 0; j < ty.count; ++j) {
                const uint16_t* h = sumsOf(ty.first + j);
                const uint32_t w = wy[j];
                for (int k = 0; k < 3 * n; ++k) red[k] += h[k] * w;
            }
            for (int k = 0; k < 3 * n; ++k) red[k] >>= 16;
        }
        PackRun(red, green, blue, n, argb, out);
    }
}

Placement ScaledCopy::Whole() const {
    Placement whole;
    whole.width = width_;
    whole.height = height_;
    whole.srcWidth = srcWidth_;
    whole.srcHeight = srcHeight_;
    return whole;
}

ViewRect ScaledCopy::ViewOf(int left, int top, int right, int bottom) const {
    ViewRect r = ClientRectToView(Whole(), left, top, right, bottom);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width_);
    r.bottom = std::min(r.bottom, height_);
    return r;
}

ViewRect ScaledCopy::UpdateAll(const uint32_t* src, int srcStride) {
    if (width_ == 0 || height_ == 0) return {};
    // The copy's own pixels come with their first use.
    pixels_.resize(size_t(width_) * size_t(height_));
    made_ = true;
    return Draw(src, srcStride, ViewRect{0, 0, width_, height_}, pixels_.data(), size_t(width_));
}

ViewRect ScaledCopy::Update(const uint32_t* src, int srcStride, int left, int top, int right, int bottom) {
    if (!made_) return UpdateAll(src, srcStride);
    return DrawChanges(src, srcStride, left, top, right, bottom, pixels_.data(), size_t(width_));
}

void ScaledCopy::Forget() { std::fill(drawing_.begin(), drawing_.end(), kUnknown); }

ViewRect ScaledCopy::Draw(const uint32_t* src, int srcStride, ViewRect r, uint32_t* out, size_t outStride) {
    if (!src || !out || width_ == 0 || height_ == 0 || srcWidth_ == 0 || srcHeight_ == 0) return {};
    const Target t{out, outStride, r.left, r.top};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width_);
    r.bottom = std::min(r.bottom, height_);
    if (r.left >= r.right || r.top >= r.bottom) return {};
    if (factor_ > 0)
        UpdateAtFactor(src, srcStride, r, t);
    else
        UpdateAnySize(src, srcStride, r, t);
    // At factors 1 and 2 changes are drawn without asking what was shown before.
    if (factor_ != 1 && factor_ != 2) Record(src, srcStride, r);
    return r;
}

void ScaledCopy::Record(const uint32_t* src, int srcStride, const ViewRect& r) {
    // The drawing pixels the rectangle shows: those whose every view pixel lies in it are
    // drawn as they are now; those it shows in part are unknown (the rest of their view
    // pixels may show something older).
    ViewRect c = ViewRectToClient(Whole(), r.left, r.top, r.right, r.bottom);
    c.left = std::max(c.left, 0);
    c.top = std::max(c.top, 0);
    c.right = std::min(c.right, srcWidth_);
    c.bottom = std::min(c.bottom, srcHeight_);
    if (c.left >= c.right || c.top >= c.bottom) return;
    auto inside = [&](int x, int y) {
        ViewRect v = ViewOf(x, y, x + 1, y + 1);
        return v.left >= r.left && v.right <= r.right && v.top >= r.top && v.bottom <= r.bottom;
    };
    int x0 = c.left, x1 = c.right, y0 = c.top, y1 = c.bottom;
    while (x0 < x1 && !inside(x0, c.top + (c.bottom - c.top) / 2)) ++x0;
    while (x1 > x0 && !inside(x1 - 1, c.top + (c.bottom - c.top) / 2)) --x1;
    while (y0 < y1 && !inside(c.left + (c.right - c.left) / 2, y0)) ++y0;
    while (y1 > y0 && !inside(c.left + (c.right - c.left) / 2, y1 - 1)) --y1;
    for (int y = c.top; y < c.bottom; ++y) {
        uint32_t* seen = drawing_.data() + size_t(y) * size_t(srcWidth_);
        if (y < y0 || y >= y1 || x0 >= x1) {
            std::fill(seen + c.left, seen + c.right, kUnknown);
            continue;
        }
        std::fill(seen + c.left, seen + x0, kUnknown);
        std::memcpy(seen + x0, src + size_t(y) * size_t(srcStride) + x0, size_t(x1 - x0) * 4);
        std::fill(seen + x1, seen + c.right, kUnknown);
    }
}

ViewRect ScaledCopy::DrawChanges(const uint32_t* src, int srcStride, int left, int top, int right, int bottom,
                                 uint32_t* origin, size_t outStride) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, srcWidth_);
    bottom = std::min(bottom, srcHeight_);
    if (!src || !origin || left >= right || top >= bottom || width_ == 0 || height_ == 0) return {};
    const Target t{origin, outStride, 0, 0};
    // At factors 1 and 2 a view row is little more than its drawing row: making the whole
    // rectangle again costs less than telling what changed.
    if (factor_ == 1 || factor_ == 2) {
        ViewRect v = ViewOf(left, top, right, bottom);
        return Draw(src, srcStride, v, t.Row(v.top, v.left), outStride);
    }
    // Otherwise only what shows pixels that differ from what was last drawn is redrawn: a
    // drag step reports the box around two outlines, of which only the lines changed.
    ViewRect shown{};
    bool any = false;
    auto unite = [&](const ViewRect& v) {
        if (v.left >= v.right || v.top >= v.bottom) return;
        if (!any) {
            shown = v;
            any = true;
            return;
        }
        shown.left = std::min(shown.left, v.left);
        shown.top = std::min(shown.top, v.top);
        shown.right = std::max(shown.right, v.right);
        shown.bottom = std::max(shown.bottom, v.bottom);
    };
    const int n = right - left;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* in = src + size_t(y) * size_t(srcStride);
        uint32_t* seen = drawing_.data() + size_t(y) * size_t(srcWidth_);
        if (std::memcmp(in + left, seen + left, size_t(n) * 4) == 0) continue;
        // Which pixels of the row changed, a byte each (a loop the compiler vectorises),
        // then the runs of them, skipping unchanged stretches eight at a time.
        uint8_t* changed = changed_.data();
        for (int k = 0; k < n; ++k) changed[k] = in[left + k] != seen[left + k];
        int k = 0;
        while (k < n) {
            for (uint64_t eight; k + 8 <= n && (std::memcpy(&eight, changed + k, 8), eight == 0);) k += 8;
            while (k < n && !changed[k]) ++k;
            if (k >= n) break;
            // A run of changed pixels, taking in gaps too short to be worth a run of their own.
            constexpr int kGap = 8;
            int from = k, last = k;
            for (++k; k < n && k - last <= kGap; ++k)
                if (changed[k]) last = k;
            k = last + 1;
            const int x0 = left + from, x1 = left + k;
            std::memcpy(seen + x0, in + x0, size_t(x1 - x0) * 4);
            if (factor_ > 0)
                unite(DrawRunAtFactor(in, y, x0, x1, t));
            else
                AddToBoxes(y, x0, x1);
        }
        CloseBoxesAbove(y);
    }
    if (factor_ == 0) {
        // At other sizes a drawing pixel blends into its neighbours' view pixels: each box
        // of changes is made again with every view pixel it reaches.
        CloseBoxesAbove(bottom + 1);
        for (const ViewRect& box : closed_) {
            ViewRect v = ViewOf(box.left, box.top, box.right, box.bottom);
            if (v.left >= v.right || v.top >= v.bottom) continue;
            UpdateAnySize(src, srcStride, v, t);
            unite(v);
        }
        closed_.clear();
    }
    return shown;
}

void ScaledCopy::AddToBoxes(int y, int from, int to) {
    // A run joins a box it touches in the row above (or in this row), so that the outline
    // of a moved piece makes a few tall boxes rather than a box for every row.
    constexpr int kReach = 8;
    for (ViewRect& box : open_) {
        if (box.bottom < y || from > box.right + kReach || to < box.left - kReach) continue;
        box.left = std::min(box.left, from);
        box.right = std::max(box.right, to);
        box.bottom = y + 1;
        return;
    }
    open_.push_back(ViewRect{from, y, to, y + 1});
}

void ScaledCopy::CloseBoxesAbove(int y) {
    // Boxes no run of row y joined are finished.
    for (size_t i = 0; i < open_.size();) {
        if (open_[i].bottom <= y) {
            closed_.push_back(open_[i]);
            open_[i] = open_.back();
            open_.pop_back();
        } else {
            ++i;
        }
    }
}

namespace {

// Drawing pixels [from, to) of a row as squares of F x F view pixels (0: of f), from the
// view row pointer `out` (view column 0) on, `stride` words a row.
template <int F>
void SquaresOfRun(const uint32_t* in, int from, int to, int f, uint32_t* out, size_t stride, PixelOrder order) {
    const int step = F > 0 ? F : f;
    for (int x = from; x < to; ++x) {
        const uint32_t c = ConvertTo(order, in[x]);
        uint32_t* o = out + size_t(x) * size_t(step);
        for (int k = 0; k < step; ++k, o += stride)
            for (int j = 0; j < step; ++j) o[j] = c;
    }
}

}  // namespace

ViewRect ScaledCopy::DrawRunAtFactor(const uint32_t* in, int y, int from, int to, const Target& t) {
    const int f = factor_;
    ViewRect r{from * f, y * f, to * f, (y + 1) * f};
    uint32_t* out = t.Row(r.top, 0);
    switch (f) {
        case 1: SquaresOfRun<1>(in, from, to, f, out, t.stride, order_); break;
        case 2: SquaresOfRun<2>(in, from, to, f, out, t.stride, order_); break;
        case 3: SquaresOfRun<3>(in, from, to, f, out, t.stride, order_); break;
        case 4: SquaresOfRun<4>(in, from, to, f, out, t.stride, order_); break;
        default: SquaresOfRun<0>(in, from, to, f, out, t.stride, order_); break;
    }
    return r;
}

}  // namespace platform
