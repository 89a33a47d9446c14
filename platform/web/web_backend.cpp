/*
 * Runs the game inside a browser page: sends what the game draws and asks for to the page's
 * script, and turns the page's events into the game's input. SurfaceChanged only marks areas in
 * dirty_; Present sends them out, and Sleep calls it before it waits. The exported functions at
 * the end find the back end through g_backend, and Posted notes that they queued something, which
 * ends the loop in WaitForInput. Message boxes, file dialogs and image decoding poll qw_answer
 * instead. The player's folder is looked at after a file dialog, and on entering WaitForInput when
 * input other than mouse moves came before.
 */
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/accelerators.h"
#include "platform/data_path.h"
#include "platform/dialogs.h"
#include "platform/figure_grid.h"
#include "platform/image_file.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/web/json_text.h"
#include "platform/window_table.h"

// The page's side, in quiltora_library.js.
extern "C" {
void qw_init();
// Both sizes come in one int, the width in the upper 16 bits and the height in the lower 16.
int qw_measure_view();
void qw_place_canvas(int x, int y, int width, int height, int dialogFactor);
void qw_present_view(const uint32_t* pixels, int stride, int x, int y, int w, int h);
void qw_wait(int forInput);
// Takes a control's handle as target and the pixels of its surface as they are; the main window
// goes through qw_present_view, already scaled. The stride counts pixels, not bytes.
void qw_present(int target, const uint32_t* pixels, int stride, int x, int y, int w, int h);
void qw_set_caption(const char* text);
void qw_set_cursor(int wait);
void qw_set_menu(const char* json);
void qw_open_dialog(const char* json);
void qw_close_dialog(int hdlg);
void qw_update_control(int hdlg, int hctl, const char* text, int enabled);
void qw_update_grid(int hdlg, int hctl, const char* json);
// 0 for as long as there is no answer. Message box, file dialog and image decoding all poll this
// one function, so only one of them can be waiting at a time.
int qw_answer();
void qw_answer_text(char* buf, int size);
void qw_edit_text(char* buf, int size);
void qw_message_box(const char* text, const char* caption, int style);
void qw_file_dialog(const char* json);
void qw_play_sound(const char* path);
void qw_help(int quit, const char* topic);
void qw_store_files(const char* written, const char* removed);
void qw_offer_download(const char* path);
void qw_decode_image(const uint8_t* data, int size);
int qw_image_width();
int qw_image_height();
void qw_image_pixels(uint8_t* rgba);
}

namespace platform::web {
namespace {

// The exported functions at the end are plain C functions without an object, so they find the back
// end here; null when there is none, and they then report the event as not taken.
WebBackend* g_backend = nullptr;

// Calls itself for the items below each entry; an entry with none gives an empty array, which ends
// the recursion.
std::string MenuJson(const std::vector<MenuItem>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& m = items[i];
        if (i) out += ",";
        out += "{\"id\":" + std::to_string(m.id) + ",\"text\":" + JsonString(m.text) +
               ",\"checked\":" + JsonBool(m.checked) + ",\"grayed\":" + JsonBool(m.grayed) +
               ",\"separator\":" + JsonBool(m.separator) + ",\"popup\":" + JsonBool(m.popup) +
               ",\"right\":" + JsonBool(m.helpRight) + ",\"items\":" + MenuJson(m.children) + "}";
    }
    return out + "]";
}

const char* ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton: return "button";
        case ControlKind::Edit: return "edit";
        case ControlKind::Text: return "text";
        case ControlKind::Icon: return "icon";
        case ControlKind::Frame: return "frame";
        case ControlKind::FigureGrid: return "grid";
        // DialogJson leaves such controls out, so the page is not sent "none" from there.
        case ControlKind::None: break;
    }
    return "none";
}

const char* TextAlign(DWORD style) {
    // Only the two lowest style bits are compared, so that the other bits of the style do not
    // disturb the choice.
    switch (style & 0x3) {
        case SS_CENTER: return "center";
        case SS_RIGHT: return "right";
        default: return "left";
    }
}

