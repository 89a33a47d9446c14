#include "platform/scaled_copy.h"

#include "platform/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUILTORA_WITH_AVX2 1
#endif

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// A COLORREF (0x00bbggrr) as an opaque shown pixel in the given order.
inline uint32_t ConvertTo(PixelOrder order, uint32_t c) {
    return order == PixelOrder::Argb32 ? 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)
                                       : 0xFF000000u | (c & 0xFFFFFF);
}

// Sets bit k of bits (64 a word) where a[k] and b[k] differ, for k < n, and clears the
// others; returns whether any differ.
bool MarkChanged(const uint32_t* a, const uint32_t* b, int n, uint64_t* bits) {
    uint64_t any = 0;
    int k = 0;
    for (int word = 0; k < n; ++word) {
        uint64_t w = 0;
        int bit = 0;
#if defined(__SSE2__)
        for (; bit + 4 <= 64 && k + 4 <= n; bit += 4, k += 4) {
            __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)));
            w |= uint64_t(~_mm_movemask_ps(_mm_castsi128_ps(same)) & 0xF) << bit;
        }
#endif
        for (; bit < 64 && k < n; ++bit, ++k) w |= uint64_t(a[k] != b[k]) << bit;
        bits[word] = w;
        any |= w;
    }
    return any != 0;
}

// The first k in [from, n) whose bit is set (set true) or clear (false); n if none is.
inline int NextBit(const uint64_t* bits, int from, int n, bool set) {
    for (int k = from; k < n;) {
        uint64_t w = bits[k / 64] >> (k % 64);
        if (!set) w = ~w;
        if (w) return std::min(n, k + __builtin_ctzll(w));
        k = (k / 64 + 1) * 64;
    }
    return n;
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
    // What was drawn is needed only where changes are told apart: between whole factors.
    FillPixels(drawing_, factor_ == 0 ? size_t(srcWidth_) * size_t(srcHeight_) : 0, kUnknown);
    changedBits_.assign(size_t(srcWidth_) / 64 + 1, 0);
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

#if defined(QUILTORA_WITH_AVX2)
// Most x86-64 processors have AVX2 (asked once): eight pixels at a time, the colours'
// bytes put in order with one shuffle.
bool gWide = true;  // ScaledCopy::UseWideInstructions

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gWide;
}

#define QUILTORA_AVX2 __attribute__((target("avx2"))) inline

// Eight shown pixels p, the v-th group of eight of F repeats of drawing pixels (shown
// pixel j of it is drawing pixel (8 v + j) / F of the group c).
template <int F, int V>
QUILTORA_AVX2 __m256i Repeats(__m256i c) {
    if constexpr (F == 1) return c;
    constexpr int b = 8 * V;
    return _mm256_permutevar8x32_epi32(c, _mm256_setr_epi32(b / F, (b + 1) / F, (b + 2) / F, (b + 3) / F, (b + 4) / F,
                                                            (b + 5) / F, (b + 6) / F, (b + 7) / F));
}

// Eight COLORREFs as shown pixels.
QUILTORA_AVX2 __m256i ConvertEight(__m256i c, bool argb) {
    // 0x00bbggrr to 0xAArrggbb: bytes r, g, b, 0 become b, g, r, (alpha).
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                          2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    return _mm256_or_si256(argb ? _mm256_shuffle_epi8(c, swap) : c, _mm256_set1_epi32(int(0xFF000000u)));
}

// The groups V.. of eight shown pixels that F repeats of the eight drawing pixels c make,
// into R rows stride words apart from out on; with `shown` below 8 F only the first
// `shown` of them (masked stores, which touch nothing else).
template <int F, int R, int V = 0>
QUILTORA_AVX2 void StoreRepeats(__m256i c, uint32_t* out, size_t stride, int shown) {
    if constexpr (V < F) {
        const __m256i p = Repeats<F, V>(c);
        uint32_t* at = out + 8 * V;
        if (shown >= 8 * F) {
            for (int k = 0; k < R; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + size_t(k) * stride), p);
        } else if (shown > 8 * V) {
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(shown - 8 * V), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            for (int k = 0; k < R; ++k) _mm256_maskstore_epi32(reinterpret_cast<int*>(at + size_t(k) * stride), mask, p);
        }
        StoreRepeats<F, R, V + 1>(c, out, stride, shown);
    }
}

