#!/usr/bin/env python3
"""Plays a gesture script in the web build of the game in headless Chromium, with real
mouse events on the page, and compares the canvas with the frame the headless back end
showed for the same script (tools/play_gestures, run in FOLDER and scaled to the size the
canvas shows the board at). Prints the page's load-to-first-paint time and its drag step
time. Exit status 0 when every pixel agrees.

With --compare-file NAME FILE the page is then reloaded, and the picture file NAME that
the game keeps in the browser's storage must hold the bytes the headless run left in
FOLDER/NAME, so that a save survives a reload.

With --touch (and --page W H for a phone's page) the mouse gestures are played with fingers.

Usage: play_in_browser.py PAGE_DIR GESTURES PLAY_GESTURES FOLDER [--out DIR] [--compare-file NAME]
       [--page W H] [--scale N] [--touch] [--screenshot PNG]"""

import argparse
import json
import base64
import functools
import http.server
import os
import sys
import threading
import time
import zlib
import struct

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, find_chromium  # noqa: E402

MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON = 4, 8, 1, 2


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[3]) != 255:
        raise ValueError(path + ": not a binary PPM")
    return int(parts[1]), int(parts[2]), parts[4]


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def serve(directory, missing=()):
    # The page as ./play --web serves it: compressed, from the .gz files beside the others.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
    import serve_web
    return serve_web.start(directory, missing=missing)


# Every write into IndexedDB fails as it does with the storage full.
FULL_STORAGE = """(function(){
  var put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function() {
    throw new DOMException('The storage is full (the browser test)', 'QuotaExceededError');
  };
})();"""


def read_player_file(browser, name):
    data = browser.evaluate(
        "(function(){try{var b=Module.FS.readFile('/home/player/pictures/' + %s);}catch(e){return null;}var s='';"
        "for(var i=0;i<b.length;i++)s+=String.fromCharCode(b[i]);return btoa(s);})()" % json.dumps(name))
    return None if data is None else base64.b64decode(data)


def wait_for_game(browser):
    browser.wait_for("window.quiltoraFirstPaint > 0", timeout=60)
    browser.wait_for("!!document.querySelector('dialog[data-template=\"ABOUTDLG\"]')")
    page = Page(browser)
    page.idle()
    return page


def missing_file(opts, chromium):
    """The page served without one of its files must say what failed, not stay on
    "Loading..." for ever."""
    server = serve(opts.page_dir, missing=(opts.missing,))
    browser = Browser(chromium)
    try:
        browser.open_page("http://127.0.0.1:%d/index.html" % server.server_address[1])
        try:
            browser.wait_for("!!document.getElementById('load-failure')", timeout=30)
        except BrowserError:
            print("browser test: FAILED: without %s the page shows %r and no word of what failed"
                  % (opts.missing, browser.evaluate("document.getElementById('status').textContent")))
            return 1
        text = browser.evaluate("document.getElementById('load-failure').textContent")
    finally:
        browser.close()
        server.shutdown()
    if opts.missing not in text:
        print("browser test: FAILED: without %s the page says %r" % (opts.missing, text))
        return 1
    print("browser test: PASSED: without %s the page says: %s" % (opts.missing, text.split(".\n")[0].split(". ")[0]))
    return 0


def read_any_file(browser, path):
    data = browser.evaluate(
        "(function(){try{var b=Module.FS.readFile(%s);}catch(e){return null;}var s='';"
        "for(var i=0;i<b.length;i++)s+=String.fromCharCode(b[i]);return btoa(s);})()" % json.dumps(path))
    return None if data is None else base64.b64decode(data)


PROGRESS = "/home/player/.local/state/quiltoras/progress"


def hints_in(progress):
    # The hints of every figure together, from the lines "<key> solved <n> seen <n> hints <n> ...".
    total = 0
    for line in (progress or b"").decode("latin-1").splitlines():
        words = line.split()
        if "hints" in words[:-1]:
            total += int(words[words.index("hints") + 1])
    return total


