// Under node the game reads the caller's locale, as the native game reads its environment.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  ["LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"].forEach(function (name) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  });
});