// A figure grid's texts and selection; with its outlines and sizes as well when whole.
std::string GridJson(const GridModel& g, bool whole) {
    std::string out = "{\"selection\":" + std::to_string(g.selection) + ",\"texts\":[";
    for (size_t i = 0; i < g.items.size(); ++i) out += (i ? "," : "") + JsonString(Utf8FromLatin1(g.items[i].text));
    out += "]";
    if (whole) {
        out += ",\"columns\":" + std::to_string(g.columns) + ",\"frameWidth\":" + std::to_string(g.frameWidth) +
               ",\"frameHeight\":" + std::to_string(g.frameHeight) + ",\"thumbWidth\":" +
               std::to_string(g.thumbWidth) + ",\"thumbHeight\":" + std::to_string(g.thumbHeight) +
               ",\"outlines\":[";
        for (size_t i = 0; i < g.items.size(); ++i) {
            out += i ? ",[" : "[";
            for (size_t k = 0; k < g.items[i].outlines.size(); ++k) {
                out += k ? ",[" : "[";
                // The points of an outline are written flat, two numbers each: (10,20) and (30,40)
                // become [10,20,30,40]. Around that stand an array for each item's outlines and
                // one for all the items.
                const auto& o = g.items[i].outlines[k];
                for (size_t j = 0; j < o.size(); ++j)
                    out += (j ? "," : "") + std::to_string(o[j].x) + "," + std::to_string(o[j].y);
                out += "]";
            }
            out += "]";
        }
        out += "]";
    }
    return out + "}";
}

std::string DialogJson(const Window& d) {
    // One of these bits is enough for a frame, while the title bar needs all the bits of
    // WS_CAPTION. In Windows that is WS_BORDER and WS_DLGFRAME together, so a dialog with
    // WS_BORDER alone is framed but has no caption.
    bool framed = (d.style & (WS_DLGFRAME | WS_BORDER | DS_MODALFRAME)) != 0;
    // Only a template with a caption style has a title bar.
    bool captioned = (d.style & WS_CAPTION) == WS_CAPTION;
    std::string out = "{\"hdlg\":" + std::to_string(d.hwnd) + ",\"name\":" + JsonString(d.templateName) +
                      ",\"caption\":" + JsonString(d.text) + ",\"captioned\":" + JsonBool(captioned) +
                      ",\"x\":" + std::to_string(d.rect.left) + ",\"y\":" + std::to_string(d.rect.top) +
                      ",\"w\":" + std::to_string(d.clientWidth) + ",\"h\":" + std::to_string(d.clientHeight) +
                      ",\"framed\":" + JsonBool(framed) + ",\"controls\":[";
    // The comma depends on what was written, not on the position in the list, because skipped
    // children would otherwise leave a stray comma and break the JSON.
    bool first = true;
    for (HWND hctl : ChildWindows(d.hwnd)) {
        const Window* c = FindWindowRecord(hctl);
        if (!c || c->control == ControlKind::None) continue;
        if (!first) out += ",";
        first = false;
        out += "{\"hctl\":" + std::to_string(hctl) + ",\"kind\":\"" + ControlKindName(c->control) +
               "\",\"text\":" + JsonString(c->text) + ",\"id\":" + std::to_string(c->id) +
               ",\"x\":" + std::to_string(c->rect.left) + ",\"y\":" + std::to_string(c->rect.top) +
               ",\"w\":" + std::to_string(c->rect.right - c->rect.left) +
               ",\"h\":" + std::to_string(c->rect.bottom - c->rect.top) +
               ",\"enabled\":" + JsonBool(IsWindowEnabled(hctl)) + ",\"align\":\"" + TextAlign(c->style) +
               "\",\"center\":" + JsonBool((c->style & ES_CENTER) != 0) +
               ",\"tabstop\":" + JsonBool((c->style & WS_TABSTOP) != 0);
        if (const GridModel* g = GridOf(hctl)) out += ",\"grid\":" + GridJson(*g, true);
        out += "}";
    }
    return out + "]}";
}

