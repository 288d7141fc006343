// Runs before the game starts in the page: the data folder lives in IndexedDB, copied in
// before main() and copied out after every atomic write of the game.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = Module.tcDataFolder || '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('tc-data-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('The saved data could not be read from browser storage: ' + error);
    removeRunDependency('tc-data-folder');
  });
});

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
      if (error) console.error('The data could not be kept in browser storage: ' + error);
      if (Module.tcOnPersisted) Module.tcOnPersisted(error);
      if (again) {
        again = false;
        Module.tcPersist();
      }
    });
  };
})();
