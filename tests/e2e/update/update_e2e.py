#!/usr/bin/env python3
"""End-to-end tests of `tencards --update` against real web servers on 127.0.0.1.

"published": tencards-publish turns the content folder into an update folder, Debian's nginx
serves it over plain HTTP and over HTTPS with the test certificate, and the game updates from it.
"hostile": a small server of this script serves update folders that try to harm the player;
the update must refuse them, exit non-zero and name what it refused, also when the game takes
the update at start (--update-check) and then plays on.

Every case checks that the save is byte-identical, that the game still reaches its start menu
with that save, and that nothing was written outside the data folder. Servers listen on
127.0.0.1 only and every process runs under a time limit.
"""

import argparse
import gzip
import hashlib
import http.server
import io
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import zipfile

PROCESS_SECONDS = 120
PLAYER_NOTICE = "Part of the update was refused or failed"
START_MENU_SCRIPT = """\
# The start menu of the player of the save: 1234 gold.
wait 2
expect-active LoginUI 1
expect-text MainUI/AT/Label 1234
"""
# The same after an update check at start. Headless frames run far faster than the network
# answers, and the start menu waits for the check: the wait is long in game time.
START_MENU_AFTER_CHECK_SCRIPT = START_MENU_SCRIPT.replace("wait 2", "wait 3000")


def md5(data):
    return hashlib.md5(data).hexdigest()


def version_list(files):
    return "#".join(f"{name}:{md5(data)}" for name, data in files.items()).encode()


def save_bytes():
    """A save of a player with 1234 gold, heroes 1 and 2 and stages 301 and 302."""
    values = [500, 1234]
    values += [2, 1, 3, 10, 2, 1, 0]
    values += [2, 301, 50, 302, 0]
    values += [1, 100, 1]
    values += [1, 100]
    values += [1]
    values += [0] * 9
    values += [1, 4]
    return struct.pack(f"<{len(values)}i", *values)


def one_unknown_hero_table():
    """A hero table that decodes but holds only the row 9999 (Thrift compact protocol)."""
    # Table field 1: a list of one struct; the row: field 1 i32 9999, field 3 an empty string.
    return bytes([0x19, 0x1C, 0x15, 0x9E, 0x9C, 0x01, 0x28, 0x00, 0x00, 0x00])


