#include "platform/scaled_copy.h"

#include <algorithm>
#include <cstring>

namespace platform {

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
    pixels_.assign(size_t(width_) * size_t(height_), Pack(0, 0, 0));
}

uint32_t ScaledCopy::Pack(uint32_t r, uint32_t g, uint32_t b) const {
    return order_ == PixelOrder::Argb32 ? 0xFF000000u | (r << 16) | (g << 8) | b
                                        : 0xFF000000u | (b << 16) | (g << 8) | r;
}

uint32_t ScaledCopy::Convert(uint32_t c) const {
    return order_ == PixelOrder::Argb32 ? 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)
                                        : 0xFF000000u | (c & 0xFFFFFF);
}

ViewRect ScaledCopy::Update(const uint32_t* src, int srcStride, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, srcWidth_);
    bottom = std::min(bottom, srcHeight_);
    if (!src || left >= right || top >= bottom || width_ == 0 || height_ == 0) return {};
    Placement whole;
    whole.width = width_;
    whole.height = height_;
    whole.srcWidth = srcWidth_;
    whole.srcHeight = srcHeight_;
    ViewRect r = ClientRectToView(whole, left, top, right, bottom);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width_);
    r.bottom = std::min(r.bottom, height_);

    if (factor_ > 0) {
        // A whole factor: each drawing pixel is repeated, each row copied factor times.
        const int f = factor_;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* out = pixels_.data() + size_t(y) * size_t(width_);
            if (y > r.top && y % f != 0) {
                std::memcpy(out + r.left, out - width_ + r.left, size_t(r.right - r.left) * 4);
                continue;
            }
            const uint32_t* in = src + size_t(y / f) * size_t(srcStride);
            int x = r.left;
            for (int i = x / f; x < r.right; ++i) {
                uint32_t c = Convert(in[i]);
                int end = std::min(r.right, (i + 1) * f);
                for (; x < end; ++x) out[x] = c;
            }
        }
        return r;
    }

    for (int y = r.top; y < r.bottom; ++y) {
        const Taps& ty = rows_[size_t(y)];
        const uint16_t* wy = rowWeights_.data() + ty.weightsAt;
        uint32_t* out = pixels_.data() + size_t(y) * size_t(width_);
        // A row made of the same single drawing row as the one above it is the same row:
        // most rows are, so they are copied rather than computed again.
        if (y > r.top && ty.count == 1) {
            const Taps& above = rows_[size_t(y - 1)];
            if (above.count == 1 && above.first == ty.first) {
                std::memcpy(out + r.left, out - width_ + r.left, size_t(r.right - r.left) * 4);
                continue;
            }
        }
        for (int x = r.left; x < r.right; ++x) {
            const Taps& tx = cols_[size_t(x)];
            if (ty.count == 1 && tx.count == 1) {
                out[x] = Convert(src[size_t(ty.first) * size_t(srcStride) + size_t(tx.first)]);
                continue;
            }
            const uint16_t* wx = colWeights_.data() + tx.weightsAt;
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int j = 0; j < ty.count; ++j) {
                const uint32_t* in = src + size_t(ty.first + j) * size_t(srcStride) + size_t(tx.first);
                for (int i = 0; i < tx.count; ++i) {
                    uint32_t w = uint32_t(wy[j]) * wx[i];
                    uint32_t c = in[i];
                    sr += (c & 0xFF) * w;
                    sg += ((c >> 8) & 0xFF) * w;
                    sb += ((c >> 16) & 0xFF) * w;
                }
            }
            // Weights total 256 * 256: round to the nearest level.
            out[x] = Pack((sr + 32768) >> 16, (sg + 32768) >> 16, (sb + 32768) >> 16);
        }
    }
    return r;
}

}  // namespace platform