std::string FileDialogJson(const FileDialogRequest& request) {
    std::string dir = request.initialDir;
    if (dir.empty()) {
        char cwd[512];
        // getcwd fails when the path does not fit the buffer; the dialog then starts at the root.
        dir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    }
    std::string out = "{\"save\":" + JsonBool(request.save) +
                      ",\"createPrompt\":" + JsonBool((request.flags & OFN_CREATEPROMPT) != 0) +
                      ",\"dir\":" + JsonString(dir) + ",\"title\":" + JsonString(request.title) +
                      ",\"filterIndex\":" + std::to_string(request.filterIndex) +
                      ",\"filters\":[";
    for (size_t i = 0; i < request.filters.size(); ++i) {
        if (i) out += ",";
        out += "[" + JsonString(request.filters[i].first) + "," + JsonString(request.filters[i].second) + "]";
    }
    // The page gets at least one filter, even when the game names none.
    if (request.filters.empty()) out += "[\"All Files (*.*)\",\"*.*\"]";
    return out + "]}";
}

RECT WholeSurface(const Surface& s) { return RECT{0, 0, int16_t(s.width), int16_t(s.height)}; }

// The smallest rectangle around both: (0,0)-(10,10) and (90,90)-(100,100) give (0,0)-(100,100).
// The area between them is sent as well, in exchange for a single rectangle per window.
void Unite(RECT& into, const RECT& rc) {
    into.left = std::min(into.left, rc.left);
    into.top = std::min(into.top, rc.top);
    into.right = std::max(into.right, rc.right);
    into.bottom = std::max(into.bottom, rc.bottom);
}

}  // namespace

WebBackend* CurrentWebBackend() { return g_backend; }

bool IsAcceleratorKey(UINT vk, WPARAM modifiers) {
    // Table handles are tried from 1 upwards until one has no entries to give, so every table
    // before the first gap is searched.
    for (HACCEL h = 1; const std::vector<ACCEL>* entries = GetAcceleratorEntries(h); ++h)
        for (const ACCEL& a : *entries) {
            if (!(a.fVirt & FVIRTKEY) || a.key != vk) continue;
            WPARAM mods = ((a.fVirt & FSHIFT) ? MK_SHIFT : 0) | ((a.fVirt & FCONTROL) ? MK_CONTROL : 0);
            // Shift and Ctrl must match exactly: an entry with FCONTROL alone matches Ctrl but not
            // Ctrl+Shift. The mask drops other bits of modifiers first, so they cannot spoil the
            // match.
            if (mods == (modifiers & (MK_SHIFT | MK_CONTROL))) return true;
        }
    return false;
}

bool HasFigureGrid(HWND hdlg) {
    for (HWND hctl : ChildWindows(hdlg))
        if (GridOf(hctl)) return true;
    return false;
}

bool IsGridKey(UINT vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END;
}

WebBackend::WebBackend(const std::string& playerFolder) : files_(playerFolder) {
    // Set before qw_init, so that an event that arrives during it already finds the back end.
    g_backend = this;
    qw_init();
}

WebBackend::~WebBackend() {
    // Cleared only if it still points here, so that a back end made later stays current.
    if (g_backend == this) g_backend = nullptr;
}

bool WebBackend::Posted(bool posted) {
    // Hands its argument back so that callers can wrap the call that queues the input. Input that
    // was not taken leaves both flags alone: it neither wakes WaitForInput nor causes a look at
    // the folder.
    if (posted) posted_ = filesMayChange_ = true;
    return posted;
}

void WebBackend::ViewResized(int width, int height) {
    PlaceView(width, height);
    Surface* s = main_ ? GetWindowSurface(main_) : nullptr;
    if (s) {
        // PlaceView has just sized the copy anew, so all of it is filled from the surface and
        // sent. The game is not woken for this: its surface keeps its size and only the shown size
        // changes.
        copy_.UpdateAll(s->pixels.data(), s->width);
        qw_present_view(copy_.pixels(), copy_.width(), 0, 0, copy_.width(), copy_.height());
    }
}