def zip_of(entries):
    """A zip as Python's zipfile.writestr makes it: permission bits, no file-type bits."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries.items():
            archive.writestr(name, data)
    return out.getvalue()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def snapshot(root, skip):
    """Every path below `root` outside the folders `skip`, with its size and time."""
    seen = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if os.path.join(folder, d) not in skip]
        for name in dirs + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            seen[os.path.relpath(path, root)] = (info.st_size, info.st_mtime_ns)
    return seen


class Failure(Exception):
    pass


class Harness:
    def __init__(self, args):
        self.args = args
        self.work = args.work
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.home = os.path.join(self.work, "home")
        self.cwd = os.path.join(self.work, "cwd")
        os.makedirs(self.home)
        os.makedirs(self.cwd)
        self.script = os.path.join(self.work, "start-menu.script")
        with open(self.script, "w") as f:
            f.write(START_MENU_SCRIPT)
        self.save = save_bytes()
        self.failures = []
        # Folders the servers write to (their logs), left out of "nothing written outside".
        self.server_folders = set()

    def run(self, *command):
        env = dict(os.environ, HOME=self.home, LC_ALL="C", LANG="C", LC_MESSAGES="")
        env.pop("XDG_DATA_HOME", None)
        return subprocess.run(list(command), cwd=self.cwd, env=env, capture_output=True,
                              text=True, timeout=PROCESS_SECONDS)

    def fresh_data(self, name):
        data = os.path.join(self.work, "data-" + name)
        os.makedirs(os.path.join(data, "android"))
        with open(os.path.join(data, "android", "battledata"), "wb") as f:
            f.write(self.save)
        return data

    def update(self, name, url, expect_ok, expect_text, extra=()):
        """Runs the update in a fresh data folder and checks what every case must hold."""
        data = self.fresh_data(name)
        skip = {data} | self.server_folders
        before = snapshot(self.work, skip)
        result = self.run(self.args.game, "--update", url, "--data-dir", data, *extra)
        after = snapshot(self.work, skip)
        problems = []
        said = result.stdout + result.stderr
        if expect_ok and result.returncode != 0:
            problems.append(f"exit {result.returncode}, expected 0")
        if not expect_ok and result.returncode == 0:
            problems.append("exit 0, expected a failure")
        # The player is told in their language: English under the C locale.
        if not expect_ok and PLAYER_NOTICE not in result.stderr:
            problems.append("the player was not told in their language")
        for text in expect_text:
            if text not in said:
                problems.append(f"the output does not say {text!r}")
        with open(os.path.join(data, "android", "battledata"), "rb") as f:
            if f.read() != self.save:
                problems.append("the save changed")
        changed = sorted(p for p in set(before) | set(after) if before.get(p) != after.get(p))
        if changed:
            problems.append(f"written outside the data folder: {changed}")
        for entry in os.listdir(data):
            # The log and the lock that keeps a running game out live beside the save's folder.
            if entry not in ("android", "tencards.lock") and not entry.startswith("tencards.log"):
                problems.append(f"written beside the data folder: {entry}")
        game = self.run(self.args.game, "--headless", "--dt", "0.04", "--data-dir", data,
                        "--script", self.script)
        if game.returncode != 0:
            problems.append(f"the game did not reach its start menu: exit {game.returncode}\n"
                            + game.stdout[-2000:] + game.stderr[-2000:])
        with open(os.path.join(data, "android", "battledata"), "rb") as f:
            if f.read() != self.save:
                problems.append("the save changed after the start")
        if problems:
            self.failures.append(f"{name}: " + "; ".join(problems) + "\n--- update said:\n" + said)
            print(f"FAIL {name}")
        else:
            print(f"ok   {name}")
        return data

    def publish(self, out, resources, version):
        result = self.run(self.args.publish, "--content", self.args.content, "--out", out,
                          "--resources", resources, "--version", str(version))
        if result.returncode != 0:
            raise Failure("tencards-publish failed:\n" + result.stdout + result.stderr)

    def published_folder(self):
        folder = os.path.join(self.work, "published")
        resources = os.path.join(self.work, "resources")
        os.makedirs(os.path.join(resources, "ResIcon"))
        with open(os.path.join(resources, "ResIcon", "extra_iconpkg.png"), "wb") as f:
            f.write(b"an icon")
        self.publish(folder, resources, 7)
        return folder


def expect_installed(harness, data, folder, name):
    for table in ("HeroConfig_txtpkg.bytes", "SceneConfig_txtpkg.bytes",
                  "LanguageConfig_txtpkg.bytes"):
        with open(os.path.join(folder, table), "rb") as a:
            path = os.path.join(data, "android", "ResTxt", table)
            if not os.path.exists(path) or open(path, "rb").read() != a.read():
                harness.failures.append(f"{name}: {table} was not installed")
    icon = os.path.join(data, "android", "ResIcon", "extra_iconpkg.png")
    if not os.path.exists(icon) or open(icon, "rb").read() != b"an icon":
        harness.failures.append(f"{name}: the resource file was not installed")


def run_published(harness):
    folder = harness.published_folder()
    http_port, https_port = free_port(), free_port()
    nginx_dir = os.path.join(harness.work, "nginx")
    os.makedirs(os.path.join(nginx_dir, "temp"))
    harness.server_folders.add(nginx_dir)
    config = os.path.join(nginx_dir, "nginx.conf")
    with open(config, "w") as f:
        f.write(f"""
