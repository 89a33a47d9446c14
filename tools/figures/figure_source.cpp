// Parsing, building and checking the figures of the bundled picture library.
#include "tools/figures/figure_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pieces/pieces.h"
#include "tools/figures/figure_grid.h"
#include "tools/figures/figure_outline.h"

namespace figures {

// Turns the text of a figure library into figures, lays each one out with the real piece routines
// and checks the result. ParseFigureSource reads lines into Placements, handing drawn figures to
// the grid and outline code. BuildFigure replays those seven placements on the shared array
// Pieces, centres the whole and ends with CheckFigure. Pieces holds one figure at a time:
// PiecePolygon, CheckFigure and CopyBuiltFigure read what the last build left there, so copy a
// figure out before building the next. The geometry helpers between them work on plain corner
// lists and touch no shared state.
tangshape Pieces[7];
namespace {

// The index here is the piece number used throughout, both in Placement and in Pieces, so the
// order must not change. ParsePlacement relies on P being 6.
const char* const kPieceNames[7] = {"L1", "L2", "M", "Sq", "S1", "S2", "P"};

int PieceByName(const std::string& s) {
    for (int i = 0; i < 7; i++)
        if (strcasecmp(s.c_str(), kPieceNames[i]) == 0) return i;
    return -1;
}

// Takes an optional sign and then digits only. The check comes first because atoi would read "12a"
// as 12 and "-" as 0. On a refusal out keeps its value.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); k++)
        if (!std::isdigit((unsigned char)s[k])) return false;
    out = std::atoi(s.c_str());
    return true;
}

// "c2" -> 2
bool ParseCorner(const std::string& s, int& out) {
    if (s.size() != 2 || (s[0] != 'c' && s[0] != 'C') || s[1] < '0' || s[1] > '3') return false;
    out = s[1] - '0';
    return true;
}

// The whole token must be consumed, so "3x" fails, and isfinite turns away "inf" and "nan", which
// strtod accepts. Unlike ParseInt, it may write out even when it returns false.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// Parses one piece line; returns an error text or "".
std::string ParsePlacement(const std::vector<std::string>& tok, Placement& pl) {
    // i is the next unread token, and each optional part moves it only when it matches. In "S1 r4
    // c0 -> M c1 1 0" it stands at 2 after the rotation, at 6 after the target's corner and at 8
    // after the offset, which is the token count, so the line is accepted. The caller must pass at
    // least one token.
    size_t i = 0;
    pl.nPiece = PieceByName(tok[i++]);
    if (pl.nPiece < 0) return "unknown piece \"" + tok[0] + "\" (L1 L2 M Sq S1 S2 P)";
    if (i >= tok.size() || tok[i].size() < 2 || (tok[i][0] != 'r' && tok[i][0] != 'R') ||
        !ParseInt(tok[i].substr(1), pl.nRot) || pl.nRot < 0 || pl.nRot > 15)
        return "expected a rotation r0..r15 after the piece";
    i++;
    if (i < tok.size() && tok[i] == "flip") {
        if (pl.nPiece != 6) return "only the parallelogram can be flipped";
        pl.bFlip = true;
        i++;
    }
    // Both "cJ at" and "cJ ->" begin with a corner, so the word after it decides. For "->" nothing
    // is consumed here and the corner is read again below.
    if (i + 1 < tok.size() && ParseCorner(tok[i], pl.nCorner) && tok[i + 1] == "at") {
        pl.bCornerAt = true;
        i++;
    }
    if (i < tok.size() && tok[i] == "at") {
        if (i + 2 >= tok.size() || !ParseInt(tok[i + 1], pl.x) || !ParseInt(tok[i + 2], pl.y))
            return "expected \"at X Y\"";
        i += 3;
    } else {
        if (i + 3 >= tok.size() || !ParseCorner(tok[i], pl.nCorner) || tok[i + 1] != "->")
            return "expected \"at X Y\", \"cJ at X Y\" or \"cJ -> PIECE cK\"";
        pl.nTarget = PieceByName(tok[i + 2]);
        if (pl.nTarget < 0) return "unknown target piece \"" + tok[i + 2] + "\"";
        if (!ParseCorner(tok[i + 3], pl.nTargetCorner)) return "expected the target's corner c0..c3";
        pl.bAttach = true;
        i += 4;
        // An offset needs two tokens. A single number at the end is not consumed and so ends up in
        // the "unexpected" error.
        if (i + 1 < tok.size() && ParseInt(tok[i], pl.dx)) {
            if (!ParseInt(tok[i + 1], pl.dy)) return "expected an offset DX DY";
            if (std::abs(pl.dx) > 9 || std::abs(pl.dy) > 9) return "offsets are small corrections (at most 9)";
            i += 2;
        }
    }
    if (i < tok.size() && tok[i] == "nosnap") {
        pl.bSnap = false;
        i++;
    }
    if (i != tok.size()) return "unexpected \"" + tok[i] + "\"";
    return "";
}

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// to a the point b lies: o (0,0), a (1,0), b (0,1) gives +1. Zero means the three are in line.
double Cross(PolyPt o, PolyPt a, PolyPt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The shoelace sum, whose sign gives the direction the corners run in. (0,0), (4,0), (0,4) gives
// 8, and the same corners reversed give -8.
double SignedArea(const std::vector<PolyPt>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const PolyPt& a = p[i];
        const PolyPt& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// Makes the signed area positive, so that the inside of a convex polygon is where Cross is >= 0
// for each of its edges. OverlapArea depends on this.
std::vector<PolyPt> Oriented(std::vector<PolyPt> p) {
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

double SegmentDistance(PolyPt p, PolyPt a, PolyPt b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    // t is where p projects onto the line, 0 at a and 1 at b; clamping it keeps the nearest point
    // on the segment. With p (5,3), a (0,0), b (4,0), t is 1.25 and becomes 1, so the distance is
    // measured to b: about 3.16. A segment of no length is taken as the point a.
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double dx = a.x + t * vx - p.x, dy = a.y + t * vy - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Two polygons that lie apart are nearest at a corner of one of them, so testing corners against
// edges both ways is enough. Overlap has to be tested first, since polygons that cross can have
// all their corners far from the other's edges.
double PolygonDistance(const std::vector<PolyPt>& a, const std::vector<PolyPt>& b) {
    if (OverlapArea(a, b) > 0) return 0;
    double d = 1e9;
    for (size_t i = 0; i < a.size(); i++)
        for (size_t j = 0; j < b.size(); j++) {
            d = std::min(d, SegmentDistance(a[i], b[j], b[(j + 1) % b.size()]));
            d = std::min(d, SegmentDistance(b[j], a[i], a[(i + 1) % a.size()]));
        }
    return d;
}

// Text beyond 199 characters is cut off. The arguments go through C varargs, so pass a std::string
// as its c_str().
template <typename... T>
std::string Fmt(const char* f, T... args) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

}  // namespace

// Errors are collected and reading goes on, so one run reports problems from the whole text. The
// figures returned beside errors may be incomplete; look at errors before using them.
Source ParseFigureSource(std::string_view text, const std::string& fileName) {
    Source src;
    std::istringstream in{std::string(text)};
    std::string line;
    int nLine = 0;
    Figure* cur = nullptr;
    bool bInGrid = false;
    GridDrawing grid;
    bool bInOutline = false;
    OutlineDrawing outline;
    while (std::getline(in, line)) {
        nLine++;
        // A drawing row: "|" then one character per cell; '#' is a full cell there.
        if (auto bar = line.find_first_not_of(" \t"); bar != std::string::npos && line[bar] == '|') {
            // Blanks after the first bar are kept because they set the columns, while trailing
            // blanks, a carriage return and a closing bar are dropped: "|## |" gives "##".
            std::string row = line.substr(bar + 1);
            while (!row.empty() && (row.back() == ' ' || row.back() == '\r' || row.back() == '|')) row.pop_back();
            if (!cur || !bInGrid) src.errors.push_back(Where(fileName, nLine) + "a drawing row outside a grid");
            else grid.rows.push_back(row);
            continue;
        }
        // Comments are cut only after drawing rows have been dealt with, or the full cells of a
        // grid would be erased as a comment.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::vector<std::string> tok;
        for (std::string t; ls >> t;) tok.push_back(t);
        if (tok.empty()) continue;
        auto err = [&](const std::string& m) { src.errors.push_back(Where(fileName, nLine) + m); };
        if (tok[0] == "figure") {
            if (cur) err("figure inside a figure (missing \"end\")");
            std::string name;
            for (size_t i = 1; i < tok.size(); i++) name += (i > 1 ? " " : "") + tok[i];
            if (name.empty()) err("a figure needs a name");
            src.figures.push_back(Figure{name, false, {}, nLine, ""});
            // cur points into the vector, which push_back may move. It stays valid because figures
            // are added only here and cur is set anew straight after.
            cur = &src.figures.back();
            bInGrid = false;
            bInOutline = false;
        } else if (!cur) {
            err("\"" + tok[0] + "\" outside a figure");
        } else if (tok[0] == "convex" && tok.size() == 1) {
            // "convex" and "paradox" are tested before the drawing branches, so they may also
            // stand inside a grid or an outline without being read as a corner.
            cur->bConvex = true;
        } else if (tok[0] == "paradox") {
            std::string name;
            for (size_t i = 1; i < tok.size(); i++) name += (i > 1 ? " " : "") + tok[i];
            if (name.empty()) err("expected \"paradox NAME\", the figure this one makes a paradox pair with");
            else if (!cur->paradox.empty()) err("a figure makes one paradox pair");
            else cur->paradox = name;
        } else if (tok[0] == "outline" && (tok.size() == 1 || (tok.size() == 2 && tok[1] == "scale"))) {
            if (bInGrid || bInOutline || !cur->pieces.empty()) err("a figure is either a drawing or piece lines, once");
            bInOutline = true;
            // The drawing starts with one empty ring, so the first corner has a ring to go into.
            // Each "hole" adds another, and corners go to the last one.
            outline = OutlineDrawing{{{}}, tok.size() == 2, nLine};
        } else if (bInOutline && tok[0] == "hole" && tok.size() == 1) {
            outline.rings.push_back({});
        } else if (bInOutline && tok[0] != "end") {
            double x = 0, y = 0;
            if (tok.size() == 2 && ParseNumber(tok[0], x) && ParseNumber(tok[1], y)) outline.rings.back().push_back({x, y});
            else err("expected a corner \"X Y\" of the outline, \"hole\" or \"end\"");
        } else if ((tok[0] == "grid" || tok[0] == "grid45") && tok.size() == 1) {
            if (bInGrid || bInOutline || !cur->pieces.empty()) err("a figure is either a drawing or piece lines, once");
            bInGrid = true;
            grid = GridDrawing{tok[0] == "grid" ? 44 : 31, {}, {}, nLine};
        } else if (tok[0] == "swing") {
            // swing N about X Y cells R C [R C ...]
            Swing sw;
            sw.nLine = nLine;
            // Six fixed tokens and at least one row and column pair make eight, and whole pairs
            // keep the count even: "swing 2 about 100 80 cells 0 1" is the shortest form. Zero
            // steps would move nothing, and sixteen steps of 22.5 degrees are a full turn.
            bool bOk = bInGrid && tok.size() >= 8 && tok.size() % 2 == 0 && ParseInt(tok[1], sw.nSteps) &&
                       tok[2] == "about" && ParseInt(tok[3], sw.x) && ParseInt(tok[4], sw.y) && tok[5] == "cells" &&
                       sw.nSteps != 0 && std::abs(sw.nSteps) < 16;
            for (size_t i = 6; bOk && i + 1 < tok.size(); i += 2) {
                int r = 0, c = 0;
                bOk = ParseInt(tok[i], r) && ParseInt(tok[i + 1], c);
                sw.cells.push_back({r, c});
            }
            if (bOk) grid.swings.push_back(sw);
            else err("expected \"swing N about X Y cells ROW COLUMN ...\" after a grid, N steps of 22.5 degrees");
        } else if (tok[0] == "end" && tok.size() == 1) {
            if (bInOutline) {
                std::string e;
                cur->pieces = LayOutlineFigure(outline, e);
                bInOutline = false;
                // After a failed drawing the figure is closed at once, so that the count below
                // does not add a second error about missing pieces. The figure itself stays in
                // src.figures.
                if (!e.empty()) {
                    err(e);
                    cur = nullptr;
                    continue;
                }
            }
            if (bInGrid) {
                std::string e;
                cur->pieces = LayGridFigure(grid, e);
                if (!e.empty()) err(e);
                bInGrid = false;
                if (!e.empty()) {
                    cur = nullptr;
                    continue;
                }
            }
            if (cur->pieces.size() != 7) err("a figure needs all seven pieces, this one has " +
                                             std::to_string(cur->pieces.size()));
            cur = nullptr;
        } else if (bInGrid) {
            err("a drawn figure has no piece lines");
        } else {
            Placement pl;
            pl.nLine = nLine;
            std::string e = ParsePlacement(tok, pl);
            if (e.empty()) {
                // A target must be on an earlier accepted line, because BuildFigure places pieces
                // in this order and reads the target's corner where it lies by then. This also
                // refuses a piece attached to itself. A refused line is not stored, so pieces
                // attached to it are refused too.
                bool bSeen[7] = {};
                for (const auto& p : cur->pieces) bSeen[p.nPiece] = true;
                if (bSeen[pl.nPiece]) e = "piece " + tok[0] + " placed twice";
                else if (pl.bAttach && !bSeen[pl.nTarget]) e = "piece " + tok[0] + " attaches to a piece not yet placed";
            }
            if (e.empty()) cur->pieces.push_back(pl);
            else err(e);
        }
    }
    if (cur) src.errors.push_back(Where(fileName, nLine) + "last figure has no \"end\"");
    return src;
}

Source ReadFigureSource(const std::string& path) {
    // Opened as binary, so carriage returns reach the parser; it trims them from drawing rows and
    // skips them as white space elsewhere.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Source s;
        s.errors.push_back(path + ": cannot be read");
        return s;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseFigureSource(ss.str(), path);
}

// Reads piece nPiece as it lies in Pieces now. Four corners are stored for each piece, and one
// that repeats its neighbour is left out, so a triangle with a doubled corner comes back with
// three points and no edge of zero length.
std::vector<PolyPt> PiecePolygon(int nPiece) {
    std::vector<PolyPt> p;
    for (int k = 0; k < 4; k++) {
        PolyPt q{(double)Pieces[nPiece].ptcurr[k].x, (double)Pieces[nPiece].ptcurr[k].y};
        if (!p.empty() && p.back().x == q.x && p.back().y == q.y) continue;
        if (k == 3 && p.front().x == q.x && p.front().y == q.y) continue;
        p.push_back(q);
    }
    return p;
}

double PolygonArea(const std::vector<PolyPt>& poly) { return std::fabs(SignedArea(poly)); }

// Counts the edges crossed by a ray from the point towards greater x; an odd count is inside.
// Comparing with > on both ends counts a corner at the ray's height once, and also skips level
// edges, so the division is never by zero.
bool PointInPolygon(double x, double y, const std::vector<PolyPt>& p) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

double Perimeter(const std::vector<PolyPt>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); i++)
        s += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
    return s;
}

// Clips convex a by convex b (Sutherland-Hodgman) and measures what is left.
double OverlapArea(const std::vector<PolyPt>& a0, const std::vector<PolyPt>& b0) {
    // Both are turned the same way round, so >= 0 below means inside whatever order the callers'
    // corners run in. The clip polygon must be convex, as each edge cuts away all that lies beyond
    // its whole line.
    std::vector<PolyPt> out = Oriented(a0);
    std::vector<PolyPt> clip = Oriented(b0);
    for (size_t i = 0; i < clip.size() && !out.empty(); i++) {
        PolyPt c1 = clip[i], c2 = clip[(i + 1) % clip.size()];
        std::vector<PolyPt> in;
        in.swap(out);
        for (size_t j = 0; j < in.size(); j++) {
            PolyPt p = in[j], q = in[(j + 1) % in.size()];
            double dp = Cross(c1, c2, p), dq = Cross(c1, c2, q);
            if (dp >= 0) out.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                // The two ends lie on opposite sides, so dp - dq is not zero. With dp 6 and dq -2,
                // t is 0.75 and the cut lies three quarters of the way from p to q.
                double t = dp / (dp - dq);
                out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
    }
    return out.size() < 3 ? 0 : PolygonArea(out);
}

// Andrew's monotone chain: after sorting by x, then y, one side of the hull is built going forward
// and the other coming back. Popping on <= 0 also drops corners in the middle of a straight side
// and repeated points.
std::vector<PolyPt> ConvexHull(std::vector<PolyPt> pts) {
    std::sort(pts.begin(), pts.end(), [](PolyPt a, PolyPt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<PolyPt> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); i++) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) k--;
        h[k++] = pts[i];
    }
    // t keeps the way back from popping points of the finished first chain. This pass ends on the
    // first point again, which is why the last entry is cut off below.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; i--) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) k--;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    return h;
}

std::vector<std::string> CheckFigure(bool bConvex) {
    std::vector<std::string> errs;
    std::vector<PolyPt> poly[7];
    for (int i = 0; i < 7; i++) poly[i] = PiecePolygon(i);

    // Turned pieces are rounded to whole pixels, so neighbours may overlap by a sliver;
    // more than a strip half a pixel deep around the smaller piece is a real overlap.
    double fOverlaps = 0;
    for (int i = 0; i < 7; i++)
        for (int j = i + 1; j < 7; j++) {
            double a = OverlapArea(poly[i], poly[j]);
            // Slivers within the tolerance are added too, since the convex check must count each
            // doubly covered area once.
            fOverlaps += a;
            double tol = 0.5 * std::min(Perimeter(poly[i]), Perimeter(poly[j]));
            if (a > tol)
                errs.push_back(Fmt("pieces %s and %s overlap by %.0f square pixels", kPieceNames[i],
                                   kPieceNames[j], a));
        }

    // One silhouette: every piece is reached from piece 0 through pieces that touch.
    bool bReached[7] = {true};
    // Each pass spreads the mark at least one piece further if it can spread at all. A chain of
    // seven pieces has six links, so seven passes are enough.
    for (int pass = 0; pass < 7; pass++)
        for (int i = 0; i < 7; i++)
            for (int j = 0; j < 7; j++)
                if (bReached[i] && !bReached[j] && PolygonDistance(poly[i], poly[j]) <= 1.5) bReached[j] = true;
    for (int i = 0; i < 7; i++)
        if (!bReached[i]) errs.push_back(Fmt("piece %s touches no other piece", kPieceNames[i]));

    // Inside the left half, as the game keeps every dropped piece at the Expert level.
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            const POINT& p = Pieces[i].ptcurr[k];
            if (p.x < rectLeft.left + 2 || p.x > rectLeft.right - 2 || p.y < rectLeft.top + 2 ||
                p.y > rectLeft.bottom - 3) {
                errs.push_back(Fmt("piece %s lies outside the left half", kPieceNames[i]));
                // Ends the corner loop, so a piece is reported once however many of its corners
                // are outside.
                k = 4;
            }
        }

