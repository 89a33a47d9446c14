// The browser side of the web back end: the canvas, the HTML menu bar, dialogs, message
// boxes, file dialogs, Web Audio, the help page and the browser's storage. The C++ side
// (web_backend.cpp) calls these; input goes back through the qw_* functions it exports.
//
// The game's loops block (GetMessage, DialogBox, MessageBox): qw_wait suspends the wasm
// stack with Asyncify until an input event wakes it, so the browser keeps running.

mergeInto(LibraryManager.library, {
  $QW__deps: ['$FS'],
  $QW: {
    wake: null,      // Asyncify's wake-up of a qw_wait in progress
    forInput: false, // that wait is the message loop's
    pending: false,  // an event arrived while the game was not waiting
    answer: 0,       // the answer of the modal service open (0: none yet)
    answerText: '',
    editText: '',    // what the player typed into an edit box, until the game reads it
    dialogs: {},     // hdlg -> dialog element
    factor: 1,       // CSS pixels per dialog pixel (a whole number of device pixels)
    scale: 1,        // CSS pixels per board pixel
    firstPaint: 0,
    audio: null,
    buffers: {},     // sound -> promise of its decoded samples
    sounding: 0,     // sounds asked for and not yet at their end
    source: null,    // the sound playing
    sourceDone: null,
    help: null,
    menuOpen: null,

    el: function(tag, cls, text) {
      var e = document.createElement(tag);
      if (cls) e.className = cls;
      if (text !== undefined) e.textContent = text;
      return e;
    },
    // "&File" shows as "File" with the F underlined; "\t" parts go to the right.
    label: function(text) {
      var span = QW.el('span', 'label');
      for (var i = 0; i < text.length; ++i) {
        var c = text[i];
        if (c === '&' && i + 1 < text.length) {
          if (text[i + 1] === '&') { span.appendChild(document.createTextNode('&')); ++i; continue; }
          var u = QW.el('u', '', text[i + 1]);
          span.appendChild(u);
          if (!span.dataset.key) span.dataset.key = text[i + 1].toLowerCase();
          ++i;
        } else {
          span.appendChild(document.createTextNode(c));
        }
      }
      return span;
    },
    plain: function(text) { return text.replace(/&(&?)/g, '$1'); },
    // Input reached the game's queue: resume its loop once this event handler is done.
    notify: function() {
      if (QW.wake) {
        var w = QW.wake;
        QW.wake = null;
        Promise.resolve().then(function() { w(); });
      } else {
        QW.pending = true;
      }
    },
    keys: function(e) {
      var k = 0;
      if (e.buttons & 1) k |= 1;   // MK_LBUTTON
      if (e.buttons & 2) k |= 2;   // MK_RBUTTON
      if (e.buttons & 4) k |= 16;  // MK_MBUTTON
      if (e.shiftKey) k |= 4;      // MK_SHIFT
      if (e.ctrlKey) k |= 8;       // MK_CONTROL
      return k;
    },
    // Device pixels from the top-left corner of the area under the menu bar.
    areaPoint: function(e) {
      var r = document.getElementById('area').getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
      return [Math.floor((e.clientX - r.left) * dpr), Math.floor((e.clientY - r.top) * dpr)];
    },
    syncing: 0,      // writes to IndexedDB under way
    soundsStarted: 0,
    moveStart: 0,    // when the last drag step reached the game (for the measurements)
    mouse: function(e, msg) {
      var p = QW.areaPoint(e);
      if (Module._qw_mouse(msg, QW.keys(e), p[0], p[1], e.timeStamp || 0)) {
        if (msg === 0x200 && (e.buttons & 1)) QW.moveStart = performance.now();
        QW.notify();
      }
    },
    // ---- Pointers: mouse, pen and touch ----
    // A mouse or a pen is passed on as it comes, button by button. A finger has no second
    // button and no hover, so its gestures are recognised here and passed on as the mouse
    // gestures they stand for:
    // - a tap (lifted before the hold time, within the click wobble) is a left click where
    //   the finger went down;
    // - a finger that travels further than the wobble before the hold time drags: the left
    //   button goes down where it touched, and follows it until it lifts;
    // - a finger held still for the hold time is a right click there, at once (the piece
    //   turns under the finger); that finger does nothing more until it lifts, so a long
    //   press never also drags;
    // - a second finger before the first has dragged or been held makes a two-finger tap:
    //   when the fingers lift, a Shift + right click where the first went down (the piece
    //   goes back to the bar). Fingers that wander past the wobble meanwhile cancel it.
    // The wobble and the hold time are the desktop's drag distance and drag time
    // (platform/pointer_filter.h), in the same screen pixels.
    touchWobble: 3,
    touchHoldMs: 500,
    touch: null,     // the finger gesture under way: {id, x, y, time, state, timer, fingers}
    downMessages: {0: 0x201, 2: 0x204, 1: 0x207},
    upMessages: {0: 0x202, 2: 0x205, 1: 0x208},
    buttonBits: {0: 1, 1: 4, 2: 2},
    // Moves and releases are followed over the whole page, so that a window holding the
    // capture hears of them outside the drawing too; elsewhere on the page (a menu, a
    // dialog) they are the page's own.
    forGame: function(e) {
      return e.target === Module.canvas || e.target === document.getElementById('area') || !!Module._qw_captured();
    },
    pointerDown: function(e) {
      e.preventDefault();
      if (e.pointerType === 'touch') { QW.touchDown(e); return; }
      var msg = QW.downMessages[e.button];
      if (msg) QW.mouse(e, msg);
    },
    pointerMove: function(e) {
      if (e.pointerType === 'touch') { QW.touchMove(e); return; }
      if (!QW.forGame(e)) return;
      // A second button pressed or released while another is held comes as a move.
      if (e.button >= 0 && QW.buttonBits[e.button]) {
        var down = (e.buttons & QW.buttonBits[e.button]) !== 0;
        var msg = (down ? QW.downMessages : QW.upMessages)[e.button];
        if (msg) QW.mouse(e, msg);
        return;
      }
      QW.mouse(e, 0x200);
    },
    pointerUp: function(e) {
      if (e.pointerType === 'touch') { QW.touchUp(e, false); return; }
      var msg = QW.upMessages[e.button];
      if (msg && QW.forGame(e)) QW.mouse(e, msg);
    },
    pointerCancel: function(e) {
      if (e.pointerType === 'touch') QW.touchUp(e, true);
    },
    // A stand-in for a mouse event at a finger's place.
    fingerEvent: function(x, y, buttons, shift, time) {
      return {clientX: x, clientY: y, buttons: buttons, shiftKey: !!shift, ctrlKey: false, timeStamp: time};
    },
    fingerTravel: function(t, e) {
      var dpr = window.devicePixelRatio || 1;
      return Math.round((Math.abs(e.clientX - t.x) + Math.abs(e.clientY - t.y)) * dpr);
    },
    touchDown: function(e) {
      var t = QW.touch;
      if (!t) {
        t = QW.touch = {id: e.pointerId, x: e.clientX, y: e.clientY, lastX: e.clientX, lastY: e.clientY,
                        time: e.timeStamp || 0,
                        state: 'pending', fingers: {}};
        t.fingers[e.pointerId] = {x: e.clientX, y: e.clientY};
        t.timer = setTimeout(QW.touchHeld, QW.touchHoldMs);
        return;
      }
      t.fingers[e.pointerId] = {x: e.clientX, y: e.clientY};
      if (t.state === 'pending') { clearTimeout(t.timer); t.state = 'two'; }
    },
    touchHeld: function() {
      var t = QW.touch;
      if (!t || t.state !== 'pending') return;
      t.state = 'held';
      var now = performance.now();
      QW.mouse(QW.fingerEvent(t.x, t.y, 2, false, now), 0x204);
      QW.mouse(QW.fingerEvent(t.x, t.y, 0, false, now), 0x205);
    },
    touchMove: function(e) {
      var t = QW.touch;
      if (!t || !t.fingers[e.pointerId]) return;
      if (t.state === 'two') {
        var f = t.fingers[e.pointerId];
        if (QW.fingerTravel(f, e) > QW.touchWobble) t.state = 'done';
        return;
      }
      if (e.pointerId !== t.id) return;
      if (t.state === 'pending') {
        if (QW.fingerTravel(t, e) <= QW.touchWobble) return;
        clearTimeout(t.timer);
        t.state = 'drag';
        QW.mouse(QW.fingerEvent(t.x, t.y, 1, false, t.time), 0x201);
      }
      if (t.state !== 'drag') return;
      t.lastX = e.clientX;
      t.lastY = e.clientY;
      QW.mouse(QW.fingerEvent(e.clientX, e.clientY, 1, false, e.timeStamp || 0), 0x200);
    },
    touchUp: function(e, cancelled) {
      var t = QW.touch;
      if (!t || !t.fingers[e.pointerId]) return;
      var time = e.timeStamp || 0;
      if (e.pointerId === t.id && t.state === 'pending') {
        clearTimeout(t.timer);
        t.state = 'done';
        if (!cancelled) {
          QW.mouse(QW.fingerEvent(t.x, t.y, 1, false, t.time), 0x201);
          QW.mouse(QW.fingerEvent(t.x, t.y, 0, false, time), 0x202);
        }
      } else if (e.pointerId === t.id && t.state === 'drag') {
        t.state = 'done';
        // A drag the browser took away still ends with the button up, where it was last.
        var x = cancelled ? t.lastX : e.clientX, y = cancelled ? t.lastY : e.clientY;
        QW.mouse(QW.fingerEvent(x, y, 0, false, time), 0x202);
      }
      delete t.fingers[e.pointerId];
      if (Object.keys(t.fingers).length) return;
      if (t.state === 'two' && !cancelled) {
        QW.mouse(QW.fingerEvent(t.x, t.y, 2, true, time), 0x204);
        QW.mouse(QW.fingerEvent(t.x, t.y, 0, true, time), 0x205);
      }
      clearTimeout(t.timer);
      QW.touch = null;
    },
    // Whether the game waits with no finger gesture left undecided (for the browser test).
    touchSettled: function() { return !QW.touch; },

    // Alt and an underlined letter opens that menu of the bar (or chooses that command on
    // it); while a menu is open its underlined letters choose its items, as on the desktop.
    menuKey: function(e) {
      if (e.ctrlKey || e.metaKey || e.key.length !== 1 || document.querySelector('dialog[open]')) return false;
      var letter = e.key.toLowerCase();
      function keyed(nodes) {
        for (var i = 0; i < nodes.length; ++i) {
          var l = nodes[i].querySelector(':scope > .label');
          if (l && l.dataset.key === letter && !nodes[i].classList.contains('grayed')) return nodes[i];
        }
        return null;
      }
      var bar = document.getElementById('menubar'), open = QW.menuOpen;
      if (open) {
        var list = open.querySelector(':scope > ul.menu');
        var sub = list.querySelector('li.submenu.keyed > ul.menu');
        var item = keyed((sub || list).querySelectorAll(':scope > li'));
        if (!item) return e.altKey;
        e.preventDefault();
        if (item.classList.contains('submenu')) item.classList.add('keyed');
        else item.click();
        return true;
      }
      if (!e.altKey) return false;
      var top = keyed(bar.querySelectorAll(':scope > .top'));
      if (!top) return false;
      e.preventDefault();
      if (top.classList.contains('command')) top.click();
      else { top.classList.add('open'); QW.menuOpen = top; }
      return true;
    },
    // ---- Menus by the arrow keys ----
    // While a menu is open: Up and Down move through its rows (grayed ones too, as on the
    // desktop, never the separators), Right opens the row's submenu or goes on to the next
    // menu of the bar, Left closes the submenu or goes back one menu, Enter chooses the row.
    menuRows: function(list) {
      return Array.prototype.filter.call(list.querySelectorAll(':scope > li'),
                                         function(li) { return !li.classList.contains('separator'); });
    },
    menuOpenTop: function(top) {
      QW.closeMenus();
      if (!top) return;
      if (top.classList.contains('command')) return;
      top.classList.add('open');
      QW.menuOpen = top;
      var rows = QW.menuRows(top.querySelector(':scope > ul.menu'));
      if (rows.length) rows[0].classList.add('active');
    },
    menuArrowKey: function(e) {
      var open = QW.menuOpen;
      if (!open || e.altKey || e.ctrlKey || e.metaKey) return false;
      var list = open.querySelector(':scope > ul.menu');
      var keyed = list.querySelector('li.submenu.keyed');
      var current = keyed ? keyed.querySelector(':scope > ul.menu') : list;
      var rows = QW.menuRows(current), active = current.querySelector(':scope > li.active');
      var index = rows.indexOf(active);
      var tops = Array.prototype.filter.call(document.querySelectorAll('#menubar > .top'),
                                             function(t) { return !t.classList.contains('command'); });
      function select(i) {
        if (active) active.classList.remove('active');
        if (rows.length) rows[(i + rows.length) % rows.length].classList.add('active');
      }
      if (e.key === 'ArrowDown') select(index + 1);
      else if (e.key === 'ArrowUp') select(index < 0 ? -1 : index - 1);
      else if (e.key === 'ArrowRight' && active && active.classList.contains('submenu')) {
        active.classList.add('keyed');
        var inner = QW.menuRows(active.querySelector(':scope > ul.menu'));
        if (inner.length) inner[0].classList.add('active');
      } else if (e.key === 'ArrowLeft' && keyed) {
        current.querySelectorAll('li.active').forEach(function(li) { li.classList.remove('active'); });
        keyed.classList.remove('keyed');
      } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
        var at = tops.indexOf(open), step = e.key === 'ArrowRight' ? 1 : -1;
        QW.menuOpenTop(tops[(at + step + tops.length) % tops.length]);
      } else if (e.key === 'Enter' && active) {
        if (active.classList.contains('submenu')) {
          active.classList.add('keyed');
        } else {
          active.click();
        }
      } else {
        return false;
      }
      e.preventDefault();
      return true;
    },
    closeMenus: function() {
      document.querySelectorAll('#menubar li.keyed, #menubar li.active').forEach(function(li) {
        li.classList.remove('keyed');
        li.classList.remove('active');
      });
      if (QW.menuOpen) QW.menuOpen.classList.remove('open');
      QW.menuOpen = null;
    },
    // The game hears the area's size when it changed (the observer also tells the size it
    // was first seen at, which the game has already).
    layout: function() {
      var w = QW.viewW, h = QW.viewH;
      QW.measure();
      if (w !== QW.viewW || h !== QW.viewH) Module._qw_view_size(QW.viewW, QW.viewH);
    },
    measure: function() {
      var area = document.getElementById('area'), dpr = window.devicePixelRatio || 1;
      QW.viewW = Math.floor(area.clientWidth * dpr);
      QW.viewH = Math.floor(area.clientHeight * dpr);
    },
    status: function(text) {
      var s = document.getElementById('status');
      if (s) s.textContent = text;
    },
    modal: function(cls, title) {
      var d = QW.el('dialog', cls);
      if (title !== null) d.appendChild(QW.el('div', 'title', title));
      var body = QW.el('div', 'body');
      d.appendChild(body);
      document.body.appendChild(d);
      return [d, body];
    },
    finish: function(d, answer, text) {
      if (d.open) d.close();
      d.remove();
      QW.answer = answer;
      QW.answerText = text || '';
      QW.notify();
    },
    // A figure grid: a cell for every figure, its silhouette drawn on a canvas of the
    // screen's own pixels and its lines of text under it; a click or tap plays it, the
    // keys that move the selection go to the game (the page's key handler).
    figureGrid: function(c, f) {
      var g = c.grid, e = QW.el('div', 'grid'), dpr = window.devicePixelRatio || 1;
      e.tabIndex = 0;
      e.setAttribute('role', 'listbox');
      e.style.gridTemplateColumns = 'repeat(' + g.columns + ', 1fr)';
      g.outlines.forEach(function(outlines, i) {
        var cell = QW.el('div', 'cell'), canvas = QW.el('canvas');
        cell.setAttribute('role', 'option');
        cell.dataset.index = i;
        canvas.style.width = (g.thumbWidth * f) + 'px';
        canvas.style.height = (g.thumbHeight * f) + 'px';
        canvas.width = Math.round(g.thumbWidth * f * dpr);
        canvas.height = Math.round(g.thumbHeight * f * dpr);
        var ctx = canvas.getContext('2d');
        ctx.setTransform(canvas.width / g.frameWidth, 0, 0, canvas.height / g.frameHeight, 0, 0);
        // One path for the whole figure: pieces that share an edge show no seam.
        ctx.beginPath();
        outlines.forEach(function(p) {
          ctx.moveTo(p[0], p[1]);
          for (var k = 2; k < p.length; k += 2) ctx.lineTo(p[k], p[k + 1]);
          ctx.closePath();
        });
        ctx.fillStyle = '#000';
        ctx.fill('nonzero');
        cell.appendChild(canvas);
        cell.appendChild(QW.el('div', 'label'));
        cell.addEventListener('click', function() {
          if (Module._qw_grid_choose(c.hctl, i)) QW.notify();
        });
        e.appendChild(cell);
      });
      QW.showGrid(e, g);
      setTimeout(function() { e.focus(); }, 0);
      return e;
    },

    showGrid: function(e, g) {
      var cells = e.querySelectorAll('.cell');
      g.texts.forEach(function(text, i) {
        if (!cells[i]) return;
        var label = cells[i].querySelector('.label');
        if (label.textContent !== text) label.textContent = text;
        var selected = i === g.selection;
        cells[i].classList.toggle('selected', selected);
        cells[i].setAttribute('aria-selected', selected ? 'true' : 'false');
        if (selected && e.isConnected) cells[i].scrollIntoView({block: 'nearest'});
      });
    },

    dialogPlace: function(d, x, y) {
      var r = Module.canvas.getBoundingClientRect();
      var left = Math.round(r.left + x * QW.scale), top = Math.round(r.top + y * QW.scale);
      // A dialog grown for fingers stays on the screen.
      if (QW.fingerScreen()) {
        left = Math.max(0, Math.min(left, window.innerWidth - d.offsetWidth));
        top = Math.max(0, Math.min(top, window.innerHeight - d.offsetHeight));
      }
      d.style.left = left + 'px';
      d.style.top = top + 'px';
    },
    // A touch screen or a narrow one (as the page's style sheet tells them apart).
    fingerScreen: function() {
      return !!(window.matchMedia && window.matchMedia('(pointer: coarse), (max-width: 600px)').matches);
    },
    // CSS pixels per dialog pixel: the board's whole factor; on a finger's screen at least
    // as much as lets the dialog fill the screen's width or height (less a margin), so that
    // its buttons are large enough to hit.
    fingerFactor: function(t) {
      var f = QW.factor;
      if (!QW.fingerScreen() || !t.w || !t.h) return f;
      var fit = Math.min((window.innerWidth - 16) / t.w, (window.innerHeight - 16) / t.h, 1.5);
      return Math.max(f, fit);
    }
  },

  qw_init__deps: ['$QW'],
  qw_init: function() {
    var canvas = Module.canvas = document.getElementById('screen');
    var area = document.getElementById('area');
    area.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // Mouse, pen and touch all come as pointer events; QW.pointerDown and its neighbours
    // (the pointer section below) turn them into the game's button messages.
    area.addEventListener('pointerdown', function(e) { QW.closeMenus(); QW.pointerDown(e); });
    window.addEventListener('pointermove', QW.pointerMove);
    window.addEventListener('pointerup', QW.pointerUp);
    window.addEventListener('pointercancel', QW.pointerCancel);
    // The wheel over the board turns the piece under the pointer: whole notches of 120,
    // however finely the device reports (pixels and lines are counted as a notch per 100
    // pixels or 3 lines, the usual step).
    QW.wheelRest = 0;
    canvas.addEventListener('wheel', function(e) {
      e.preventDefault();
      var unit = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 120 : 1.2;
      QW.wheelRest += -e.deltaY * unit;
      var notches = QW.wheelRest > 0 ? Math.floor(QW.wheelRest / 120) : -Math.floor(-QW.wheelRest / 120);
      if (!notches) return;
      QW.wheelRest -= notches * 120;
      var p = QW.areaPoint(e);
      if (Module._qw_wheel(notches * 120, QW.keys(e), p[0], p[1])) QW.notify();
    }, {passive: false});
    // For the browser test: whether the game waits for input with nothing left to do, and
    // how long each drag step took from the event to the drawing on the canvas.
    window.quiltoraIdle = function() { return !!QW.wake && !QW.pending && QW.forInput; };
    window.quiltoraWaiting = function() { return !!QW.wake && !QW.pending; };
    window.quiltoraTouchSettled = QW.touchSettled;
    window.quiltoraDragSteps = [];
    window.quiltoraSoundsStarted = function() { return QW.soundsStarted; };
    window.quiltoraSoundsPending = function() { return QW.sounding || 0; };
    window.quiltoraIdleWhileSounding = false;
    window.quiltoraStorageWritten = function() { return QW.syncing === 0 && window.quiltoraIdle(); };
    window.addEventListener('blur', function() { if (Module._qw_lose_capture()) QW.notify(); });
    // Keys as virtual-key codes: the game's accelerator tables (and Esc and Enter in its
    // dialogs) decide which reach it, as on the desktop.
    window.addEventListener('keydown', function(e) {
      // The page's own dialogs (Open, Save As, message boxes) keep every key they are
      // typed: their boxes and lists, Esc and Enter are the browser's to handle.
      if (document.querySelector('dialog.files[open], dialog.message[open]')) return;
      if (QW.menuArrowKey(e) || QW.menuKey(e)) return;
      var vk = 0, m;
      if ((m = /^Key([A-Z])$/.exec(e.code))) vk = m[1].charCodeAt(0);
      else if ((m = /^Digit([0-9])$/.exec(e.code))) vk = m[1].charCodeAt(0);
      else if ((m = /^F([0-9]+)$/.exec(e.key)) && +m[1] >= 1 && +m[1] <= 12) vk = 0x6F + +m[1];
      else if (e.key === 'PageUp') vk = 0x21;
      else if (e.key === 'PageDown') vk = 0x22;
      else if (e.key === 'Home') vk = 0x24;
      else if (e.key === 'End') vk = 0x23;
      else if (e.key === 'Escape') vk = 0x1B;
      else if (e.key === 'Enter') vk = 0x0D;
      else if (e.key === 'Tab') vk = 0x09;
      else if (e.key === 'Backspace') vk = 0x08;
      else if (e.key === 'Delete') vk = 0x2E;
      else if (e.key === 'ArrowLeft') vk = 0x25;
      else if (e.key === 'ArrowUp') vk = 0x26;
      else if (e.key === 'ArrowRight') vk = 0x27;
      else if (e.key === 'ArrowDown') vk = 0x28;
      if (e.key === 'Escape') QW.closeMenus();
      if (!vk) return;
      var mods = (e.shiftKey ? 4 : 0) | (e.ctrlKey ? 8 : 0);
      if (Module._qw_key(vk, mods)) {
        e.preventDefault();
        QW.notify();
      }
    });
    document.addEventListener('pointerdown', function(e) {
      if (!e.target.closest || !e.target.closest('#menubar')) QW.closeMenus();
    });
    // The area changes size with the window and with the menu bar (which is made after the
    // first layout, and may wrap to a second line on a narrow screen): the board always
    // fits below it.
    if (window.ResizeObserver) new ResizeObserver(function() { QW.layout(); }).observe(area);
    else window.addEventListener('resize', QW.layout);
    QW.layout();
  },

  // The area's size in device pixels now (width * 65536 + height), as the page laid it out
  // with the menu bar just made: the board's first size.
  qw_measure_view__deps: ['$QW'],
  qw_measure_view: function() {
    QW.measure();
    return QW.viewW * 65536 + QW.viewH;
  },

  qw_place_canvas__deps: ['$QW'],
  // The canvas holds the board at its shown size in device pixels, one canvas pixel to a
  // screen pixel; dialogs are shown at the whole factor below it.
  qw_place_canvas: function(x, y, width, height, dialogFactor) {
    var c = Module.canvas, dpr = window.devicePixelRatio || 1;
    QW.factor = dialogFactor / dpr;
    QW.scale = width / 640 / dpr;
    if (c.width !== width) c.width = width;
    if (c.height !== height) c.height = height;
    c.style.left = (x / dpr) + 'px';
    c.style.top = (y / dpr) + 'px';
    c.style.width = (width / dpr) + 'px';
    c.style.height = (height / dpr) + 'px';
    // An open dialog keeps its place over the board.
    Object.keys(QW.dialogs).forEach(function(h) {
      var d = QW.dialogs[h];
      QW.dialogPlace(d, +d.dataset.x, +d.dataset.y);
    });
  },

  // Shown pixels of the board, already in the canvas's byte order (r, g, b, 255).
  qw_present_view__deps: ['$QW'],
  qw_present_view: function(ptr, stride, x, y, w, h) {
    if (w <= 0 || h <= 0) return;
    var canvas = Module.canvas, ctx = QW.viewContext || (QW.viewContext = canvas.getContext('2d'));
    // The copy is the canvas's size: the canvas takes the rectangle straight from the wasm's
    // memory, with no copy made here (the view is made anew when the memory or size moved).
    var v = QW.viewImage;
    if (!v || v.data.buffer !== HEAPU8.buffer || QW.viewPtr !== ptr || v.width !== stride || v.height !== canvas.height) {
      v = QW.viewImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, stride * canvas.height * 4), stride, canvas.height);
      QW.viewPtr = ptr;
    }
    ctx.putImageData(v, 0, 0, x, y, w, h);
    if (!QW.firstPaint) {
      QW.firstPaint = performance.now();
      window.quiltoraFirstPaint = QW.firstPaint;
    }
  },

  qw_wait__deps: ['$QW'],
  // forInput: the game's message loop waits for input (rather than a message box, a file
  // dialog or a sound waiting for its end).
  qw_wait: function(forInput) {
    QW.forInput = !!forInput;
    // For the browser test: the game took input while a sound was still to play.
    if (forInput && QW.sounding) window.quiltoraIdleWhileSounding = true;
    return Asyncify.handleSleep(function(wakeUp) {
      if (QW.moveStart) {
        window.quiltoraDragSteps.push(performance.now() - QW.moveStart);
        QW.moveStart = 0;
      }
      if (QW.pending) {
        QW.pending = false;
        setTimeout(wakeUp, 0);
        return;
      }
      QW.wake = wakeUp;
    });
  },

  qw_present__deps: ['$QW'],
  qw_present: function(target, ptr, stride, x, y, w, h) {
    var canvas = document.getElementById('frame-' + target);
    if (!canvas || w <= 0 || h <= 0) return;
    var ctx = canvas.getContext('2d');
    var img = ctx.createImageData(w, h);
    var out = new Uint32Array(img.data.buffer);
    // Surface pixels are 0x00bbggrr: in memory r, g, b, 0; the canvas wants alpha 255.
    var base = (ptr >> 2) + y * stride + x;
    for (var row = 0; row < h; ++row) {
      var src = base + row * stride, dst = row * w;
      for (var col = 0; col < w; ++col) out[dst + col] = HEAPU32[src + col] | 0xFF000000;
    }
    ctx.putImageData(img, x, y);
  },

  qw_set_caption: function(text) { document.title = UTF8ToString(text); },

  qw_set_cursor: function(wait) { document.body.classList.toggle('waiting', !!wait); },

  // The menu bar from the model: [{text, id, checked, grayed, separator, popup, right, items}].
  qw_set_menu__deps: ['$QW'],
  qw_set_menu: function(json) {
    var items = JSON.parse(UTF8ToString(json));
    var bar = document.getElementById('menubar');
    bar.textContent = '';
    QW.menuOpen = null;
    function command(item, li) {
      li.addEventListener('click', function(e) {
        e.stopPropagation();
        if (item.grayed) return;
        QW.closeMenus();
        if (Module._qw_menu(item.id)) QW.notify();
      });
    }
    function list(items) {
      var ul = QW.el('ul', 'menu');
      items.forEach(function(item) {
        var li = QW.el('li');
        if (item.separator) { li.className = 'separator'; ul.appendChild(li); return; }
        var parts = item.text.split('\t');
        li.appendChild(QW.el('span', 'check', item.checked ? '\u2713' : ''));
        li.appendChild(QW.label(parts[0]));
        li.appendChild(QW.el('span', 'right', parts.slice(1).join(' ')));
        if (item.grayed) li.classList.add('grayed');
        if (item.popup) {
          li.classList.add('submenu');
          li.appendChild(list(item.items));
          // A tap (or a click) on the row opens its submenu where no pointer hovers.
          li.addEventListener('click', function(e) {
            e.stopPropagation();
            if (!item.grayed) li.classList.toggle('keyed');
          });
        } else {
          li.dataset.id = item.id;
          command(item, li);
        }
        ul.appendChild(li);
      });
      return ul;
    }
    items.forEach(function(item) {
      var top = QW.el('div', 'top');
      top.appendChild(QW.label(item.text));
      if (item.right) top.classList.add('right-end');
      if (item.grayed) top.classList.add('grayed');
      if (item.popup) {
        top.dataset.menu = QW.plain(item.text);
        top.appendChild(list(item.items));
        // Only the menu's own title opens and closes it; a press on one of its rows (on the
        // text or beside it) leaves it open so that the row's click chooses the row.
        top.addEventListener('pointerdown', function(e) {
          if (e.target.closest('ul.menu')) { e.preventDefault(); return; }
          var open = QW.menuOpen === top;
          QW.closeMenus();
          if (!open) { top.classList.add('open'); QW.menuOpen = top; }
          e.preventDefault();
        });
        top.addEventListener('pointerenter', function(e) {
          if (e.pointerType === 'touch') return;
          if (QW.menuOpen && QW.menuOpen !== top) {
            QW.closeMenus();
            top.classList.add('open');
            QW.menuOpen = top;
          }
        });
      } else {
        top.dataset.id = item.id;
        top.classList.add('command');
        command(item, top);
      }
      bar.appendChild(top);
    });
  },

  // A dialog of the layer: {hdlg, caption, x, y, w, h, framed, controls: [{hctl, kind,
  // text, id, x, y, w, h, enabled, align, tabstop}]} in client pixels.
  qw_open_dialog__deps: ['$QW'],
  qw_open_dialog: function(json) {
    var t = JSON.parse(UTF8ToString(json)), f = QW.fingerFactor(t);
    var m = QW.modal('layer', t.captioned ? t.caption : null), d = m[0], body = m[1];
    d.dataset.hdlg = t.hdlg;
    if (t.name) d.dataset.template = t.name;
    body.style.width = (t.w * f) + 'px';
    body.style.height = (t.h * f) + 'px';
    body.style.fontSize = (8 * f) + 'pt';
    t.controls.forEach(function(c) {
      var e;
      if (c.kind === 'button') {
        e = QW.el('button', '', QW.plain(c.text));
        e.disabled = !c.enabled;
        e.tabIndex = c.tabstop ? 0 : -1;
        e.addEventListener('click', function() {
          if (Module._qw_dialog_button(t.hdlg, c.id)) QW.notify();
        });
      } else if (c.kind === 'edit') {
        e = QW.el('input');
        e.type = 'text';
        e.spellcheck = false;
        e.value = c.text;
        if (c.center) e.style.textAlign = 'center';
        // What the player types is the control's text, as the dialog reads it; Enter
        // reaches the dialog as a key (the page's key handler).
        e.addEventListener('input', function() {
          QW.editText = e.value;
          if (Module._qw_edit_changed(c.hctl)) QW.notify();
        });
      } else if (c.kind === 'text') {
        e = QW.el('div', 'static', QW.plain(c.text));
        e.style.textAlign = c.align;
      } else if (c.kind === 'icon') {
        e = QW.el('img', 'icon');
        e.src = 'quiltoras.png';
        c.w = 32; c.h = 32;
      } else if (c.kind === 'grid') {
        e = QW.figureGrid(c, f);
      } else if (c.kind === 'frame') {
        e = QW.el('canvas', 'frame');
        e.id = 'frame-' + c.hctl;
        e.width = c.w;
        e.height = c.h;
      } else {
        return;
      }
      e.dataset.hctl = c.hctl;
      if (c.id >= 0) e.dataset.id = c.id;
      e.style.left = (c.x * f) + 'px';
      e.style.top = (c.y * f) + 'px';
      e.style.width = (c.w * f) + 'px';
      e.style.height = (c.h * f) + 'px';
      body.appendChild(e);
    });
    if (t.framed) d.classList.add('framed');
    // Esc goes to the dialog manager as a key (Cancel), never straight to the browser.
    d.addEventListener('cancel', function(e) { e.preventDefault(); });
    QW.dialogs[t.hdlg] = d;
    d.dataset.x = t.x;
    d.dataset.y = t.y;
    d.showModal();
    QW.dialogPlace(d, t.x, t.y);
  },

  qw_close_dialog__deps: ['$QW'],
  qw_close_dialog: function(hdlg) {
    var d = QW.dialogs[hdlg];
    if (!d) return;
    delete QW.dialogs[hdlg];
    if (d.open) d.close();
    d.remove();
  },

  // A figure grid's texts and selection changed: {selection, texts}.
  qw_update_grid__deps: ['$QW'],
  qw_update_grid: function(hdlg, hctl, json) {
    var d = QW.dialogs[hdlg];
    if (!d) return;
    var e = d.querySelector('[data-hctl="' + hctl + '"]');
    if (e) QW.showGrid(e, JSON.parse(UTF8ToString(json)));
  },

  qw_update_control__deps: ['$QW'],
  qw_update_control: function(hdlg, hctl, text, enabled) {
    var d = QW.dialogs[hdlg];
    if (!d) return;
    var e = d.querySelector('[data-hctl="' + hctl + '"]');
    if (!e) return;
    var s = UTF8ToString(text);
    if (e.tagName === 'BUTTON') { e.textContent = QW.plain(s); e.disabled = !enabled; }
    else if (e.tagName === 'INPUT') { e.value = s; e.disabled = !enabled; }
    else if (e.classList.contains('static')) e.textContent = QW.plain(s);
  },

  // The text of the edit box the player just typed into (qw_edit_changed asks for it).
  qw_edit_text__deps: ['$QW'],
  qw_edit_text: function(buf, size) { stringToUTF8(QW.editText, buf, size); },

  qw_answer: function() { return QW.answer; },
  qw_answer_text: function(buf, size) { stringToUTF8(QW.answerText, buf, size); },

  // A message box: style's low four bits the buttons, the next four the icon. The answer
  // (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7) arrives through qw_answer.
  qw_message_box__deps: ['$QW'],
  qw_message_box: function(text, caption, style) {
    QW.answer = 0;
    var m = QW.modal('message', UTF8ToString(caption)), d = m[0], body = m[1];
    var icons = {0x10: ['stop', '\u26D4'], 0x20: ['question', '?'], 0x30: ['exclamation', '!'], 0x40: ['asterisk', 'i']};
    var icon = icons[style & 0xF0];
    var row = QW.el('div', 'row');
    if (icon) row.appendChild(QW.el('span', 'mbicon ' + icon[0], icon[1]));
    row.appendChild(QW.el('div', 'text', UTF8ToString(text)));
    body.appendChild(row);
    var buttons = QW.el('div', 'buttons');
    var kinds = (style & 0x0F) === 4 ? [['Yes', 6], ['No', 7]]
              : (style & 0x0F) === 1 ? [['OK', 1], ['Cancel', 2]] : [['OK', 1]];
    kinds.forEach(function(k) {
      var b = QW.el('button', '', k[0]);
      b.dataset.answer = k[1];
      b.addEventListener('click', function() { QW.finish(d, k[1]); });
      buttons.appendChild(b);
    });
    body.appendChild(buttons);
    var escape = kinds.length === 1 ? 1 : kinds[1][1];
    d.addEventListener('cancel', function(e) { e.preventDefault(); QW.finish(d, escape); });
    d.showModal();
    buttons.firstChild.focus();
  },

  // Open and Save As over the player's folder in the browser's storage. Open also takes a
  // file from the computer, copied into that folder; the answer is the chosen path.
  qw_file_dialog__deps: ['$QW'],
  qw_file_dialog: function(json) {
    var req = JSON.parse(UTF8ToString(json));
    QW.answer = 0;
    var m = QW.modal('files', req.title || (req.save ? 'Save As' : 'Open')), d = m[0], body = m[1];
    var dir = req.dir;
    var patterns = req.filters.map(function(f) { return f[1]; });
    var filter = Math.max(0, Math.min(patterns.length - 1, req.filterIndex - 1));
    var nameBox = QW.el('input', 'name');
    nameBox.type = 'text';
    nameBox.spellcheck = false;
    var listBox = QW.el('select', 'list');
    listBox.size = 10;
    function matches(name) {
      var p = patterns[filter] || '*.*';
      return p.split(';').some(function(one) {
        if (one === '*.*' || one === '*') return true;
        var ext = one.replace(/^\*/, '').toLowerCase();
        return name.toLowerCase().endsWith(ext);
      });
    }
    function fill() {
      listBox.textContent = '';
      var names = [];
      try {
        names = FS.readdir(dir).filter(function(n) {
          if (n === '.' || n === '..') return false;
          try { return FS.isFile(FS.stat(dir + '/' + n).mode) && matches(n); } catch (e) { return false; }
        }).sort();
      } catch (e) {}
      names.forEach(function(n) { listBox.appendChild(QW.el('option', '', n)); });
    }
    listBox.addEventListener('change', function() { nameBox.value = listBox.value; });
    listBox.addEventListener('dblclick', function() { if (listBox.value) { nameBox.value = listBox.value; accept(); } });
    body.appendChild(QW.el('label', '', 'File name:'));
    body.appendChild(nameBox);
    body.appendChild(listBox);
    var types = QW.el('select', 'types');
    req.filters.forEach(function(f, i) {
      var o = QW.el('option', '', f[0]);
      o.value = i;
      types.appendChild(o);
    });
    types.value = filter;
    types.addEventListener('change', function() { filter = +types.value; fill(); });
    body.appendChild(types);
    var note = QW.el('div', 'note', req.save
        ? 'Files are kept in this browser; a saved picture file is also offered as a download.'
        : 'Files kept in this browser. Add one from your computer:');
    body.appendChild(note);
    if (!req.save) {
      var upload = QW.el('input', 'upload');
      upload.type = 'file';
      // The extensions the filters name, in both cases (every file when one names all).
      var exts = [];
      patterns.forEach(function(p) {
        p.split(';').forEach(function(one) {
          if (one === '*.*' || one === '*') return;
          var ext = one.replace(/^\*/, '');
          [ext.toLowerCase(), ext.toUpperCase()].forEach(function(e) { if (exts.indexOf(e) < 0) exts.push(e); });
        });
      });
      upload.accept = exts.join(',');
      upload.addEventListener('change', function() {
        var file = upload.files && upload.files[0];
        if (!file) return;
        file.arrayBuffer().then(function(buf) {
          var name = file.name.replace(/[\/\\]/g, '_');
          try {
            FS.writeFile(dir + '/' + name, new Uint8Array(buf));
          } catch (e) {
            QW.status('Could not keep ' + name + ' in the browser storage.');
            return;
          }
          QW.finish(d, 1, dir + '/' + name);
        });
      });
      body.appendChild(upload);
    }
    var buttons = QW.el('div', 'buttons');
    var ok = QW.el('button', '', 'OK'), cancel = QW.el('button', '', 'Cancel');
    ok.dataset.answer = 1;
    cancel.dataset.answer = 2;
    buttons.appendChild(ok);
    buttons.appendChild(cancel);
    body.appendChild(buttons);
    function exists(path) { try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; } }
    function accept() {
      var name = nameBox.value.trim().replace(/[\/\\]/g, '_');
      if (!name) return;
      var path = dir + '/' + name;
      if (!req.save && !exists(path)) {
        note.textContent = name + '\nFile not found.';
        return;
      }
      if (req.save && req.createPrompt && !exists(path) &&
          !window.confirm(path + '\nThis file does not exist.\nCreate the file?')) return;
      QW.finish(d, 1, path);
    }
    ok.addEventListener('click', accept);
    nameBox.addEventListener('keydown', function(e) { if (e.key === 'Enter') { e.preventDefault(); accept(); } });
    cancel.addEventListener('click', function() { QW.finish(d, 2); });
    d.addEventListener('cancel', function(e) { e.preventDefault(); QW.finish(d, 2); });
    fill();
    d.showModal();
    nameBox.focus();
  },

  // Plays a sound through Web Audio and returns at once: the game goes on while it plays,
  // and a new sound cuts the one before short. The game's own sounds are fetched from the
  // server the first time Sound plays one (the page loads none at the start); any other
  // file comes from the page's files.
  qw_play_sound__deps: ['$QW'],
  qw_play_sound: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try {
      if (!QW.audio) QW.audio = new Ctx();
    } catch (e) { return; }
    var ctx = QW.audio;
    if (ctx.state === 'suspended') ctx.resume();
    var bundled = /^\/data\/sounds\/([^\/]+)$/.exec(path);
    var key = bundled ? 'sounds/' + bundled[1] : path;
    QW.sounding++;
    function settle() { QW.sounding--; }
    function play(buffer) {
      if (!buffer || ctx.state !== 'running') { settle(); return; }
      if (QW.source) { try { QW.source.onended = null; QW.source.stop(); } catch (e) {} QW.sourceDone(); }
      var src = ctx.createBufferSource();
      src.buffer = buffer;
      src.connect(ctx.destination);
      QW.source = src;
      QW.sourceDone = function() { if (QW.source === src) QW.source = null; settle(); };
      src.onended = function() { QW.sourceDone(); };
      src.start();
      QW.soundsStarted++;
    }
    if (!QW.buffers[key]) {
      var bytes = bundled
        ? fetch(key).then(function(r) { if (!r.ok) throw new Error(key); return r.arrayBuffer(); })
        : Promise.resolve().then(function() { return FS.readFile(path).slice().buffer; });
      QW.buffers[key] = bytes.then(function(b) {
        return new Promise(function(ok, bad) { ctx.decodeAudioData(b, ok, bad); });
      });
      QW.buffers[key].catch(function() { delete QW.buffers[key]; });
    }
    QW.buffers[key].then(play, function() { settle(); });
  },

  // Help: the help file as a page of its own, at the topic asked for.
  qw_help__deps: ['$QW'],
  qw_help: function(quit, key) {
    if (quit) {
      if (QW.help && !QW.help.closed) QW.help.close();
      QW.help = null;
      return;
    }
    var topic = UTF8ToString(key);
    var url = 'help.html#' + encodeURIComponent(topic);
    var w = window.open(url, 'quiltoras-help');
    if (w) { QW.help = w; try { w.location.hash = topic; } catch (e) {} }
    else QW.status('The help page was blocked: open help.html#' + topic);
  },

  // A picture file the game wrote goes back to the player as a download.
  qw_offer_download__deps: ['$QW'],
  qw_offer_download: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    try {
      var data = FS.readFile(path);
      var a = QW.el('a');
      a.href = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
      a.download = path.split('/').pop();
      document.body.appendChild(a);
      a.click();
      setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 10000);
      QW.status('Saved ' + a.download + ': kept in this browser and offered as a download.');
    } catch (err) {
      QW.status('Could not offer ' + path + ' as a download.');
    }
  },

  // Decodes an image file's bytes with the browser's own decoders; the answer (IDOK, or
  // IDCANCEL with the reason in answerText) arrives through qw_answer, the pixels (R, G,
  // B, A bytes, unpremultiplied) through qw_image_pixels.
  qw_decode_image__deps: ['$QW'],
  qw_decode_image: function(ptr, len) {
    QW.answer = 0;
    QW.image = null;
    function fail(why) { QW.answerText = why; QW.answer = 2; QW.notify(); }
    try {
      var blob = new Blob([HEAPU8.slice(ptr, ptr + len)]);
      createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then(function(bmp) {
        try {
          var c = document.createElement('canvas');
          c.width = bmp.width;
          c.height = bmp.height;
          var ctx = c.getContext('2d', {willReadFrequently: true});
          ctx.drawImage(bmp, 0, 0);
          QW.image = {w: bmp.width, h: bmp.height, data: ctx.getImageData(0, 0, bmp.width, bmp.height).data};
          bmp.close();
          QW.answer = 1;
          QW.notify();
        } catch (e) {
          fail('the browser could not read its pixels');
        }
      }, function() { fail('it is not an image the browser can read'); });
    } catch (e) {
      fail('it is not an image the browser can read');
    }
  },
  qw_image_width: function() { return QW.image ? QW.image.w : 0; },
  qw_image_height: function() { return QW.image ? QW.image.h : 0; },
  qw_image_pixels__deps: ['$QW'],
  qw_image_pixels: function(ptr) {
    if (QW.image) HEAPU8.set(QW.image.data, ptr);
    QW.image = null;
  },

  qw_game_ended__deps: ['$QW'],
  qw_game_ended: function() {
    document.body.classList.add('ended');
    QW.status('The game has ended. Reload the page to play again.');
  }
});