daemon off;
master_process off;
worker_processes 1;
pid {nginx_dir}/nginx.pid;
error_log {nginx_dir}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log {nginx_dir}/access.log;
    client_body_temp_path {nginx_dir}/temp/body;
    proxy_temp_path {nginx_dir}/temp/proxy;
    fastcgi_temp_path {nginx_dir}/temp/fastcgi;
    uwsgi_temp_path {nginx_dir}/temp/uwsgi;
    scgi_temp_path {nginx_dir}/temp/scgi;
    default_type application/octet-stream;
    server {{
        listen 127.0.0.1:{http_port};
        root {folder};
    }}
    server {{
        listen 127.0.0.1:{https_port} ssl;
        ssl_certificate {harness.args.cert};
        ssl_certificate_key {harness.args.key};
        root {folder};
    }}
}}
""")
    server = subprocess.Popen([harness.args.nginx, "-c", config, "-p", nginx_dir, "-e",
                               os.path.join(nginx_dir, "error.log")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        for port in (http_port, https_port):
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", port), timeout=1).close()
                    break
                except OSError:
                    if server.poll() is not None:
                        raise Failure("nginx stopped: " + server.stderr.read().decode())
                    threading.Event().wait(0.05)
        data = harness.update("nginx-http", f"http://127.0.0.1:{http_port}", True,
                              ["Update finished.", "tables: installed ResTxt/HeroConfig_txtpkg.bytes",
                               "resources: installed ResIcon/extra_iconpkg.png"])
        expect_installed(harness, data, folder, "nginx-http")
        # Run again in the same folder: everything is up to date.
        again = harness.run(harness.args.game, "--update", f"http://127.0.0.1:{http_port}",
                            "--data-dir", data)
        if again.returncode != 0 or "tables are up to date" not in again.stdout:
            harness.failures.append("nginx-http again: not up to date\n" + again.stdout
                                    + again.stderr)
        data = harness.update("nginx-https", f"https://127.0.0.1:{https_port}", True,
                              ["Update finished."], ["--update-ca", harness.args.cert])
        expect_installed(harness, data, folder, "nginx-https")
        harness.update("nginx-https-untrusted", f"https://127.0.0.1:{https_port}", False,
                       ["certificate"])
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


class HostileHandler(http.server.BaseHTTPRequestHandler):
    """Answers from the server's `files` (path to bytes) and `redirects` (path to URL)."""

    def do_GET(self):
        path = self.path.split("?")[0]
        if path in self.server.redirects:
            self.send_response(302)
            self.send_header("Location", self.server.redirects[path])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = self.server.files.get(path)
        if body is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve(files, redirects=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HostileHandler)
    server.daemon_threads = True
    server.files = files
    server.redirects = redirects or {}
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def folder_files(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files["/" + os.path.relpath(path, folder).replace(os.sep, "/")] = f.read()
    return files


def run_hostile(harness):
    base = folder_files(harness.published_folder())
    evil = b"a new player"
    hero = one_unknown_hero_table()
    no_archive = json.dumps({"ret": 0, "version": 0}).encode()
    with_archive = json.dumps({"ret": 0, "version": 5, "url": "5.zip"}).encode()

    def resource_list(files):
        return gzip.compress(version_list(files))

    cases = [
        ("list-save", {"/version.txt": no_archive,
                       "/Version/ResourceData.bytes.gz": resource_list({"battledata": evil}),
                       "/battledata.gz": gzip.compress(evil)},
         None, ["refused \"battledata\""]),
        ("zip-save", {"/version.txt": with_archive,
                      "/5.zip": zip_of({"ok.txt": b"ok", "battledata": evil})},
         None, ["refused entry \"battledata\""]),
        ("list-table", {"/version.txt": no_archive,
                        "/Version/ResourceData.bytes.gz": resource_list(
                            {"ResTxt/HeroConfig_txtpkg.bytes": hero}),
                        "/ResTxt/HeroConfig_txtpkg.bytes.gz": gzip.compress(hero)},
         None, ["refused \"ResTxt/HeroConfig_txtpkg.bytes\""]),
        ("zip-table-list", {"/version.txt": with_archive,
                            "/5.zip": zip_of({"ResTxt/md5_list.txt": b"x:y"})},
         None, ["refused entry \"ResTxt/md5_list.txt\""]),
        ("zip-escape", {"/version.txt": with_archive,
                        "/5.zip": zip_of({"../../escaped.txt": b"out"})},
         None, ["refused entry \"../../escaped.txt\""]),
        ("table-unknown-id", {"/md5_list.txt": version_list({"HeroConfig_txtpkg.bytes": hero}),
                              "/HeroConfig_txtpkg.bytes": hero},
         None, ["refused the new tables", "the game uses this row by its id"]),
        ("table-list-name", {"/md5_list.txt": version_list({"battledata": evil}),
                             "/battledata": evil},
         None, ["refused \"battledata\": not a game table"]),
        ("huge-list", {"/md5_list.txt": b"#" * (2 << 20)}, None, ["reply larger than"]),
        ("redirect-other-host", {}, {"/md5_list.txt": "http://localhost:{port}/md5_list.txt"},
         ["redirect to another host over http"]),
    ]
    for name, changes, redirects, texts in cases:
        files = dict(base)
        files.update(changes)
        server = serve(files)
        try:
            port = server.server_address[1]
            server.redirects = {k: v.format(port=port) for k, v in (redirects or {}).items()}
            harness.update(name, f"http://127.0.0.1:{port}", False, texts)
        finally:
            server.shutdown()
            server.server_close()
        if os.path.exists(os.path.join(harness.work, "escaped.txt")):
            harness.failures.append(f"{name}: a file escaped the data folder")

    # An ordinary archive as Python writes it (no file-type bits) is installed.
    files = dict(base)
    files["/version.txt"] = with_archive
    files["/5.zip"] = zip_of({"ResIcon/python_iconpkg.png": b"from python"})
    server = serve(files)
    try:
        data = harness.update("zip-from-python", f"http://127.0.0.1:{server.server_address[1]}",
                              True, ["resources: installed ResIcon/python_iconpkg.png"])
    finally:
        server.shutdown()
        server.server_close()
    icon = os.path.join(data, "android", "ResIcon", "python_iconpkg.png")
    if not os.path.exists(icon):
        harness.failures.append("zip-from-python: the file was not installed")

    # Checked at start, the refused update is told and the game plays on with the save.
    files = dict(base)
    files["/version.txt"] = no_archive
    files["/Version/ResourceData.bytes.gz"] = resource_list({"battledata": evil})
    files["/battledata.gz"] = gzip.compress(evil)
    server = serve(files)
    try:
        check_at_start(harness, "start-up-check", f"http://127.0.0.1:{server.server_address[1]}")
    finally:
        server.shutdown()
        server.server_close()


def check_at_start(harness, name, url):
    data = harness.fresh_data(name)
    script = os.path.join(harness.work, "start-menu-after-check.script")
    with open(script, "w") as f:
        f.write(START_MENU_AFTER_CHECK_SCRIPT)
    game = harness.run(harness.args.game, "--headless", "--dt", "0.04", "--data-dir", data,
                       "--update-check", url, "--script", script)
    problems = []
    if game.returncode != 1:
        problems.append(f"exit {game.returncode}, expected 1")
    if PLAYER_NOTICE not in game.stderr:
        problems.append("the player was not told in their language")
    # A check of the script that fails names the script's line.
    if os.path.basename(script) + ":" in game.stderr:
        problems.append("the game did not reach its start menu with the save")
    with open(os.path.join(data, "android", "battledata"), "rb") as f:
        if f.read() != harness.save:
            problems.append("the save changed")
    with open(os.path.join(data, "tencards.log")) as f:
        if 'refused "battledata"' not in f.read():
            problems.append("the log does not name what was refused")
    if problems:
        harness.failures.append(f"{name}: " + "; ".join(problems) + "\n--- the game said:\n"
                                + game.stdout[-2000:] + game.stderr[-2000:])
        print(f"FAIL {name}")
    else:
        print(f"ok   {name}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("suite", choices=["published", "hostile"])
    for option in ("game", "publish", "content", "nginx", "cert", "key", "work"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    harness = Harness(args)
    try:
        if args.suite == "published":
            if not os.access(args.nginx, os.X_OK):
                raise Failure(f"nginx not found at {args.nginx}: tools/install-deps.sh test "
                              "installs it")
            run_published(harness)
        else:
            run_hostile(harness)
    except Failure as e:
        harness.failures.append(str(e))
    for failure in harness.failures:
        print(failure, file=sys.stderr)
    return 1 if harness.failures else 0


if __name__ == "__main__":
    sys.exit(main())