void WebBackend::PlaceView(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
    Surface* s = main_ ? GetWindowSurface(main_) : nullptr;
    // Before the main window has a surface the canvas is placed for a 640 x 480 drawing.
    int w = s ? s->width : 640, h = s ? s->height : 480;
    // As on the desktop: the largest size with the board's shape, exact squares at whole
    // factors and crisp edges at any other; the canvas holds the shown pixels.
    placement_ = FitDrawing(width, height, w, h);
    // Made for the board's window when it comes.
    if (s) copy_.Resize(w, h, placement_.width, placement_.height);
    // Dialogs get the scale rounded down: a 640 x 480 board in a 1600 x 1200 view is shown at 2.5,
    // its dialogs at 2.
    qw_place_canvas(placement_.x, placement_.y, placement_.width, placement_.height, placement_.FloorFactor());
}

bool WebBackend::Wheel(int delta, WPARAM keys, int vx, int vy) {
    if (!main_) return false;
    // In a 1280 x 1000 view a 640 x 480 drawing is shown at twice its size with 20 rows free above
    // it, so view position (100, 220) becomes drawing pixel (50, 100).
    ClientPoint c = ViewToClient(placement_, vx, vy);
    return Posted(PostWheelInput(main_, delta, keys, c.x, c.y));
}

bool WebBackend::Mouse(UINT msg, WPARAM keys, int vx, int vy, double timeMs) {
    if (!main_) return false;
    ClientPoint c = ViewToClient(placement_, vx, vy);
    PointerPos window{vx, vy}, board{c.x, c.y};
    const WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    const int64_t when = int64_t(timeMs);
    if (msg == WM_MOUSEMOVE) {
        // pointer_ decides whether a move counts; one it turns down is not queued and does not
        // wake the game.
        if (!pointer_.Move(window, board, (keys & buttons) != 0, when)) return false;
    } else if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
        WPARAM own = msg == WM_LBUTTONDOWN ? MK_LBUTTON : msg == WM_RBUTTONDOWN ? MK_RBUTTON : MK_MBUTTON;
        // The page names no drag time: the usual desktop one.
        pointer_.setDragDistance(kDragDistancePixels);
        pointer_.setDragTime(kDefaultDragTimeMs);
        // The button being pressed is taken out of keys first, so the flag tells whether another
        // one was already down: a left press with only MK_LBUTTON set gives false, with MK_RBUTTON
        // set as well it gives true.
        pointer_.Press(window, board, (keys & buttons & ~own) != 0, when);
    } else {
        pointer_.Release(board);
    }
    // The whole area is the window's client area: a point beside the drawing maps to
    // client pixels beyond it, and the game's own area tests decide what it means.
    bool posted = PostWindowMouseInput(main_, msg, keys, c.x, c.y);
    if (msg == WM_MOUSEMOVE) {
        // A move writes no file: the player's folder need not be looked at after it.
        if (posted) posted_ = true;
        return posted;
    }
    return Posted(posted);
}

void WebBackend::Present() {
    auto dirty = std::move(dirty_);
    // A moved-from map may still hold something, so it is emptied by hand. Areas marked from here
    // on belong to the next Present.
    dirty_.clear();
    for (const auto& [hwnd, rc] : dirty) {
        Surface* s = GetWindowSurface(hwnd);
        if (!s || s->width == 0) continue;
        // A marked area may reach beyond the surface. It is cut to it here, because the rows and
        // columns are read straight from the pixel buffer; what is empty after the cut is skipped.
        int l = std::max<int>(rc.left, 0), t = std::max<int>(rc.top, 0);
        int r = std::min<int>(rc.right, s->width), b = std::min<int>(rc.bottom, s->height);
        if (l >= r || t >= b) continue;
        // Update reads the surface by the copy's source size, so the two sizes have to agree
        // before it is called.
        if (hwnd == main_ && copy_.srcWidth() == s->width && copy_.srcHeight() == s->height) {
            // The answer is in shown pixels, not drawing pixels, and with right and bottom
            // exclusive, so the differences below are the width and height.
            ViewRect v = copy_.Update(s->pixels.data(), s->width, l, t, r, b);
            qw_present_view(copy_.pixels(), copy_.width(), v.left, v.top, v.right - v.left, v.bottom - v.top);
        } else if (hwnd != main_) {
            qw_present(hwnd, s->pixels.data(), s->width, l, t, r - l, b - t);
        }
    }
}

