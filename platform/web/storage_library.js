// The player's folder in the browser's storage (IndexedDB), file by file.
//
// The folder lives in memory (MEMFS) while the page runs. Each file is a record of its own
// with a version; a tab writes only the files it changed, and only over the version it
// last read or wrote, so that two tabs open at once never write a stale copy over the
// other's. The game's own locks on a file (a picture file it appends to, its progress)
// are shared locks of the browser (Web Locks) held from the read to the write: taking one
// first brings the file in memory up to the version another tab stored, so that the game
// adds its figure or its counts to that copy, as its copies on one desktop do to the
// file; letting go stores the file before the next tab may take it. A file written
// without a lock (one brought in from the computer) keeps the other tab's change if it
// came first (this tab says so). The tabs tell each other of every write.
//
// A write that fails (the storage full, or refused) never holds the game up: the game
// goes on with its files in memory, and the page says once that they cannot be kept.

mergeInto(LibraryManager.library, {
  $QS__deps: ['$FS', '$QW', '$PATH_FS'],
  $QS: {
    root: '/home/player',
    db: null,          // the open database, null when the storage cannot be used
    known: {},         // path -> the stored version this tab last read or wrote
    dirty: {},         // path -> true: written in memory, not yet in the storage
    said: {},          // which notices the page has shown (each once)
    channel: null,
    tab: '',           // this tab's name, in every version it writes (set at the start)
    count: 0,
    records: [],       // [path, bytes, version] read from the storage, until the game starts
    loaded: false,
    ready: null,       // the game's wake-up, waiting for the read to end
    writing: false,  // a write under way
    again: false,    // more to write once it ends
    afterWrite: [],  // to call once the dirty files are written (or cannot be)
    held: {},        // path -> {count, release}: the shared locks the game holds
    base: {},        // path -> the bytes of the version in `known`

    notice: function(kind, text) {
      if (QS.said[kind]) return;
      QS.said[kind] = true;
      var box = document.getElementById('storage-notice');
      if (!box) {
        // Over a corner of the board, so that the board keeps its size and place; the
        // player puts it away with its button.
        box = document.createElement('div');
        box.id = 'storage-notice';
        var close = document.createElement('button');
        close.className = 'close';
        close.textContent = '\u00D7';
        close.title = 'Close';
        close.addEventListener('click', function() { box.remove(); });
        box.appendChild(close);
        (document.getElementById('area') || document.body).appendChild(box);
      }
      var line = document.createElement('div');
      line.className = 'notice-' + kind;
      line.textContent = text;
      box.appendChild(line);
    },
    cannotKeep: function(why) {
      QS.notice('unkept', why + ': your files and progress cannot be kept in this browser. ' +
                'The game goes on with them in memory until the page is left.');
    },
    relative: function(path) { return path.indexOf(QS.root + '/') === 0 ? path.slice(QS.root.length + 1) : null; },
    // The stored name of a path the game gave (relative to its folder, or by a link).
    storedName: function(path) {
      var abs = PATH_FS.resolve(path), cut = abs.lastIndexOf('/');
      var dir = abs.slice(0, cut) || '/';
      try { dir = FS.lookupPath(dir, {follow: true}).path; } catch (e) {}
      return QS.relative(dir + '/' + abs.slice(cut + 1));
    },
    same: function(a, b) {
      if (!a || !b || a.length !== b.length) return false;
      for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
      return true;
    },
    // Brings the file in memory up to the version stored last (by any tab); done() either way.
    refresh: function(rel, done) {
      var get;
      try { get = QS.db.transaction('files', 'readonly').objectStore('files').get(rel); } catch (e) { done(); return; }
      get.onsuccess = function() {
        var r = get.result, version = r ? r.version : undefined;
        if (version !== QS.known[rel]) {
          try {
            if (r) QS.writeLocal(rel, r.data);
            else FS.unlink(QS.root + '/' + rel);
          } catch (e) {}
          QS.known[rel] = version;
          QS.base[rel] = r ? r.data : undefined;
          window.quiltoraRefreshed = (window.quiltoraRefreshed || []).concat([rel]);
        }
        done();
      };
      get.onerror = function(e) { if (e && e.preventDefault) e.preventDefault(); done(); };
    },
    writeLocal: function(rel, data) {
      var path = QS.root + '/' + rel, dir = path.slice(0, path.lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.writeFile(path, data);
    },
    // A folder kept by the earlier whole-folder storage: its files come over once.
    olderFolder: function(done) {
      var req;
      try { req = indexedDB.open(QS.root); } catch (e) { done({}); return; }
      req.onupgradeneeded = function(e) { e.target.transaction.abort(); };
      req.onerror = function(e) { if (e.preventDefault) e.preventDefault(); done({}); };
      req.onsuccess = function() {
        var db = req.result, files = {};
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done({}); return; }
        var cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = function() {
          var c = cursor.result;
          if (!c) { db.close(); done(files); return; }
          var rel = QS.relative(String(c.key));
          if (rel && c.value && c.value.contents) files[rel] = new Uint8Array(c.value.contents);
          c.continue();
        };
        cursor.onerror = function() { db.close(); done(files); };
      };
    },
    // Reads every stored file into memory; done() either way.
    load: function(done) {
      var finished = false;
      function finish() { if (!finished) { finished = true; done(); } }
      // Some browsers leave open() unanswered in private windows.
      var guard = setTimeout(function() { QS.db = null; QS.cannotKeep('The browser storage does not answer'); finish(); }, 8000);
      function end() { clearTimeout(guard); finish(); }
      if (!window.indexedDB) { QS.cannotKeep('This browser has no storage for pages (IndexedDB)'); end(); return; }
      var req;
      try { req = indexedDB.open('quiltoras-player', 1); } catch (e) { QS.cannotKeep('The browser storage is not allowed'); end(); return; }
      var fresh = false;
      req.onupgradeneeded = function() { fresh = true; req.result.createObjectStore('files'); };
      req.onerror = function(e) { if (e.preventDefault) e.preventDefault(); QS.cannotKeep('The browser storage is not allowed'); end(); };
      req.onsuccess = function() {
        var db = req.result;
        db.onversionchange = function() { db.close(); };
        var tx = db.transaction('files', 'readonly'), cursor = tx.objectStore('files').openCursor();
        var any = false;
        cursor.onsuccess = function() {
          var c = cursor.result;
          if (!c) return;
          any = true;
          QS.records.push([c.key, c.value.data, c.value.version]);
          c.continue();
        };
        tx.oncomplete = function() {
          QS.db = db;
          if (any || !fresh) { end(); return; }
          QS.olderFolder(function(files) {
            for (var rel in files) QS.records.push([rel, files[rel], undefined]);
            end();
          });
        };
        tx.onerror = function(e) { if (e.preventDefault) e.preventDefault(); QS.cannotKeep('The browser storage could not be read'); end(); };
      };
    },
    start: function() {
      QS.tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
      try {
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
      } catch (e) {}
      if (window.BroadcastChannel) {
        QS.channel = new BroadcastChannel('quiltoras-player');
        QS.channel.onmessage = function(e) {
          if (!e.data || e.data.tab === QS.tab) return;
          QS.notice('other-tab', 'The game is open in another tab too, and files or progress changed there. ' +
                    'Reload this page to see them.');
        };
      }
      QS.load(function() {
        QS.loaded = true;
        var ready = QS.ready;
        QS.ready = null;
        if (ready) ready();
      });
    },
    // Writes the dirty files (and removals) over the versions this tab knows.
    // One write at a time, so that each reads the versions the one before left.
    // done(): called once the files dirty now are written, or cannot be.
    flush: function(done) {
      if (done) QS.afterWrite.push(done);
      if (QS.writing) { QS.again = true; return; }
      var paths = Object.keys(QS.dirty);
      function told() {
        var calls = QS.afterWrite;
        QS.afterWrite = [];
        calls.forEach(function(f) { f(); });
      }
      if (!QS.db || !paths.length) { told(); return; }
      var tx;
      try { tx = QS.db.transaction('files', 'readwrite'); } catch (e) { QS.cannotKeep('The browser storage cannot be written'); told(); return; }
      var store = tx.objectStore('files'), done = {}, conflicts = [], unchanged = [], failed = false;
      var kept = {};  // rel -> the bytes written
      QW.syncing++;
      QS.writing = true;
      function next() {
        QS.writing = false;
        if (QS.again) { QS.again = false; QS.flush(); } else told();
      }
      function fail(e) {
        if (failed) return;
        failed = true;
        var quota = e && (e.name === 'QuotaExceededError' || /quota/i.test(String(e.message || e)));
        QS.cannotKeep(quota ? 'The browser storage is full' : 'The browser storage cannot be written');
        try { tx.abort(); } catch (x) {}
      }
      paths.forEach(function(rel) {
        var get = store.get(rel);
        get.onsuccess = function() {
          if (failed) return;
          var stored = get.result ? get.result.version : undefined;
          if (stored !== QS.known[rel]) { conflicts.push(rel); done[rel] = stored; return; }
          var path = QS.root + '/' + rel, data = null;
          try { data = FS.readFile(path); } catch (e) {}
          // As stored already (brought in from another tab's write, or locked and left as it was).
          if (data && stored !== undefined && QS.same(data, QS.base[rel])) { unchanged.push(rel); done[rel] = stored; return; }
          var version = QS.tab + '.' + (++QS.count);
          try {
            if (data) store.put({data: data, version: version}, rel);
            else if (get.result) store.delete(rel);
          } catch (e) { fail(e); return; }
          done[rel] = data ? version : undefined;
          kept[rel] = data || undefined;
        };
      });
      tx.oncomplete = function() {
        QW.syncing--;
        var written = [];
        for (var rel in done) {
          delete QS.dirty[rel];
          if (conflicts.indexOf(rel) >= 0 || unchanged.indexOf(rel) >= 0) continue;
          QS.known[rel] = done[rel];
          QS.base[rel] = kept[rel];
          written.push(rel);
        }
        if (conflicts.length)
          QS.notice('conflict', 'Changed in another tab meanwhile, and kept as that tab left it: ' + conflicts.join(', ') +
                    '. Reload this page to go on from there.');
        if (written.length && QS.channel) QS.channel.postMessage({tab: QS.tab, written: written});
        // For the browser test: what this tab wrote, and what it found changed by another.
        window.quiltoraStored = (window.quiltoraStored || []).concat(written);
        window.quiltoraConflicts = (window.quiltoraConflicts || []).concat(conflicts);
        next();
      };
      tx.onabort = tx.onerror = function(e) {
        if (e && e.preventDefault) e.preventDefault();
        if (tx.onabort === null) return;
        tx.onabort = tx.onerror = null;
        QW.syncing--;
        fail(tx.error || (e && e.target && e.target.error));
        next();
      };
    }
  },

  // The storage is read while the wasm and the data are still loading (it is ready
  // sooner); the game's start waits for the read to end, then takes the files.
  $QS__postset: 'QS.start();',
  qw_mount_storage__deps: ['$QS'],
  qw_mount_storage: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      function mount() {
        FS.mkdirTree(QS.root);
        QS.records.forEach(function(r) {
          try {
            QS.writeLocal(r[0], r[1]);
            if (r[2] === undefined) QS.dirty[r[0]] = true;  // from the older storage: written anew
            else { QS.known[r[0]] = r[2]; QS.base[r[0]] = r[1]; }
          } catch (e) {}
        });
        QS.records = [];
        window.quiltoraStorageReady = performance.now();
        setTimeout(wakeUp, 0);
      }
      if (QS.loaded) mount();
      else QS.ready = mount;
    });
  },

  // The game takes its lock on a file (see the top): waits for the shared lock, then for
  // the file to be brought up to the version stored last. A lock this tab holds already
  // is held once more.
  qw_lock_file__deps: ['$QS', '$PATH_FS'],
  qw_lock_file: function(path) {
    var rel = QS.storedName(UTF8ToString(path));
    return Asyncify.handleSleep(function(wakeUp) {
      if (!rel || !QS.db) { wakeUp(); return; }
      var held = QS.held[rel];
      if (held) { held.count++; wakeUp(); return; }
      held = QS.held[rel] = {count: 1, release: null};
      var woken = false;
      function refresh() { QS.refresh(rel, function() { if (!woken) { woken = true; wakeUp(); } }); }
      if (!navigator.locks) { refresh(); return; }  // pages served to another machine over http
      navigator.locks.request('quiltoras-file:' + rel, function() {
        return new Promise(function(release) { held.release = release; refresh(); });
      }).catch(refresh);
    });
  },

  // The game let go of its lock: the file is stored, then the shared lock is let go.
  qw_unlock_file__deps: ['$QS', '$PATH_FS'],
  qw_unlock_file: function(path) {
    var rel = QS.storedName(UTF8ToString(path)), held = rel && QS.held[rel];
    if (!held || --held.count > 0) return;
    delete QS.held[rel];
    QS.dirty[rel] = true;
    function release() { if (held.release) held.release(); }
    try { QS.flush(release); } catch (e) { release(); QS.cannotKeep('The browser storage cannot be written'); }
  },

  // written, removed: the paths the game changed since the last write, one a line.
  qw_store_files__deps: ['$QS'],
  qw_store_files: function(written, removed) {
    (UTF8ToString(written) + '\n' + UTF8ToString(removed)).split('\n').forEach(function(path) {
      var rel = QS.relative(path);
      if (rel) QS.dirty[rel] = true;
    });
    try { QS.flush(); } catch (e) { QS.cannotKeep('The browser storage cannot be written'); }
  }
});
