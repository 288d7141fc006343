// Runs before the game starts in the page: the data folder lives in IndexedDB, copied in
// before main() and copied out after every atomic write of the game.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.tcDataFolder || '/data';
  FS.mkdir(folder);
  // Without IndexedDB (some private modes) the game still plays, keeping nothing.
  var storage = null;
  try {
    storage = window.indexedDB || null;
  } catch (e) {
    storage = null;
  }
  if (!storage) {
    console.error('This browser offers no storage: nothing will be kept after the page closes');
    Module.tcNotice('storage');
    Module.tcPersist = function () {};
    return;
  }
  FS.mount(IDBFS, {}, folder);
  addRunDependency('tc-data-folder');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('The saved data could not be read from browser storage: ' + error);
      Module.tcNotice('storage');
    }
    removeRunDependency('tc-data-folder');
  });
});

// Tells the running game what the page met (it tells the player); kept until a game listens.
(function () {
  var notices = [];
  var timer = null;
  function deliver() {
    while (notices.length && Module.calledRun) {
      var answer = Module.ccall('tc_page_query', 'string', ['string'], ['notice ' + notices[0]]);
      if (answer.indexOf('error: no game') === 0 || answer.indexOf('error: not ready') === 0) return;
      notices.shift();
    }
    if (!notices.length) {
      clearInterval(timer);
      timer = null;
    }
  }
  Module.tcNotice = function (what) {
    if (notices.indexOf(what) < 0) notices.push(what);
    if (!timer) timer = setInterval(deliver, 500);
  };
})();

// One copy to IndexedDB at a time; writes during a copy get one more copy after it.
(function () {
  var copying = false;
  var again = false;
  Module.tcPersist = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        console.error('The data could not be kept in browser storage: ' + error);
        Module.tcNotice('storage');
      }
      if (Module.tcOnPersisted) Module.tcOnPersisted(error);
      if (again) {
        again = false;
        Module.tcPersist();
      }
    });
  };
})();