def two_tabs(opts, chromium):
    """A picture file brought into one tab survives another tab's play and a reload of the
    first: each tab writes only the files it changed, over the versions it read. Then two
    more tabs, opened with the others, each append a figure to the same picture file (Import
    Figure) and take a hint on it, the second with the copies it read at its start: the
    file must hold both figures and the progress both hints."""
    server = serve(opts.page_dir)
    browser = Browser(chromium)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    name = "TWOTABS.QUI"
    # Import Figure: a drawing taken in and its figure appended, here to THINGS.QUI (which
    # has room for both).
    with open(os.path.join(os.path.dirname(opts.gestures), "import_figure.gestures")) as f:
        import_lines = [line.replace("ANIMALS.QUI", "THINGS.QUI") for line in f if "ABOUTDLG" not in line]
    try:
        # Every tab open first: each reads the storage before any of the writes below.
        first = browser.open_page(url)
        a = wait_for_game(browser)
        second = browser.open_page(url)
        b = wait_for_game(browser)
        third = browser.open_page(url)
        c = wait_for_game(browser)
        fourth = browser.open_page(url)
        d = wait_for_game(browser)
        browser.use_tab(first)
        a.play("dialog ABOUTDLG 1")
        # File, Open: a file from the computer (the bytes of a bundled one, by a new name).
        a.play("menu 85")
        browser.wait_for("!!document.querySelector('dialog.files input.upload')")
        browser.evaluate(
            "(function(){var b=Module.FS.readFile('/home/player/pictures/SHAPES.QUI');"
            "var t=new DataTransfer();t.items.add(new File([b], %s));"
            "var u=document.querySelector('dialog.files input.upload');u.files=t.files;"
            "u.dispatchEvent(new Event('change'));})()" % json.dumps(name))
        browser.wait_for("!document.querySelector('dialog.files')")
        a.idle()
        # Its first figure, chosen in Select Picture.
        if browser.evaluate("!!document.querySelector('dialog[data-template=\"SELPIC\"]')"):
            a.play("dialog SELPIC 1")
        browser.wait_for("window.quiltoraStorageWritten()")
        uploaded = read_player_file(browser, name)
        if not uploaded:
            raise BrowserError("the upload did not reach the player's folder")
        original = read_player_file(browser, "THINGS.QUI")
        # The second tab plays on: the gestures given, then Page Down (the figure left
        # keeps its pieces: a write).
        browser.use_tab(second)
        with open(opts.gestures) as f:
            for line in f:
                b.play(line)
        b.play("key %d" % 0x22)
        browser.wait_for("window.quiltoraStorageWritten()")
        print("browser test: the second tab wrote %s" % browser.evaluate("JSON.stringify(window.quiltoraStored||[])"))
        browser.use_tab(first)
        browser.wait_for("!!document.querySelector('#storage-notice .notice-other-tab')", timeout=10)
        browser.send("Page.reload")
        time.sleep(0.2)
        wait_for_game(browser)
        kept = read_player_file(browser, name)
        # A figure appended to THINGS.QUI and a hint on it in a third tab, then the same
        # in a fourth, whose copies of both files are older by then.
        for tab, page in ((third, c), (fourth, d)):
            browser.use_tab(tab)
            page.files_dir = os.path.abspath(os.path.dirname(opts.gestures))
            page.play("dialog ABOUTDLG 1")
            for line in import_lines:
                page.play(line)
            browser.wait_for("window.quiltoraStorageWritten()")
            page.play("key %d" % ord("H"))
            browser.wait_for("window.quiltoraStorageWritten()")
        conflicts = browser.evaluate("JSON.stringify(window.quiltoraConflicts||[])")
        # What a fresh page finds stored.
        browser.use_tab(first)
        browser.send("Page.reload")
        time.sleep(0.2)
        wait_for_game(browser)
        things = read_player_file(browser, "THINGS.QUI")
        progress = read_any_file(browser, PROGRESS)
        del second, third, fourth
    except BrowserError as e:
        print("browser test: FAILED: %s" % e)
        print("  page: dialogs open: %s" % browser.evaluate(
            "Array.from(document.querySelectorAll('dialog[open]')).map(function(d){return d.className+' '+d.textContent}).join(', ')"))
        for line in browser.console()[-20:]:
            print("  page: " + line)
        return 1
    finally:
        browser.close()
        server.shutdown()
    if kept != uploaded:
        print("browser test: FAILED: after play in the other tab and a reload, %s %s"
              % (name, "is gone" if kept is None else "holds %d bytes, not %d" % (len(kept), len(uploaded))))
        return 1
    print("browser test: PASSED: %s, brought into one tab, kept its %d bytes through play in another and a reload"
          % (name, len(uploaded)))
    status = 0
    record = 294
    added = (len(things) - len(original)) // record if things and original else 0
    if not things or things[:len(original)] != original or len(things) != len(original) + 2 * record \
            or things[-record:] != things[-2 * record:-record]:
        print("browser test: FAILED: THINGS.QUI, %d bytes before, holds %s after a figure appended in each of two tabs"
              " (tabs told of a change made elsewhere: %s)"
              % (len(original or b""), "nothing" if things is None else "%d bytes (%d figures more)" % (len(things), added),
                 conflicts))
        status = 1
    else:
        print("browser test: PASSED: THINGS.QUI holds the figure appended in each of two tabs (%d bytes more)" % (2 * record))
    if hints_in(progress) != 2:
        print("browser test: FAILED: the progress holds %d hints after one in each of two tabs" % hints_in(progress))
        status = 1
    else:
        print("browser test: PASSED: the progress holds the hint taken in each of two tabs")
    return status


