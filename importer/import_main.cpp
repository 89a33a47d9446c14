// quiltoras-import: figures from pictures of them. Each image's silhouette is scaled to the
// seven pieces' area, solved, and appended to a picture file by the game's own save.
//
//   quiltoras-import [--json] IMAGE... --out FILE.QUI
//
// One line per image on stdout (with --json, one JSON object). Exit status 0 when every
// image was solved and saved, 1 when some were not, 2 for bad usage, an image that cannot
// be read or a picture file that cannot be written.
#include <QImage>
#include <QImageReader>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/silhouette_image.h"
#include "solver/solver.h"

namespace {

// Decoded images larger than this are refused by the reader, not allocated.
constexpr int kAllocationLimitMb = 1024;

void Usage() { std::fprintf(stderr, "usage: quiltoras-import [--json] IMAGE... --out FILE.QUI\n"); }

std::string Json(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

// The image reduced as it is converted, a strip of rows at a time, so that only the decoded
// file and the working copy are ever held.
bool ReadImage(const char* path, solver::Image& out, std::string& why) {
    QImageReader reader(QString::fromLocal8Bit(path));
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    QImage img = reader.read();
    if (img.isNull()) {
        why = reader.errorString().toStdString();
        return false;
    }
    solver::ImageReducer reducer(img.width(), img.height());
    constexpr int kStrip = 64;
    for (int y = 0; y < img.height(); y += kStrip) {
        const int rows = std::min(kStrip, img.height() - y);
        const QImage strip = img.copy(0, y, img.width(), rows).convertToFormat(QImage::Format_ARGB32);
        for (int r = 0; r < rows; r++) reducer.AddRow(reinterpret_cast<const uint32_t*>(strip.constScanLine(r)));
    }
    out = reducer.Take();
    return true;
}

struct Outcome {
    bool bSolved = false;
    int nFigure = 0;  // in the picture file, 1..50; 0 when not saved
    std::string reason;
    double fMs = 0;
    bool bFileError = false;  // the image could not be read, or the picture file written
};

std::string SaveFailure(int r) {
    switch (r) {
        case PIC_SAVE_FULL: return "the picture file is full: it holds 50 figures";
        case PIC_SAVE_NOT_PICTURE_FILE: return "the output file is not a picture file";
        case PIC_SAVE_READ_ONLY: return "the output file may not be written";
        case PIC_SAVE_LOCKED: return "another program holds the output file";
        case PIC_SAVE_NOT_REGULAR_FILE: return "the output is not a regular file";
        case PIC_SAVE_NOT_RESTORED: return "a write to the output file failed and it could not be put back";
        case PIC_SAVE_WRITE_FAILED: return "a write to the output file failed; the file is as it was";
        default: return "the output file cannot be opened or created";
    }
}

Outcome Import(const char* path) {
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    solver::Image img;
    std::string why;
    if (!ReadImage(path, img, why)) {
        o.reason = "cannot be read as an image: " + why;
        o.bFileError = true;
        return o;
    }
    const solver::Silhouette s = solver::SilhouetteFromImage(img);
    img = {};
    const solver::Result r = solver::SolveSilhouette(s);
    o.fMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (r.outcome != solver::Outcome::Solved) {
        o.reason = r.reason;
        return o;
    }
    o.bSolved = true;
    DefineTangShapes();
    solver::LayArrangement(r.arrangement);
    const int saved = SavePic();
    if (saved != PIC_SAVE_OK) {
        o.reason = SaveFailure(saved);
        o.bFileError = saved != PIC_SAVE_FULL;
        return o;
    }
    o.nFigure = nPicCnt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    bool bJson = false;
    const char* out = nullptr;
    std::vector<const char*> images;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--json") == 0) {
            bJson = true;
        } else if (std::strcmp(argv[i], "--out") == 0) {
            if (i + 1 >= argc || out != nullptr) {
                Usage();
                return 2;
            }
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            Usage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "quiltoras-import: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        } else {
            images.push_back(argv[i]);
        }
    }
    if (out == nullptr || images.empty()) {
        Usage();
        return 2;
    }
    if (!SetPictureFileName(out)) {
        std::fprintf(stderr, "quiltoras-import: %s: the path is too long for a picture file\n", out);
        return 2;
    }
    if (LoadPics() == PIC_LOAD_NOT_PICTURE_FILE) {
        std::fprintf(stderr, "quiltoras-import: %s: not a picture file; nothing written\n", out);
        return 2;
    }

    int status = 0;
    for (const char* path : images) {
        const Outcome o = Import(path);
        if (o.bFileError) {
            std::fprintf(stderr, "quiltoras-import: %s: %s\n", o.nFigure || o.bSolved ? out : path, o.reason.c_str());
            status = 2;
        } else if (!o.bSolved || o.nFigure == 0) {
            if (status == 0) status = 1;
        }
        if (bJson) {
            std::printf("{\"image\": %s, \"solved\": %s, \"ms\": %.1f, \"figure\": %s, \"reason\": %s}\n",
                        Json(path).c_str(), o.bSolved ? "true" : "false", o.fMs,
                        o.nFigure ? std::to_string(o.nFigure).c_str() : "null",
                        o.reason.empty() ? "null" : Json(o.reason).c_str());
        } else if (o.bSolved && o.nFigure) {
            std::printf("%s: solved in %.0f ms, figure %d of %s\n", path, o.fMs, o.nFigure, out);
        } else if (o.bSolved) {
            std::printf("%s: solved in %.0f ms, not saved: %s\n", path, o.fMs, o.reason.c_str());
        } else {
            std::printf("%s: not solved: %s\n", path, o.reason.c_str());
        }
        std::fflush(stdout);
    }
    return status;
}