void WebBackend::Sleep(bool forInput) {
    // Drawing has to go out before the wait, or the player would look at an old picture until the
    // next event.
    Present();
    qw_wait(forInput ? 1 : 0);
}

void WebBackend::WindowShown(HWND hwnd, int) {
    const Window* w = FindWindowRecord(hwnd);
    if (!w || w->kind != WindowKind::TopLevel) return;
    if (!main_) {
        // Has to be set before the two calls below: MenuChanged ignores a menu that is not the
        // main window's, and PlaceView takes the drawing's size from the main window's surface.
        main_ = hwnd;
        qw_set_caption(Utf8FromLatin1(w->text).c_str());
        // The menu bar first, so that the board is sized once, below it; the next Present
        // draws the whole board (it is marked below), so nothing is drawn here.
        MenuChanged(GetMenu(hwnd));
        const int area = qw_measure_view();
        // A view of 1280 x 720 arrives as 83886800: shifted right by 16 bits it gives 1280, and
        // its lower 16 bits give 720.
        PlaceView(area >> 16, area & 0xFFFF);
    }
    if (Surface* s = GetWindowSurface(hwnd)) dirty_[hwnd] = WholeSurface(*s);
}

void WebBackend::WindowDestroyed(HWND hwnd) {
    // With main_ at 0 mouse and wheel input is refused, and the next top-level window shown
    // becomes the main one.
    if (hwnd == main_) main_ = 0;
    dirty_.erase(hwnd);
}

void WebBackend::DialogOpened(HWND hdlg) {
    const Window* d = FindWindowRecord(hdlg);
    if (!d) return;
    // What was drawn before the dialog goes out first, so that the page has the current picture
    // behind it.
    Present();
    qw_open_dialog(DialogJson(*d).c_str());
    // A control the game draws into gets its whole picture now that its canvas is there.
    for (HWND hctl : ChildWindows(hdlg))
        if (Surface* s = GetWindowSurface(hctl)) dirty_[hctl] = WholeSurface(*s);
}

void WebBackend::DialogClosed(HWND hdlg) {
    // The marks go before the page closes the dialog, so that no later Present sends pixels to a
    // control that is no longer shown there. ChildWindows must still list the controls at this
    // point.
    for (HWND hctl : ChildWindows(hdlg)) dirty_.erase(hctl);
    qw_close_dialog(hdlg);
}

// Nothing is sent here. Many small drawing calls between two waits grow one rectangle per window,
// which Present then sends once.
void WebBackend::SurfaceChanged(HWND hwnd, const RECT& rc) {
    auto it = dirty_.find(hwnd);
    if (it == dirty_.end())
        dirty_[hwnd] = rc;
    else
        Unite(it->second, rc);
}

void WebBackend::CaptionChanged(HWND hwnd, const std::string& text) {
    if (hwnd == main_) qw_set_caption(Utf8FromLatin1(text).c_str());
}

void WebBackend::MenuChanged(HMENU hmenu) {
    // Only the menu now attached to the main window is shown, so changes to any other menu are not
    // passed on. The whole menu is sent each time, not just the changed item.
    if (!main_ || !hmenu || GetMenu(main_) != hmenu) return;
    const std::vector<MenuItem>* items = GetMenuItems(hmenu);
    if (items) qw_set_menu(MenuJson(*items).c_str());
}

void WebBackend::ControlChanged(HWND hctl) {
    const Window* c = FindWindowRecord(hctl);
    if (!c) return;
    if (const GridModel* g = GridOf(hctl)) {
        // The outlines went to the page when the dialog opened, so only the texts and the
        // selection are sent again.
        qw_update_grid(c->parent, hctl, GridJson(*g, false).c_str());
        return;
    }
    qw_update_control(c->parent, hctl, Utf8FromLatin1(c->text).c_str(), IsWindowEnabled(hctl) ? 1 : 0);
}

