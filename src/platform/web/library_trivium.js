// The browser side of the web backends: what the C++ code asks of the page through
// emscripten's JavaScript library mechanism. Every entry is a small, synchronous call;
// anything the browser does asynchronously (fetch, IndexedDB) is polled from C++.
mergeInto(LibraryManager.library, {
  // ---- Downloads through fetch -----------------------------------------------------
  // A transfer is a job in this table until C++ forgets it. state: 0 running, 1 done,
  // 2 failed. The browser follows redirects itself and applies its cross-origin rules:
  // an answer it refuses to show us is a network error here.
  $TriviumFetches: {next: 1, jobs: {}},

  trivium_fetch_start__deps: ['$TriviumFetches'],
  trivium_fetch_start: function(urlPtr, maxBytes, connectMs, idleMs) {
    var url = UTF8ToString(urlPtr);
    var id = TriviumFetches.next++;
    var job = {state: 0, error: '', bytes: null, controller: new AbortController(), timer: 0};
    TriviumFetches.jobs[id] = job;
    function fail(message) {
      if (job.state !== 0) return;
      job.state = 2;
      job.error = message;
      clearTimeout(job.timer);
      job.controller.abort();
    }
    // A silent server must not hold a transfer for ever: no answer within the connect
    // time, or no byte within the idle time, ends it.
    function arm(ms, message) {
      clearTimeout(job.timer);
      job.timer = setTimeout(function() { fail(message); }, ms);
    }
    var overLimit = 'body over ' + maxBytes + ' bytes';
    arm(connectMs, 'timed out: no answer within ' + (connectMs / 1000) + ' s');
    fetch(url, {signal: job.controller.signal, credentials: 'same-origin', redirect: 'follow'})
      .then(function(response) {
        if (job.state !== 0) return;
        if (!response.ok) return fail('HTTP ' + response.status);
        var announced = Number(response.headers.get('Content-Length'));
        if (announced > maxBytes) return fail(overLimit);
        var idle = 'timed out: nothing received for ' + (idleMs / 1000) + ' s';
        arm(idleMs, idle);
        var reader = response.body.getReader();
        var chunks = [];
        var total = 0;
        function next() {
          return reader.read().then(function(part) {
            if (job.state !== 0) return;
            if (part.done) {
              clearTimeout(job.timer);
              var bytes = new Uint8Array(total);
              var at = 0;
              chunks.forEach(function(c) { bytes.set(c, at); at += c.length; });
              job.bytes = bytes;
              job.state = 1;
              return;
            }
            // A chunked body announces no length: the cap holds as the bytes arrive.
            total += part.value.length;
            if (total > maxBytes) return fail(overLimit);
            chunks.push(part.value);
            arm(idleMs, idle);
            return next();
          });
        }
        return next();
      })
      .catch(function(e) {
        fail('network error, or an answer the browser refused to hand over (cross-origin rules): ' +
             (e && e.message ? e.message : e));
      });
    return id;
  },

  trivium_fetch_state__deps: ['$TriviumFetches'],
  trivium_fetch_state: function(id) {
    var job = TriviumFetches.jobs[id];
    return job ? job.state : 2;
  },

  trivium_fetch_size__deps: ['$TriviumFetches'],
  trivium_fetch_size: function(id) {
    var job = TriviumFetches.jobs[id];
    return job && job.bytes ? job.bytes.length : 0;
  },

  trivium_fetch_copy__deps: ['$TriviumFetches'],
  trivium_fetch_copy: function(id, ptr) {
    var job = TriviumFetches.jobs[id];
    if (job && job.bytes) HEAPU8.set(job.bytes, ptr);
  },

  // The error text as a new C string, which the caller frees.
  trivium_fetch_error__deps: ['$TriviumFetches'],
  trivium_fetch_error: function(id) {
    var job = TriviumFetches.jobs[id];
    var text = job ? job.error : 'no such download';
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },

  // Aborts a running transfer and drops the job.
  trivium_fetch_forget__deps: ['$TriviumFetches'],
  trivium_fetch_forget: function(id) {
    var job = TriviumFetches.jobs[id];
    if (!job) return;
    if (job.state === 0) {
      job.state = 2;
      clearTimeout(job.timer);
      job.controller.abort();
    }
    delete TriviumFetches.jobs[id];
  },

  // ---- Preferences in IndexedDB ----------------------------------------------------
  // The data directory is an IDBFS mount (the page mounts and loads it before main), or
  // plain memory where the browser has no IndexedDB.
  // Each save writes the file in memory and then this copies the mount to IndexedDB; a
  // save during a copy is copied again right after it, so the last one always lands.
  $TriviumPersist: {busy: false, again: false, waiting: [], copies: 0},

  trivium_persist_flush__deps: ['$TriviumPersist'],
  trivium_persist_flush: function() {
    var p = TriviumPersist;
    // A page without IndexedDB mounted nothing: its saves stay in memory, as it has said.
    if (Module.triviumNoStore) return;
    if (p.busy) { p.again = true; return; }
    p.busy = true;
    // A copy that never answers (a transaction the browser aborted) fails after a while, so
    // the saves after it are still tried; its late answer, if any, is dropped.
    var copy = ++p.copies;
    var watchdog = setTimeout(function() {
      if (copy !== p.copies || !p.busy) return;
      p.copies++;
      finished(new Error('IndexedDB did not answer'));
    }, 15000);
    // The page calls this when the browser aborts the copy's transaction.
    Module.triviumCopyFailed = function(error) {
      if (copy !== p.copies || !p.busy) return;
      p.copies++;
      clearTimeout(watchdog);
      finished(error);
    };
    FS.syncfs(false, function(error) {
      if (copy !== p.copies) return;
      clearTimeout(watchdog);
      finished(error);
    });
    function finished(error) {
      p.busy = false;
      if (error) {
        console.warn('trivium: preferences not copied to IndexedDB: ' + error);
        if (Module.triviumProgressNotKept) {
          Module.triviumProgressNotKept(error && error.name === 'QuotaExceededError'
                                        ? 'its storage is full (QuotaExceededError)' : 'its storage refused a save (' + error + ')');
        }
      }
      if (p.again) { p.again = false; _trivium_persist_flush(); return; }
      var waiting = p.waiting;
      p.waiting = [];
      waiting.forEach(function(resolve) { resolve(!error); });
    }
  },

  // ---- Device ----------------------------------------------------------------------
  // The game's shown text field, for the page's real input over it (index.html); null
  // when none is shown.
  trivium_text_field: function(shown, x, y, w, h, textPtr, max, placeholderPtr, selectAll) {
    if (!Module['onTextField']) return;
    Module['onTextField'](shown ? {x: x, y: y, w: w, h: h, text: UTF8ToString(textPtr), max: max,
                                   placeholder: UTF8ToString(placeholderPtr), selectAll: !!selectAll} : null);
  },
  // The current screen for a screen reader (index.html mirrors it in the page), as JSON.
  trivium_screen_mirror: function(jsonPtr) {
    if (Module['onScreenMirror']) Module['onScreenMirror'](JSON.parse(UTF8ToString(jsonPtr)));
  },

  // A file the page left out of its download (lazy/), fetched now, in the frame that reads
  // it, into the page's file system where the game reads it; 1 when it came.
  trivium_fetch_file: function(urlPtr, pathPtr) {
    var url = UTF8ToString(urlPtr), path = UTF8ToString(pathPtr);
    try {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url, false);
      xhr.overrideMimeType('text/plain; charset=x-user-defined');
      xhr.send(null);
      if (xhr.status !== 200) return 0;
      var text = xhr.responseText, bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Whether the player has tapped or pressed a key yet (index.html): the page's sound is
  // heard only after that.
  trivium_page_heard: function() { return Module['heard'] ? 1 : 0; },

  trivium_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },
  // A phone: played by finger, with nothing that hovers (no mouse, no keys to hint at).
  trivium_has_keyboard: function() {
    return window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches ? 0 : 1;
  },
  trivium_can_vibrate: function() {
    return navigator.vibrate && window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },
  trivium_can_fill_screen: function() { return document.fullscreenEnabled ? 1 : 0; },
  trivium_fills_screen: function() { return document.fullscreenElement ? 1 : 0; },
  // Asked within the frame after the tap, while the browser still counts the tap.
  trivium_fill_screen: function(on) {
    try {
      if (on && !document.fullscreenElement) document.documentElement.requestFullscreen().catch(function() {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(function() {});
    } catch (e) {}
  },

  // Only http and https reach here (checked in C++); a new tab that cannot reach back.
  trivium_open_link: function(urlPtr) {
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
  },

  // SDL's inline JavaScript calls emscripten's autoResumeAudioContext (audio) and dynCall
  // (its mouse-up handler), and inline JavaScript brings in no library function: this
  // keeps both in the output.
  trivium_page_event__deps: ['$autoResumeAudioContext', '$dynCall'],
  trivium_page_event: function(namePtr) {
    var name = UTF8ToString(namePtr);
    if (Module['onGameEvent']) Module['onGameEvent'](name);
  },

  // ---- Sharing ---------------------------------------------------------------------
  // The Web Share API with the picture where the browser can share files; otherwise the
  // picture is downloaded. Returns 1 for a share sheet, 2 for a download.
  trivium_share_png: function(ptr, size, namePtr, textPtr) {
    var name = UTF8ToString(namePtr);
    var text = UTF8ToString(textPtr);
    var blob = new Blob([HEAPU8.slice(ptr, ptr + size)], {type: 'image/png'});
    function download() {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    }
    var file = typeof File === 'function' ? new File([blob], name, {type: 'image/png'}) : null;
    var data = {files: file ? [file] : [], text: text};
    if (file && navigator.share && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function(e) {
        // The player closing the sheet is an answer; a refusal (no gesture) is not.
        if (!e || e.name !== 'AbortError') download();
      });
      return 1;
    }
    download();
    return 2;
  },
  // A text shared alone: the share sheet where the browser has one (1), else the clipboard
  // (2), else nothing (0).
  trivium_share_text: function(textPtr) {
    var text = UTF8ToString(textPtr);
    if (navigator.share) {
      navigator.share({text: text}).catch(function(e) {
        if ((!e || e.name !== 'AbortError') && navigator.clipboard) navigator.clipboard.writeText(text);
      });
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text);
      return 2;
    }
    return 0;
  },
});