// n drawing pixels from in, each stored F times across from out on, in each of R shown
// rows stride words apart. A row of fewer than eight is made with masked loads and
// stores, which touch nothing beyond its pixels.
template <int F, int R>
QUILTORA_AVX2 void RepeatEights(const uint32_t* in, uint32_t* out, size_t stride, int n, PixelOrder order) {
    const bool argb = order == PixelOrder::Argb32;
    int done = 0;
    for (; done + 8 <= n; done += 8, in += 8, out += 8 * F)
        StoreRepeats<F, R>(ConvertEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), argb), out, stride, 8 * F);
    if (const int left = n - done; left > 0 && n >= 8) {
        // The last eight again, ending at the row's end: the pixels made twice come out the
        // same, and plain stores cost less than masked ones.
        in -= 8 - left;
        out -= (8 - left) * F;
        StoreRepeats<F, R>(ConvertEight(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), argb), out, stride, 8 * F);
    } else if (left > 0) {
        const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        StoreRepeats<F, R>(ConvertEight(_mm256_maskload_epi32(reinterpret_cast<const int*>(in), within), argb), out,
                           stride, left * F);
    }
}

// `rows` drawing rows of n pixels from in (inStride words apart) as squares of F x F
// shown pixels from out on (outStride words a shown row): a rectangle of whole squares.
template <int F>
__attribute__((target("avx2"))) void SquaresOfRows(const uint32_t* in, size_t inStride, uint32_t* out,
                                                   size_t outStride, int rows, int n, PixelOrder order) {
    for (int k = 0; k < rows; ++k, in += inStride, out += outStride * F) RepeatEights<F, F>(in, out, outStride, n, order);
}
#endif

// One drawing row repeated f times across [left, right) of a shown row (out is the shown
// pixel at column left), into `rows` shown rows stride words apart, at a whole factor F
// known to the compiler (0: any other f): eight or four drawing pixels at a time where
// the processor can.
template <int F>
void RepeatRow(const uint32_t* in, uint32_t* out, size_t stride, int rows, int left, int right, int f,
               PixelOrder order) {
    const int step = F > 0 ? F : f;
    uint32_t* const first = out;
    int x = left;
    int i = x / step;
    // A part-pixel at the left edge (the rectangle need not start on a pixel's square).
    for (int end = std::min(right, (i + 1) * step); x < end && x % step != 0; ++x) out[x - left] = ConvertTo(order, in[i]);
    if (x % step == 0) i = x / step;
#if defined(QUILTORA_WITH_AVX2)
    if constexpr (F >= 1 && F <= 4) {
        if (HasAvx2()) {
            // The whole pixels straight into every row; only a part-pixel at the right is left.
            const int whole = (right - x) / F;
            if (rows == F) {
                RepeatEights<F, F>(in + i, out + (x - left), stride, whole, order);
            } else {
                RepeatEights<F, 1>(in + i, out + (x - left), stride, whole, order);
                for (int k = 1; k < rows; ++k)
                    std::memcpy(out + size_t(k) * stride + (x - left), out + (x - left), size_t(whole * F) * 4);
            }
            for (int k = 1; k < rows; ++k)
                for (int j = 0; j < x - left; ++j) out[size_t(k) * stride + size_t(j)] = first[j];
            x += whole * F;
            for (; x < right; ++x)
                for (int k = 0; k < rows; ++k) out[size_t(k) * stride + size_t(x - left)] = ConvertTo(order, in[x / F]);
            return;
        }
    }
#endif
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
    // The other rows are the same.
    for (int k = 1; k < rows; ++k) std::memcpy(first + size_t(k) * stride, first, size_t(right - left) * 4);
}

// The same for f known only at run time.
inline void RepeatRowAt(int f, const uint32_t* in, uint32_t* out, size_t stride, int rows, int left, int right,
                        PixelOrder order) {
    switch (f) {
        case 1: RepeatRow<1>(in, out, stride, rows, left, right, f, order); break;
        case 2: RepeatRow<2>(in, out, stride, rows, left, right, f, order); break;
        case 3: RepeatRow<3>(in, out, stride, rows, left, right, f, order); break;
        case 4: RepeatRow<4>(in, out, stride, rows, left, right, f, order); break;
        default: RepeatRow<0>(in, out, stride, rows, left, right, f, order); break;
    }
}

}  // namespace