void WebBackend::KeepPlayerFiles() {
    if (!filesMayChange_) return;
    // The flag is lowered before the look, and the next input that Posted accepts raises it again.
    // Going through the whole folder is thus spared when nothing but mouse moves came in.
    filesMayChange_ = false;
    FolderChanges changes = files_.Look();
    for (const std::string& path : changes.pictures) qw_offer_download(path.c_str());
    StoreFiles(changes);
}

void WebBackend::StoreFiles(const FolderChanges& changes) {
    if (!changes.any) return;
    auto lines = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths) text += p + "\n";
        return text;
    };
    // Each path ends with a line break, and an empty list gives an empty text. Both texts are
    // temporaries that live until the call returns, so the page has to read them during it.
    qw_store_files(lines(changes.written).c_str(), lines(changes.removed).c_str());
}

bool WebBackend::WaitForInput() {
    KeepPlayerFiles();
    // Lowered before the wait, so that only input queued from now on ends the loop below. The flag
    // rises while Sleep waits, when the page calls one of the exported functions.
    posted_ = false;
    if (wake_ >= 0) {
        // A game timer: a short sleep, after which the loop looks again (input that came
        // meanwhile is in the queue by then).
        Present();
        emscripten_sleep(unsigned(wake_));
        // The timer counts for one wait only: a negative value means none is set, and the next
        // call waits for input unless wake_ is set again.
        wake_ = -1;
        return true;
    }
    while (!posted_) Sleep(true);
    return true;
}

int WebBackend::MessageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
    Present();
    qw_message_box(Utf8FromLatin1(text).c_str(), Utf8FromLatin1(caption).c_str(), int(style));
    int answer;
    while ((answer = qw_answer()) == 0) Sleep();
    // The page's answer is returned as it is; 0 cannot be one, since it stands for no answer yet.
    return answer;
}

bool WebBackend::FileDialog(HWND, const FileDialogRequest& request, std::string* chosen) {
    Present();
    qw_file_dialog(FileDialogJson(request).c_str());
    int answer;
    while ((answer = qw_answer()) == 0) Sleep();
    // On any other answer *chosen keeps its old value and the folder is not looked at.
    if (answer != IDOK) return false;
    std::vector<char> buf(1024);
    qw_answer_text(buf.data(), int(buf.size()));
    *chosen = buf.data();
    // A file brought in from the computer is the player's already: kept, not offered back.
    StoreFiles(files_.Look());
    // OK without a name counts as not chosen.
    return !chosen->empty();
}

bool WebBackend::DecodeImage(const std::string& bytes, ImagePixels* out, std::string* why) {
    Present();
    qw_decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    int answer;
    while ((answer = qw_answer()) == 0) Sleep();
    if (answer != IDOK) {
        std::vector<char> buf(256);
        qw_answer_text(buf.data(), int(buf.size()));
        // After a failure the answer's text is the reason, passed on only if the caller asked for
        // it.
        if (why) *why = buf.data();
        return false;
    }
    const int w = qw_image_width(), h = qw_image_height();
    // Checked before the buffers are sized from these numbers. *out is still untouched here, as it
    // is after a failed decode.
    if (!ImageSizeAllowed(w, h, why)) return false;
    // The browser hands its pixels over as R, G, B, A bytes.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    qw_image_pixels(rgba.data());
    out->width = w;
    out->height = h;
    out->argb.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < out->argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Alpha goes to the top byte, then red, green and blue: the bytes 12 34 56 FF (hex) become
        // 0xFF123456. A Surface has red in the lowest byte instead, so these values cannot be
        // copied into one as they stand.
        out->argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

// The page knows two cursors: the waiting one, and one for every other shape.
void WebBackend::SetCursor(CursorShape shape) { qw_set_cursor(shape == CursorShape::Wait ? 1 : 0); }

// Nothing is sent to the page, which can ask for the current state through qw_captured.
void WebBackend::CaptureChanged(HWND) {}

void WebBackend::Help(HWND, const std::string&, UINT command, const std::string& key) {
    // Quitting sends no topic. HELP_KEY sends the key asked for, and every other command opens the
    // index.
    if (command == HELP_QUIT)
        qw_help(1, "");
    else
        qw_help(0, command == HELP_KEY ? key.c_str() : "index");
}

void WebBackend::PlaySound(const std::string& path) {
    // sndPlaySound passes an empty path for a sound it did not find, which stands for the default
    // sound. If that has no file either, nothing is played.
    std::string file = path.empty() ? FindDataFile("sounds/default.wav") : path;
    if (file.empty()) return;
    Present();
    // The page plays it and the game goes on: a click is answered while its sound plays.
    qw_play_sound(file.c_str());
}

}  // namespace platform::web