    if (bConvex) {
        std::vector<PolyPt> all;
        double fArea = -fOverlaps;
        for (int i = 0; i < 7; i++) {
            all.insert(all.end(), poly[i].begin(), poly[i].end());
            fArea += PolygonArea(poly[i]);
        }
        std::vector<PolyPt> hull = ConvexHull(all);
        // The outline is convex when the pieces fill their hull, up to rounding seams.
        double fMissing = PolygonArea(hull) - fArea;
        if (fMissing > 0.5 * Perimeter(hull))
            errs.push_back(Fmt("not convex: %.0f square pixels of the hull are not covered", fMissing));
    }
    return errs;
}

std::vector<std::string> BuildFigure(const Figure& fig) {
    std::vector<std::string> errs;
    auto err = [&](int line, const std::string& m) { errs.push_back("line " + std::to_string(line) + ": " + m); };
    // Starts from a fresh set, because the turns and moves below add to whatever position a piece
    // already has.
    DefinePieceSet(Pieces);
    if (fig.pieces.size() != 7) {
        err(fig.nLine, "not all seven pieces");
        return errs;
    }
    for (const Placement& pl : fig.pieces) {
        int n = pl.nPiece;
        // The flip comes before the turns; the other way round, the same nRot would leave the
        // piece at a different angle.
        if (pl.bFlip) FlipPiece(Pieces[n]);
        for (int r = 0; r < pl.nRot; r++) RotatePiece(Pieces[n], 0);
        const POINT* pt = Pieces[n].ptcurr;
        if (pl.bAttach) {
            const POINT& t = Pieces[pl.nTarget].ptcurr[pl.nTargetCorner];
            OffsetPiece(Pieces[n], t.x - pt[pl.nCorner].x + pl.dx, t.y - pt[pl.nCorner].y + pl.dy);
        } else {
            // Without a named corner, X Y is the place of point 5, the piece's centre.
            int k = pl.bCornerAt ? pl.nCorner : 5;
            OffsetPiece(Pieces[n], pl.x - pt[k].x, pl.y - pt[k].y);
        }
        if (pl.bSnap) {
            // A copy, because pt points into the piece itself and changes when the snap moves it.
            // A shift is reported unless the placement has bFollowSnap, but the build goes on with
            // the piece where the snap put it.
            POINT before = pt[5];
            SnapPiece(Pieces, n);
            if (!pl.bFollowSnap && (pt[5].x != before.x || pt[5].y != before.y))
                err(pl.nLine, Fmt("piece %s snaps by (%d,%d) onto another corner; move it or add nosnap",
                                  kPieceNames[n], pt[5].x - before.x, pt[5].y - before.y));
        }
        Pieces[n].nShapeOnBoard = 1;
    }

    // Move the finished figure to the middle of the left half, where a player builds it.
    int xmin = 32767, xmax = -32768, ymin = 32767, ymax = -32768;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 4; k++) {
            xmin = std::min(xmin, (int)Pieces[i].ptcurr[k].x);
            xmax = std::max(xmax, (int)Pieces[i].ptcurr[k].x);
            ymin = std::min(ymin, (int)Pieces[i].ptcurr[k].y);
            ymax = std::max(ymax, (int)Pieces[i].ptcurr[k].y);
        }
    int xlo = rectLeft.left + 2, xhi = rectLeft.right - 2, ylo = rectLeft.top + 2, yhi = rectLeft.bottom - 3;
    // A figure too large cannot be centred, so the build stops here and CheckFigure is not run.
    if (xmax - xmin > xhi - xlo || ymax - ymin > yhi - ylo) {
        err(fig.nLine, Fmt("figure is %d x %d pixels, larger than the left half", xmax - xmin, ymax - ymin));
        return errs;
    }
    // Half the free room goes on either side. With xlo 2, xhi 398 and a figure from 50 to 250, the
    // room is 196 and dx is 2 + 98 - 50 = 50, so it ends up from 100 to 300.
    int dx = xlo + (xhi - xlo - (xmax - xmin)) / 2 - xmin;
    int dy = ylo + (yhi - ylo - (ymax - ymin)) / 2 - ymin;
    for (int i = 0; i < 7; i++) {
        OffsetPiece(Pieces[i], dx, dy);
        // All pieces move by the same dx, dy, so a piece pushed further by the edge would shift
        // against the others and break the figure; hence the comparison.
        POINT p5 = Pieces[i].ptcurr[5];
        KeepPieceInside(Pieces[i], rectLeft);  // as the Expert level keeps it
        if (Pieces[i].ptcurr[5].x != p5.x || Pieces[i].ptcurr[5].y != p5.y)
            err(fig.nLine, Fmt("piece %s is pushed back by the board's edge", kPieceNames[i]));
    }
    auto checks = CheckFigure(fig.bConvex);
    for (auto& c : checks) err(fig.nLine, c);
    return errs;
}

// Copies everything but the pen and brush, which stay those of the target array; plain assignment
// would overwrite its handles with the ones in Pieces.
void CopyBuiltFigure(tangshape to[7]) {
    for (int i = 0; i < 7; i++) {
        const HPEN hPen = to[i].hPen;
        const HBRUSH hBrush = to[i].hBrush;
        to[i] = Pieces[i];
        to[i].hPen = hPen;
        to[i].hBrush = hBrush;
    }
}

// The directory goes first, so a dot in a folder name is not taken for the extension. Only the
// last extension is cut: "art/birds.v2.txt" gives "BIRDS.V2.QUI".
std::string PictureFileFor(const std::string& sourcePath) {
    std::string base = sourcePath;
    if (auto s = base.find_last_of('/'); s != std::string::npos) base.erase(0, s + 1);
    if (auto d = base.find_last_of('.'); d != std::string::npos) base.erase(d);
    for (char& c : base) c = (char)std::toupper((unsigned char)c);
    return base + ".QUI";
}

}  // namespace figures