class Page:
    def __init__(self, browser, touch=False, files_dir="."):
        self.b = browser
        self.touch = touch
        self.fingers = []
        self.files_dir = os.path.abspath(files_dir)  # where upload-file finds its files
        rect = browser.evaluate("(function(){var c=document.getElementById('screen'),r=c.getBoundingClientRect();"
                                "return [r.left, r.top, c.width, c.height, window.devicePixelRatio||1];})()")
        self.left, self.top, self.width, self.height, self.dpr = rect

    def check_layout(self):
        # The board lies wholly in the area under the menu bar, and as large as it allows:
        # it fills the area's width or its height (to a device pixel).
        r = self.b.evaluate(
            "(function(){var a=document.getElementById('area').getBoundingClientRect(),"
            "c=document.getElementById('screen').getBoundingClientRect(),"
            "m=document.getElementById('menubar').getBoundingClientRect();"
            "return [a.left,a.top,a.right,a.bottom,c.left,c.top,c.right,c.bottom,m.bottom,"
            "document.documentElement.scrollHeight,window.innerHeight];})()")
        area, board, bar_bottom, page_height, window_height = r[0:4], r[4:8], r[8], r[9], r[10]
        slack = 1.0 / self.dpr + 0.01
        inside = (board[0] >= area[0] - 0.01 and board[1] >= area[1] - 0.01 and board[2] <= area[2] + 0.01
                  and board[3] <= area[3] + 0.01 and board[1] >= bar_bottom - 0.01)
        fills = board[2] - board[0] >= area[2] - area[0] - slack or board[3] - board[1] >= area[3] - area[1] - slack
        if not inside or not fills:
            raise BrowserError("the board %r does not fit the area %r under the menu bar (bottom %.1f) as large as it can"
                               % (board, area, bar_bottom))
        if page_height > window_height + 0.5:
            raise BrowserError("the page scrolls: %.1f px high in a window of %.1f" % (page_height, window_height))

    def at(self, x, y):
        # The page position that shows client pixel (x, y) most purely, as the shared
        # placement arithmetic finds it: the middle of its span of device pixels.
        vx = ((2 * x + 1) * self.width) // (2 * 640)
        vy = ((2 * y + 1) * self.height) // (2 * 480)
        return self.left + (vx + 0.5) / self.dpr, self.top + (vy + 0.5) / self.dpr

    def idle(self):
        # The game waits for input in its loop, or for an answer in a dialog it opened.
        self.b.wait_for("window.quiltoraIdle && (window.quiltoraIdle() ||"
                        " (window.quiltoraWaiting() && !!document.querySelector('dialog[open]')))", timeout=20)

    def tap_element(self, point):
        # A finger on the middle of a control of the page, lifted at once.
        self.b.touch("touchStart", [(point[0], point[1], 9)])
        self.b.touch("touchEnd", [])

    def finger(self, verb, x, y, keys):
        # The mouse gesture of the line, played as the finger gesture that stands for it:
        # a left press, its moves and release as a finger down, moving, lifted (a tap when
        # it does not move); a right click as a long press; a Shift + right click as a
        # two-finger tap. Moves without a button are hover, which a finger has not.
        px, py = self.at(x, y)
        if verb == "move":
            if keys & MK_LBUTTON:
                self.b.touch("touchMove", [(px, py, 1)])
        elif verb == "left-down":
            self.b.touch("touchStart", [(px, py, 1)])
        elif verb == "left-up":
            self.b.touch("touchEnd", [])
        elif verb == "right-down" and keys & MK_SHIFT:
            other = px + 40 if px + 40 < self.left + self.width / self.dpr else px - 40
            self.b.touch("touchStart", [(px, py, 1), (other, py, 2)])
        elif verb == "right-down":
            self.b.touch("touchStart", [(px, py, 1)])
            # Held still past the hold time: the turn comes while the finger stays down.
            time.sleep(0.65)
            self.b.wait_for("window.quiltoraTouchSettled() === false")
        elif verb == "right-up":
            self.b.touch("touchEnd", [])
        else:
            raise ValueError("no finger gesture for " + verb)
        if verb in ("left-up", "right-up"):
            self.b.wait_for("window.quiltoraTouchSettled()")
        self.idle()

    def click_point(self, point):
        if self.touch:
            self.tap_element(point)
            return
        self.b.mouse("mouseMoved", point[0], point[1])
        self.b.mouse("mousePressed", point[0], point[1], button="left", buttons=1, click_count=1)
        self.b.mouse("mouseReleased", point[0], point[1], button="left", buttons=0, click_count=1)

    def menu_row(self, ident):
        # As a player does it: a click (or tap) on the menu's title, on the row of a submenu
        # that holds it, then on the row itself beside its text (in the row's right margin).
        rows = self.b.evaluate(
            "(function(){var li=document.querySelector('#menubar li[data-id=\"%d\"]');if(!li) return null;"
            "document.querySelectorAll('#menubar [data-step]').forEach(function(e){delete e.dataset.step;});"
            "var path=[];for(var e=li.parentNode;e&&e.id!=='menubar';e=e.parentNode)"
            "if(e.classList.contains('top')||e.classList.contains('submenu'))path.unshift(e);"
            "path.forEach(function(e,i){e.dataset.step=i;});return path.length;})()" % ident)
        if rows is None:
            raise BrowserError("no menu row %d" % ident)
        for i in range(rows):
            point = self.b.evaluate(
                "(function(){var e=document.querySelector('#menubar [data-step=\"%d\"]'),"
                "l=e.querySelector(':scope > .label').getBoundingClientRect();"
                "return [l.left+l.width/2,l.top+l.height/2];})()" % i)
            self.click_point(point)
        point = self.b.evaluate(
            "(function(){var li=document.querySelector('#menubar li[data-id=\"%d\"]'),r=li.getBoundingClientRect();"
            "var x=r.right-4,y=r.top+r.height/2;"
            "return document.elementFromPoint(x,y)===li?[x,y]:null;})()" % ident)
        if not point:
            raise BrowserError("menu row %d: its right margin is not the row's own, or the menu did not open" % ident)
        self.click_point(point)
        self.idle()

    def type_in_files(self, text):
        # Real keys typed into the name box of the page's Open dialog, then Page Down and
        # the arrows in its list: they must stay in the dialog, and the box show the text.
        self.b.wait_for("!!document.querySelector('dialog.files')")
        point = self.b.evaluate(
            "(function(){var r=document.querySelector('dialog.files input.name').getBoundingClientRect();"
            "return [r.left+r.width/2,r.top+r.height/2];})()")
        self.click_point(point)
        for ch in text:
            code = {".": "Period", "-": "Minus"}.get(ch, "Digit" + ch if ch.isdigit() else "Key" + ch.upper())
            vk = {".": 0xBE, "-": 0xBD}.get(ch, ord(ch.upper()))
            self.b.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "code": code, "text": ch,
                                                   "windowsVirtualKeyCode": vk})
            self.b.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch, "code": code,
                                                   "windowsVirtualKeyCode": vk})
        shown = self.b.evaluate("document.querySelector('dialog.files input.name').value")
        if shown != text:
            raise BrowserError("the file dialog's name box shows %r after typing %r" % (shown, text))
        self.b.evaluate("document.querySelector('dialog.files select.list').focus()")
        for key, vk in (("PageDown", 0x22), ("ArrowDown", 0x28), ("PageUp", 0x21), ("ArrowLeft", 0x25)):
            for kind in ("rawKeyDown", "keyUp"):
                self.b.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key,
                                                       "windowsVirtualKeyCode": vk})
        time.sleep(0.1)
        self.idle()

    def mouse(self, kind, x, y, button, keys, click=0):
        buttons = (1 if keys & MK_LBUTTON else 0) | (2 if keys & MK_RBUTTON else 0)
        modifiers = (8 if keys & MK_SHIFT else 0) | (2 if keys & MK_CONTROL else 0)
        px, py = self.at(x, y)
        self.b.mouse(kind, px, py, button=button, buttons=buttons, modifiers=modifiers, click_count=click)
        self.idle()

    def press_in_dialog(self, template, ident):
        point = self.b.evaluate(
            "(function(){var e=document.querySelector('dialog[data-template=\"%s\"] [data-id=\"%d\"]');"
            "if(!e) return null; var r=e.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2];})()"
            % (template, ident))
        if not point:
            raise BrowserError("no button %d in an open dialog %s" % (ident, template))
        self.click_point(point)
        self.b.wait_for("!document.querySelector('dialog[data-template=\"%s\"]')" % template)
        self.idle()

    def key(self, vk, keys):
        # The page reads letters and digits from the key's code, the others from its name.
        if 0x41 <= vk <= 0x5A:
            code, key = "Key" + chr(vk), chr(vk).lower()
        elif 0x30 <= vk <= 0x39:
            code, key = "Digit" + chr(vk), chr(vk)
        elif 0x70 <= vk <= 0x7B:
            code = key = "F%d" % (vk - 0x6F)
        else:
            code = key = {0x1B: "Escape", 0x0D: "Enter", 0x21: "PageUp", 0x22: "PageDown", 0x23: "End",
                          0x24: "Home", 0x25: "ArrowLeft", 0x26: "ArrowUp", 0x27: "ArrowRight",
                          0x28: "ArrowDown"}[vk]
        modifiers = (8 if keys & MK_SHIFT else 0) | (2 if keys & MK_CONTROL else 0)
        for kind in ("keyDown", "keyUp"):
            self.b.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                   "windowsVirtualKeyCode": vk, "modifiers": modifiers})
        self.idle()

    def grid_item(self, template, ident, index):
        # A click (a tap on a finger's page) on the item's silhouette.
        point = self.b.evaluate(
            "(function(){var e=document.querySelector('dialog[data-template=\"%s\"] [data-id=\"%d\"]"
            " .cell[data-index=\"%d\"] canvas');"
            "if(!e) return null; e.scrollIntoView({block:'nearest'}); var r=e.getBoundingClientRect();"
            " return [r.left+r.width/2, r.top+r.height/2];})()" % (template, ident, index))
        if not point:
            raise BrowserError("no item %d in grid %d of an open dialog %s" % (index, ident, template))
        self.click_point(point)
        self.b.wait_for("!document.querySelector('dialog[data-template=\"%s\"]')" % template)
        self.idle()

    def type_in_dialog(self, template, ident, text):
        # As a player does it: a click into the box, End, Backspace over what it shows,
        # then the text key by key.
        point = self.b.evaluate(
            "(function(){var e=document.querySelector('dialog[data-template=\"%s\"] input[data-id=\"%d\"]');"
            "if(!e) return null; var r=e.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2, e.value.length];})()"
            % (template, ident))
        if not point:
            raise BrowserError("no edit box %d in an open dialog %s" % (ident, template))
        self.b.mouse("mouseMoved", point[0], point[1])
        self.b.mouse("mousePressed", point[0], point[1], button="left", buttons=1, click_count=1)
        self.b.mouse("mouseReleased", point[0], point[1], button="left", buttons=0, click_count=1)
        for key, vk in [("End", 0x23)] + [("Backspace", 0x08)] * int(point[2]):
            for kind in ("rawKeyDown", "keyUp"):
                self.b.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key, "windowsVirtualKeyCode": vk})
        for ch in text:
            code = "Digit" + ch if ch.isdigit() else "Key" + ch.upper()
            self.b.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "code": code, "text": ch,
                                                   "windowsVirtualKeyCode": ord(ch.upper())})
            self.b.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch, "code": code,
                                                   "windowsVirtualKeyCode": ord(ch.upper())})
        shown = self.b.evaluate(
            "document.querySelector('dialog[data-template=\"%s\"] input[data-id=\"%d\"]').value" % (template, ident))
        if shown != text:
            raise BrowserError("the edit box %d of %s shows %r after typing %r" % (ident, template, shown, text))
        self.idle()

    def play(self, line):
        words = line.split("#", 1)[0].split()
        if not words:
            return
        verb, args = words[0], words[1:]
        if verb == "dialog":
            self.press_in_dialog(args[0], int(args[1]))
            return
        if verb == "choose-file":
            self.b.wait_for("!!document.querySelector('dialog.files')")
            self.b.evaluate("(function(){var d=document.querySelector('dialog.files');"
                            "d.querySelector('input.name').value=%s;"
                            "d.querySelector('button[data-answer=\"1\"]').click();})()" % json.dumps(args[0]))
            self.b.wait_for("!document.querySelector('dialog.files')")
            self.idle()
            return
        if verb == "upload-file":
            # The page's own picker: the file from the computer (beside the gestures) is
            # handed to its file input, as a player choosing it there does.
            self.b.wait_for("!!document.querySelector('dialog.files input.upload')")
            doc = self.b.send("DOM.getDocument", {"depth": 0})
            node = self.b.send("DOM.querySelector", {"nodeId": doc["root"]["nodeId"],
                                                     "selector": "dialog.files input.upload"})
            self.b.send("DOM.setFileInputFiles", {"nodeId": node["nodeId"],
                                                  "files": [os.path.join(self.files_dir, args[0])]})
            self.b.wait_for("!document.querySelector('dialog.files')")
            self.idle()
            return
        if verb == "type":
            self.type_in_dialog(args[0], int(args[1]), args[2])
            return
        if verb == "key":
            self.key(int(args[0]), int(args[1]) if len(args) > 1 else 0)
            return
        if verb == "grid-item":
            self.grid_item(args[0], int(args[1]), int(args[2]))
            return
        if verb == "menu-row":
            self.menu_row(int(args[0]))
            return
        if verb == "type-in-files":
            self.type_in_files(args[0])
            return
        if verb == "menu":
            self.b.evaluate("document.querySelector('#menubar [data-id=\"%d\"]').click()" % int(args[0]))
            self.idle()
            return
        x, y = int(args[0]), int(args[1])
        keys = int(args[2]) if len(args) > 2 else 0
        if self.touch and verb in ("move", "left-down", "left-up", "right-down", "right-up"):
            if verb == "left-down":
                keys |= MK_LBUTTON
            elif verb == "right-down":
                keys |= MK_RBUTTON
            self.finger(verb, x, y, keys)
            return
        if verb == "move":
            self.mouse("mouseMoved", x, y, "none", keys)
        elif verb == "left-down":
            self.mouse("mousePressed", x, y, "left", keys | MK_LBUTTON, 1)
        elif verb == "left-up":
            self.mouse("mouseReleased", x, y, "left", keys, 1)
        elif verb == "right-down":
            self.mouse("mousePressed", x, y, "right", keys | MK_RBUTTON, 1)
        elif verb == "right-up":
            self.mouse("mouseReleased", x, y, "right", keys, 1)
        else:
            raise ValueError("unknown gesture " + verb)

    def canvas_rgb(self):
        data = self.b.evaluate(
            "(function(){var c=document.getElementById('screen');"
            "var d=c.getContext('2d').getImageData(0,0,c.width,c.height).data;var s='';"
            "for(var i=0;i<d.length;i+=4)s+=String.fromCharCode(d[i],d[i+1],d[i+2]);return btoa(s);})()")
        return base64.b64decode(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page_dir")
    ap.add_argument("gestures")
    ap.add_argument("player", help="the play_gestures tool")
    ap.add_argument("folder", help="the headless run's current folder")
    ap.add_argument("--out", default=None, help="folder for the two frames as PNG when they differ")
    ap.add_argument("--compare-file", metavar="NAME", default=None)
    ap.add_argument("--missing", metavar="NAME", default=None,
                    help="serve the page without NAME: it must say so (no gestures are played)")
    ap.add_argument("--two-tabs", action="store_true",
                    help="a file uploaded in one tab must survive play in a second tab and a reload")
    ap.add_argument("--full-storage", action="store_true",
                    help="every storage write fails as with a full quota: the game must play on and say so")
    ap.add_argument("--sounds", action="store_true",
                    help="the page must have played through Web Audio as many sounds as the headless run")
    ap.add_argument("--page", nargs=2, type=int, metavar=("WIDTH", "HEIGHT"), default=None,
                    help="the page's size in CSS pixels (otherwise the browser window's)")
    ap.add_argument("--scale", type=int, default=1, help="device pixels per CSS pixel of --page")
    ap.add_argument("--touch", action="store_true",
                    help="a touch screen: the mouse gestures are played as the finger gestures that stand for them")
    ap.add_argument("--screenshot", metavar="PNG", default=None, help="the whole page at the end, as a PNG")
    opts = ap.parse_args()

    chromium = find_chromium()
    if not chromium:
        print("browser test: SKIPPED (no chromium on PATH)")
        return 0
    if opts.missing:
        return missing_file(opts, chromium)
    if opts.two_tabs:
        return two_tabs(opts, chromium)
    server = serve(opts.page_dir)
    browser = Browser(chromium)
    unkept = None
    try:
        browser.open_page("http://127.0.0.1:%d/index.html" % server.server_address[1],
                          size=opts.page, touch=opts.touch, scale=opts.scale,
                          init_script=FULL_STORAGE if opts.full_storage else None)
        browser.wait_for("window.quiltoraFirstPaint > 0", timeout=60)
        browser.wait_for("!!document.querySelector('dialog[data-template=\"ABOUTDLG\"]')")
        first_paint = browser.evaluate("window.quiltoraFirstPaint")
        page = Page(browser, touch=opts.touch, files_dir=os.path.dirname(opts.gestures))
        page.idle()
        page.check_layout()
        with open(opts.gestures) as f:
            for line in f:
                page.play(line)
        page.check_layout()
        if opts.screenshot:
            browser.screenshot(opts.screenshot)
        shown = page.canvas_rgb()
        width, height = int(page.width), int(page.height)
        if opts.sounds:
            # The game goes on while a sound plays; wait for the last one to start.
            browser.wait_for("window.quiltoraSoundsPending() === 0")
            if not browser.evaluate("window.quiltoraIdleWhileSounding"):
                raise BrowserError("the game never took input while a sound played: each sound held it up")
        if opts.full_storage:
            browser.wait_for("!!document.querySelector('#storage-notice .notice-unkept')", timeout=10)
            unkept = browser.evaluate("document.querySelector('#storage-notice .notice-unkept').textContent")
        sounds_started = browser.evaluate("window.quiltoraSoundsStarted()")
        steps = browser.evaluate("window.quiltoraDragSteps")
        kept = None
        if opts.compare_file:
            # The storage is written out once the game is idle; then the page starts afresh.
            browser.wait_for("window.quiltoraStorageWritten && window.quiltoraStorageWritten()")
            browser.send("Page.reload")
            time.sleep(0.2)
            browser.wait_for("window.quiltoraIdle && window.quiltoraIdle()", timeout=60)
            kept = base64.b64decode(browser.evaluate(
                "(function(){var b=Module.FS.readFile('/home/player/pictures/' + %s);var s='';"
                "for(var i=0;i<b.length;i++)s+=String.fromCharCode(b[i]);return btoa(s);})()"
                % json.dumps(opts.compare_file)))
    except BrowserError as e:
        print("browser test: FAILED: %s" % e)
        for line in browser.console()[-20:]:
            print("  page: " + line)
        return 1
    finally:
        browser.close()
        server.shutdown()

    # The same gestures on the headless back end, the frame scaled as the canvas shows it.
    expected_path = os.path.join(opts.folder, "expected.ppm")
    import subprocess
    # A player's folders of its own, empty as the fresh page's storage is.
    env = dict(os.environ, HOME=os.path.abspath(opts.folder))
    for var, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                     ("XDG_STATE_HOME", ".local/state"), ("XDG_CACHE_HOME", ".cache")):
        env[var] = os.path.join(env["HOME"], sub)
    run = subprocess.run([os.path.abspath(opts.player), os.path.abspath(opts.gestures), expected_path, "--shown", str(width),
                          str(height)], cwd=opts.folder, env=env,
                         stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print("browser test: FAILED: the headless run of the gestures failed")
        return 1
    _, _, expected = read_ppm(expected_path)
    headless_sounds = int(run.stdout.split("sounds ", 1)[1].split()[0])

    print("browser test: page load to first paint %.1f ms" % first_paint)
    if steps:
        steps = sorted(steps)
        print("browser test: drag step in the page (event to canvas), median %.3f ms over %d steps"
              % (steps[len(steps) // 2], len(steps)))
    if len(shown) != len(expected):
        print("browser test: FAILED: the canvas has %d pixels, the headless frame %d"
              % (len(shown) // 3, len(expected) // 3))
        return 1
    differ = [i for i in range(0, len(shown), 3) if shown[i:i + 3] != expected[i:i + 3]]
    if differ:
        xs = [(i // 3) % width for i in differ]
        ys = [(i // 3) // width for i in differ]
        print("browser test: FAILED: %d pixels differ, within x %d..%d, y %d..%d"
              % (len(differ), min(xs), max(xs), min(ys), max(ys)))
        if opts.out:
            os.makedirs(opts.out, exist_ok=True)
            write_png(os.path.join(opts.out, "browser.png"), width, height, shown)
            write_png(os.path.join(opts.out, "headless.png"), width, height, expected)
            print("browser test: both frames are in " + opts.out)
        return 1
    if opts.sounds:
        if headless_sounds == 0 or sounds_started != headless_sounds:
            print("browser test: FAILED: the page played %d sounds through Web Audio, the headless run %d"
                  % (sounds_started, headless_sounds))
            return 1
        print("browser test: PASSED: the page played the %d sounds of the headless run through Web Audio"
              % headless_sounds)
    if opts.full_storage:
        print("browser test: PASSED: with the storage full the game played on and said: " + unkept)
    if opts.compare_file:
        with open(os.path.join(opts.folder, opts.compare_file), "rb") as f:
            written = f.read()
        if kept != written:
            print("browser test: FAILED: after a reload %s holds %d bytes, the headless run wrote %d"
                  % (opts.compare_file, len(kept), len(written)))
            return 1
        print("browser test: PASSED: after a reload %s holds the %d bytes the headless run wrote"
              % (opts.compare_file, len(written)))
    print("browser test: PASSED: the canvas equals the headless frame, shown at %d x %d" % (width, height))
    return 0


if __name__ == "__main__":
    sys.exit(main())