// ---- Events from the page --------------------------------------------------------------

using platform::web::CurrentWebBackend;

extern "C" {

EMSCRIPTEN_KEEPALIVE int qw_mouse(int msg, int keys, int x, int y, double timeMs) {
    auto* b = CurrentWebBackend();
    // 1 tells the page that the game took the event, 0 that it did not or that there is no back
    // end. The other input functions answer in the same way.
    return b && b->Mouse(UINT(msg), WPARAM(keys), x, y, timeMs) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_wheel(int delta, int keys, int x, int y) {
    auto* b = CurrentWebBackend();
    return b && b->Wheel(delta, WPARAM(keys), x, y) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_key(int vk, int modifiers) {
    auto* b = CurrentWebBackend();
    if (!b) return 0;
    // An open dialog hears Esc (Cancel) and Enter (OK), one with a figure grid also the keys
    // that move its selection; the main window the keys its accelerator tables name.
    const HWND hdlg = platform::ActiveDialog();
    bool wanted = hdlg != 0 ? (vk == VK_ESCAPE || vk == VK_RETURN || (platform::web::HasFigureGrid(hdlg) &&
                                                                     platform::web::IsGridKey(UINT(vk))))
                            : platform::web::IsAcceleratorKey(UINT(vk), WPARAM(modifiers));
    // A key that is not wanted is never queued, so it does not wake the game, and the page learns
    // from the 0 that the key was left alone.
    return wanted && b->Posted(platform::PostKeyInput(UINT(vk), WPARAM(modifiers))) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_menu(int id) {
    auto* b = CurrentWebBackend();
    HWND main = platform::MainWindow();
    return b && main && b->Posted(platform::PostMenuCommand(main, UINT(id))) ? 1 : 0;
}

// A click or tap on item index of a figure grid.
EMSCRIPTEN_KEEPALIVE int qw_grid_choose(int hctl, int index) {
    auto* b = CurrentWebBackend();
    // Refused when no dialog is open, so a late click cannot reach a grid whose dialog has gone.
    return b && platform::ActiveDialog() != 0 && b->Posted(platform::ChooseGridItemFromUser(HWND(hctl), index)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_dialog_button(int hdlg, int id) {
    auto* b = CurrentWebBackend();
    return b && b->Posted(platform::PressDialogButton(HWND(hdlg), id)) ? 1 : 0;
}

// The player typed into an edit box of an open dialog: the box's text, as the page shows it.
EMSCRIPTEN_KEEPALIVE int qw_edit_changed(int hctl) {
    auto* b = CurrentWebBackend();
    if (!b || platform::ActiveDialog() == 0) return 0;
    std::vector<char> buf(256);
    qw_edit_text(buf.data(), int(buf.size()));
    // The page's text is UTF-8 and the game's Latin-1: the bytes C3 A9 become the single byte E9,
    // and a character that Latin-1 lacks becomes a question mark.
    platform::SetControlTextFromUser(HWND(hctl), platform::web::Latin1FromUtf8(buf.data()));
    return b->Posted(true) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qw_captured() { return GetCapture() != 0 ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int qw_dialog_open() { return platform::ActiveDialog() != 0 ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int qw_lose_capture() {
    auto* b = CurrentWebBackend();
    // Without a capture there is nothing to lose, and the game is not woken.
    if (!b || !GetCapture()) return 0;
    platform::CaptureLost();
    return b->Posted(true) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void qw_view_size(int width, int height) {
    if (auto* b = CurrentWebBackend()) b->ViewResized(width, height);
}

}  // extern "C"