void ScaledCopy::UseWideInstructions(bool use) {
#if defined(QUILTORA_WITH_AVX2)
    gWide = use;
#else
    (void)use;
#endif
}

void ScaledCopy::UpdateAtFactor(const uint32_t* src, int srcStride, const ViewRect& r, const Target& t) {
    const int f = factor_;
    // The pixel order read once: stores into the copy could otherwise change it for all
    // the compiler knows.
    const PixelOrder order = order_;
    // Each drawing row shows as f equal rows (fewer at the rectangle's top and bottom).
    for (int y = r.top; y < r.bottom;) {
#if defined(QUILTORA_WITH_AVX2)
        // A rectangle of whole squares (a drag step's): all its rows in one go.
        if (f <= 4 && y % f == 0 && r.left % f == 0 && r.right % f == 0 && r.bottom - y >= f && HasAvx2()) {
            const int rows = (r.bottom - y) / f, n = (r.right - r.left) / f;
            const uint32_t* in = src + size_t(y / f) * size_t(srcStride) + size_t(r.left / f);
            switch (f) {
                case 1: SquaresOfRows<1>(in, size_t(srcStride), t.Row(y, r.left), t.stride, rows, n, order); break;
                case 2: SquaresOfRows<2>(in, size_t(srcStride), t.Row(y, r.left), t.stride, rows, n, order); break;
                case 3: SquaresOfRows<3>(in, size_t(srcStride), t.Row(y, r.left), t.stride, rows, n, order); break;
                default: SquaresOfRows<4>(in, size_t(srcStride), t.Row(y, r.left), t.stride, rows, n, order); break;
            }
            y += rows * f;
            continue;
        }
#endif
        const int rows = std::min(f - y % f, r.bottom - y);
        RepeatRowAt(f, src + size_t(y / f) * size_t(srcStride), t.Row(y, r.left), t.stride, rows, r.left, r.right, order);
        y += rows;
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
    if (pixels_.size() != size_t(width_) * size_t(height_)) FillPixels(pixels_, size_t(width_) * size_t(height_), 0);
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
    // At whole factors changes are drawn without asking what was shown before.
    if (factor_ == 0) Record(src, srcStride, r);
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
    // At a whole factor a view row is its drawing row repeated, made eight pixels at a
    // time: making the whole rectangle again costs less than telling what changed.
    if (factor_ > 0) {
        ViewRect v = ViewOf(left, top, right, bottom);
        return Draw(src, srcStride, v, t.Row(v.top, v.left), outStride);
    }
    // At other sizes each view pixel is weighed from several drawing pixels: only what
    // shows drawing pixels that differ from what was last drawn is redrawn (a drag step
    // reports the box around two outlines, of which only the lines changed).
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
    uint64_t* bits = changedBits_.data();
    for (int y = top; y < bottom; ++y) {
        const uint32_t* in = src + size_t(y) * size_t(srcStride);
        uint32_t* seen = drawing_.data() + size_t(y) * size_t(srcWidth_);
        if (!MarkChanged(in + left, seen + left, n, bits)) continue;
        // The runs of changed pixels, each taking in the gaps too short to be worth a run
        // of their own (of fewer than kGap unchanged pixels).
        constexpr int kGap = 8;
        for (int k = NextBit(bits, 0, n, true); k < n;) {
            const int from = k;
            int end = NextBit(bits, k, n, false);
            for (int next; end < n && (next = NextBit(bits, end, n, true)) - end < kGap;)
                end = NextBit(bits, next, n, false);
            k = NextBit(bits, end, n, true);
            const int x0 = left + from, x1 = left + end;
            std::memcpy(seen + x0, in + x0, size_t(x1 - x0) * 4);
            AddToBoxes(y, x0, x1);
        }
        CloseBoxesAbove(y);
    }
    // A drawing pixel blends into its neighbours' view pixels: each box of changes is made
    // again with every view pixel it reaches.
    CloseBoxesAbove(bottom + 1);
    for (const ViewRect& box : closed_) {
        ViewRect v = ViewOf(box.left, box.top, box.right, box.bottom);
        if (v.left >= v.right || v.top >= v.bottom) continue;
        UpdateAnySize(src, srcStride, v, t);
        unite(v);
    }
    closed_.clear();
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

}  // namespace platform
