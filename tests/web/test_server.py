#!/usr/bin/env python3
"""The page's server (scripts/serve_web.py) as a hostile client meets it, on 127.0.0.1:
only the files the build listed are served (not the build folder's cache or compile
commands, not a listing, not a link out of the tree), and slow or idle connections are
dropped at their deadline and capped in number, so they cannot hold it.

    python3 tests/web/test_server.py
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Checks  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
checks = Checks("test_server")
check = checks.check

MAX_CONNECTIONS = 8
REQUEST_TIMEOUT = 6.0  # long enough that a loaded machine accepts them all before the first is dropped


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def make_tree(top):
    build, assets = os.path.join(top, "build"), os.path.join(top, "assets")
    for name in ("index.html", "trivium.js", "trivium.wasm"):
        write(os.path.join(build, name), f"the page's {name}")
    for name in ("CMakeCache.txt", "compile_commands.json", ".ninja_log", "build.ninja"):
        write(os.path.join(build, name), "/home/someone/secret/path")
    write(os.path.join(top, "secret.txt"), "outside the tree")
    # A listed name that is a link (the build's links point into the source tree).
    os.symlink(os.path.join(top, "secret.txt"), os.path.join(build, "trivium.data"))
    write(os.path.join(assets, "banks/online/capitals.xml"), "<bank/>")
    write(os.path.join(assets, "Images/flags/fr.png"), "a flag")
    write(os.path.join(assets, "README.md"), "not served")
    os.symlink(os.path.join(top, "secret.txt"), os.path.join(assets, "Images/flags/evil.png"))
    os.symlink(top, os.path.join(assets, "Images/up"))
    listed = ["build index.html", "build trivium.js", "build trivium.wasm", "build trivium.data",
              "assets banks/online/capitals.xml", "assets Images/flags/fr.png", "assets Images/flags/evil.png",
              "assets Images/up/secret.txt"]
    write(os.path.join(build, "served-files.txt"), "\n".join(listed) + "\n")
    return build, assets


def get(origin, path):
    """(status, body) of a GET; 0 when the connection failed."""
    try:
        with urllib.request.urlopen(origin + path, timeout=5) as answer:
            return answer.status, answer.read().decode("utf-8", "replace")
    except urllib.error.HTTPError as error:
        return error.code, ""
    except (urllib.error.URLError, OSError):
        return 0, ""


def raw_get(port, target):
    """The status line for a request target that urllib would tidy up."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        s.sendall(f"GET {target} HTTP/1.0\r\n\r\n".encode())
        return s.recv(64).split(b"\r\n", 1)[0].decode()


def closed_within(sock, seconds):
    """True when the server closes the connection (or answers and closes) within `seconds`."""
    sock.settimeout(0.2)
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            data = sock.recv(4096)
            if not data:
                return True
        except socket.timeout:
            continue
        except OSError:
            return True
    return False


def start(build, assets):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/serve_web.py"), build, assets,
                               "--port", "0", "--max-connections", str(MAX_CONNECTIONS),
                               "--request-timeout", str(REQUEST_TIMEOUT)],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = server.stdout.readline()
    if "http://127.0.0.1:" not in line:
        server.kill()
        raise SystemExit(f"test_server: the server did not start: {line}{server.stdout.read()}")
    port = int(line.split("http://127.0.0.1:", 1)[1].split("/", 1)[0])
    return server, port


def only_the_listed_files(origin, port):
    check("/ is the page", get(origin, "/") == (200, "the page's index.html"))
    check("the page's script is served", get(origin, "/trivium.js") == (200, "the page's trivium.js"))
    check("a downloadable bank is served", get(origin, "/banks/online/capitals.xml") == (200, "<bank/>"))
    check("a picture is served", get(origin, "/Images/flags/fr.png") == (200, "a flag"))
    for path in ("/CMakeCache.txt", "/compile_commands.json", "/.ninja_log", "/build.ninja", "/served-files.txt",
                 "/README.md", "/secret.txt"):
        check(f"{path} is not served", get(origin, path)[0] == 404)
    for path in ("/banks/online/", "/banks/", "/Images/", "/Images/flags/", "/Images/flags"):
        status, body = get(origin, path)
        check(f"{path} lists nothing", status == 404 and "secret" not in body and "fr.png" not in body, (status, body))
    for path in ("/trivium.data", "/Images/flags/evil.png", "/Images/up/secret.txt"):
        check(f"the link {path} is not followed", get(origin, path)[0] == 404)
    for target in ("/../secret.txt", "/%2e%2e/secret.txt", "/Images/../../secret.txt", "//etc/passwd",
                   "/index.html/../CMakeCache.txt"):
        status = raw_get(port, target)
        check(f"{target} is refused", " 404 " in status + " ", status)


def slow_clients_are_dropped(origin, port):
    # Connections that stall in the middle of their headers, up to the cap.
    stalled = []
    for _ in range(MAX_CONNECTIONS):
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
        stalled.append(s)
    dropped = [closed_within(s, REQUEST_TIMEOUT + 3) for s in stalled]
    check("connections that stall in their headers are dropped at the request deadline", all(dropped), dropped)
    for s in stalled:
        s.close()
    # One that trickles a byte of its headers every quarter second is dropped at the
    # deadline all the same.
    trickle = socket.create_connection(("127.0.0.1", port), timeout=5)
    begun = time.time()
    dropped_at = None
    for byte in b"GET / HTTP/1.1\r\nX-Slow: " + b"a" * 200:
        if time.time() - begun > REQUEST_TIMEOUT + 3:
            break
        try:
            trickle.sendall(bytes([byte]))
        except OSError:
            dropped_at = time.time() - begun
            break
        if closed_within(trickle, 0.25):
            dropped_at = time.time() - begun
            break
    trickle.close()
    check("a client that trickles its headers is dropped at the deadline",
          dropped_at is not None and dropped_at >= REQUEST_TIMEOUT - 0.5, dropped_at)
    check("once they are gone the page is served again", get(origin, "/")[0] == 200)


def the_cap_refuses_at_once():
    """Past its cap the server answers a new connection 503 at once, before reading a byte
    of it. Asked of the server itself with every slot taken, so the answer does not hang on
    how soon the stalled connections of a busy machine reach their slots."""
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    import web_server  # noqa: E402
    server = web_server._CappedServer(("127.0.0.1", 0), web_server._Handler, 2)
    try:
        assert server._slots.acquire(blocking=False) and server._slots.acquire(blocking=False)
        ours, theirs = socket.socketpair()
        theirs.settimeout(5)
        server.process_request(ours, ("127.0.0.1", 0))
        answer = theirs.recv(64)
        theirs.close()
        check("past the connection cap a new connection is answered 503 at once", answer.startswith(b"HTTP/1.0 503"), repr(answer))
    finally:
        server.server_close()


def main():
    top = tempfile.mkdtemp(prefix="trivium-server-")
    server = None
    try:
        build, assets = make_tree(top)
        server, port = start(build, assets)
        origin = f"http://127.0.0.1:{port}"
        only_the_listed_files(origin, port)
        slow_clients_are_dropped(origin, port)
        the_cap_refuses_at_once()
    finally:
        if server:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(top, ignore_errors=True)
    checks.finish("test_server", "the page's server serves only the page and drops slow clients")


if __name__ == "__main__":
    main()
