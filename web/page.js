// The page's side of the program: its arguments from ?args=, its output on
// the page and in the browser's console, the player's files in the
// browser's storage (IndexedDB, written through at each save), the
// prompt's key, fullscreen, the screen after Quit, and a level's download
// and open.
(function () {
  var Home = '/home/player';
  var params = new URLSearchParams(location.search);
  var args = (params.get('args') || '').split(/\s+/).filter(Boolean);
  Module['arguments'] = args;
  // The program's own folder holds the game's files and the shipped demos.
  Module['thisProgram'] = '/game/vkgame';
  Module['canvas'] = document.getElementById('canvas');
  var output = document.getElementById('output');
  var status = document.getElementById('status');
  var editing = args[0] === 'create';
  if (editing) document.body.classList.add('editor');

  function show(text) {
    output.appendChild(document.createTextNode(text + '\n'));
    output.scrollTop = output.scrollHeight;
  }
  Module['print'] = function (text) { console.log(text); show(text); };
  Module['printErr'] = function (text) { console.error(text); show(text); };
  Module['setStatus'] = function (text) { status.textContent = text; };
  Module['vkClear'] = function () { output.textContent = ''; };

  // The prompt goes on at a key or a click, which also lets the page play sound.
  function answer(e) {
    if (!document.body.classList.contains('prompting')) return;
    Module['vkPromptAnswered'] = 1;
    e.preventDefault();
  }
  document.addEventListener('keydown', answer, true);
  document.addEventListener('mousedown', answer, true);
  Module['vkPrompt'] = function (on) {
    document.body.classList.toggle('prompting', !!on);
    if (on) Module['canvas'].focus();
  };

  // The player's files: mounted from IndexedDB before the program starts,
  // and written back after every file written, renamed or removed there.
  Module['vkSaves'] = 0;
  var syncing = false, again = false;
  function store() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module['vkSyncing'] = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('vkgame: the browser\'s storage could not be written: ' + err);
      if (again) { again = false; store(); return; }
      Module['vkSyncing'] = false;
      Module['vkSaves']++;
    });
  }
  function mine(path) { return typeof path === 'string' && path.indexOf(Home + '/') === 0; }
  function keep_writes() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) && mine(stream.path);
      var r = close.apply(this, arguments);
      if (written) store();
      return r;
    };
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (mine(FS.lookupPath(to).path)) store();
      return r;
    };
    FS.unlink = function (path) {
      var full = mine(path) || mine(FS.cwd() + '/' + path);
      var r = unlink.apply(this, arguments);
      if (full) store();
      return r;
    };
    FS.rmdir = function (path) {
      var r = rmdir.apply(this, arguments);
      store();
      return r;
    };
  }
  // A demo named by a bare name that the player has no file of is one the
  // game ships, in its own folder.
  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }
  function find_shipped_demo() {
    if (['--playdemo', '--timedemo'].indexOf(args[0]) < 0) return;
    for (var i = 1; i < args.length; i++) {
      if (args[i] === '--nodraw') continue;
      if (args[i].indexOf('/') < 0 && !exists(args[i]) && exists('/game/' + args[i])) args[i] = '/game/' + args[i];
      return;
    }
  }
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // The program's own file, by which it finds its folder.
    FS.mkdirTree('/game');
    FS.writeFile('/game/vkgame', '');
    FS.mkdirTree(Home);
    FS.mount(IDBFS, {}, Home);
    ENV['HOME'] = Home;
    addRunDependency('vk-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('vkgame: the browser\'s storage could not be read: ' + err);
      FS.chdir(Home);
      find_shipped_demo();
      keep_writes();
      removeRunDependency('vk-storage');
    });
  });

  // The program's end, however it comes: main's return, exit() or an
  // error's exit. A timeout still set (the frame timer's) keeps the runtime
  // alive, and then emscripten would neither flush the output nor tell the
  // page, so the end is taken here: the output flushed, the sound and every
  // callback into the program stopped, the Quit screen shown.
  function finish(code) {
    if (Module['vkExitCode'] !== undefined) return;
    Module['vkExitCode'] = code;
    try { ___stdio_exit(); } catch (e) { /* the streams are gone already */ }
    try { FS.quit(); } catch (e) { /* as above */ }
    var audio = Module['SDL2'] && Module['SDL2'].audio;
    if (audio && audio.scriptProcessorNode) {
      audio.scriptProcessorNode.onaudioprocess = null;
      audio.scriptProcessorNode.disconnect();
    }
    ABORT = true;
    document.body.classList.remove('prompting');
    document.body.classList.add('ended');
    status.textContent = code ? 'Ended (' + code + ')' : 'Ended';
  }
  Module['onExit'] = finish;
  // (emscripten also comes here when main first sleeps, before calledMain.)
  Module['quit'] = function (code, toThrow) {
    if (calledMain) finish(code);
    throw toThrow;
  };
  // A main that has slept returns to no one: its end is taken from the
  // asynchronous run and ends the program as a return from main would.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    if (!Asyncify.currData || Module['vkExitCode'] !== undefined) return;
    Asyncify.whenDone().then(function (code) {
      try {
        exit(code);
      } catch (e) {
        if (!(e instanceof ExitStatus)) throw e;
      }
    });
  });

  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // Fullscreen: the game's own key (F11), pressed for the player.
  document.getElementById('fullscreen').addEventListener('click', function () {
    var canvas = Module['canvas'];
    canvas.focus();
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'F11', code: 'F11', keyCode: 122, bubbles: true }));
    });
  });

  // The edited level to and from the player's disk.
  var level = args[1] || 'level1.lev';
  document.getElementById('download').addEventListener('click', function () {
    var bytes;
    try { bytes = FS.readFile(Home + '/' + level); } catch (e) { alert(level + ' has not been saved yet.'); return; }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = level.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
  });
  var openfile = document.getElementById('openfile');
  document.getElementById('open').addEventListener('click', function () { openfile.click(); });
  openfile.addEventListener('change', function () {
    var file = openfile.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      var name = file.name.replace(/[^A-Za-z0-9._-]/g, '_');
      if (!/\.lev$/i.test(name)) name += '.lev';
      FS.writeFile(Home + '/' + name, new Uint8Array(buffer));
      var go = function () { location.search = '?args=' + encodeURIComponent('create ' + name).replace(/%20/g, '+'); };
      if (syncing) { var t = setInterval(function () { if (!Module['vkSyncing']) { clearInterval(t); go(); } }, 50); } else go();
    });
  });
})();
