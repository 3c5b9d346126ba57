"""The browser build's HTTP server: static folders (and a few in-memory files) on one
origin, in a thread. scripts/run.sh --web serves the game with it, from the list of the
page's files that the build writes (served-files.txt); the browser tests serve the page
and their banks with it.

What any client may send it is bounded: no directory is ever listed, no symbolic link is
followed below a served folder, a request's line and headers must arrive within a time
limit, a connection that sends or takes nothing is dropped, and past a cap on open
connections a new one is answered 503 at once.
"""
import http.server
import os
import socket
import socketserver
import stat
import threading

# Above what one page load opens (a browser opens six connections to an origin), far below
# what a machine can hold.
MAX_CONNECTIONS = 64
# Seconds for a request line and its headers to arrive.
REQUEST_TIMEOUT = 10
# Seconds that a connection may send or take nothing once the request is in.
IDLE_TIMEOUT = 30
# The listen queue: the usual size, not Python's 5.
BACKLOG = 128


def read_served_files(build, assets):
    """The page's files as the build listed them: URL path -> file. Each line of
    build/served-files.txt is "build PATH" or "assets PATH"; the URL is /PATH."""
    roots = {"build": build, "assets": assets}
    served = {}
    with open(os.path.join(build, "served-files.txt"), encoding="utf-8") as listing:
        for line in listing:
            line = line.rstrip("\n")
            if not line:
                continue
            root, _, path = line.partition(" ")
            if root not in roots or not path or path.startswith("/") or ".." in path.split("/"):
                raise ValueError(f"served-files.txt: not a line of the build's own: {line!r}")
            served["/" + path] = (roots[root], path)
    if "/index.html" in served:
        served["/"] = served["/index.html"]
    return served


def _plain_file_below(root, relative):
    """root/relative when it is a regular file and no part of it below root is a link."""
    path = root
    for part in relative.split("/"):
        if part in ("", ".", ".."):
            return None
        path = os.path.join(path, part)
        try:
            info = os.lstat(path)
        except OSError:
            return None
        if stat.S_ISLNK(info.st_mode):
            return None
    return path if stat.S_ISREG(info.st_mode) else None


class _Handler(http.server.SimpleHTTPRequestHandler):
    routes = {}   # URL prefix -> folder
    files = {}    # URL path -> bytes
    served = None  # URL path -> (root, relative path): when set, nothing else is served
    extra_headers = {}
    timeout = IDLE_TIMEOUT
    request_timeout = REQUEST_TIMEOUT

    def setup(self):
        super().setup()
        # The request line and headers have a deadline of their own: a client that sends a
        # byte every few seconds keeps no thread for ever.
        self._deadline = threading.Timer(self.request_timeout, self._drop)
        self._deadline.daemon = True
        self._deadline.start()

    def _drop(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def parse_request(self):
        ok = super().parse_request()
        self._deadline.cancel()
        return ok

    def finish(self):
        self._deadline.cancel()
        super().finish()

    def translate_path(self, path):
        path = path.split("?", 1)[0].split("#", 1)[0]
        if self.served is not None:
            entry = self.served.get(path)
            found = _plain_file_below(*entry) if entry else None
            return found or "/nonexistent"
        for prefix, folder in sorted(self.routes.items(), key=lambda item: -len(item[0])):
            # A prefix is whole folders: /Images never answers /ImagesOther.
            if prefix == "/" or path == prefix or path.startswith(prefix.rstrip("/") + "/"):
                rest = path[len(prefix):].lstrip("/")
                parts = [p for p in rest.split("/") if p not in ("", ".", "..")]
                if not parts:
                    return _plain_file_below(folder, "index.html") or "/nonexistent"
                return _plain_file_below(folder, "/".join(parts)) or "/nonexistent"
        return "/nonexistent"

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path in self.files:
            body = self.files[path]
            self.send_response(200)
            self.send_header("Content-Type", "application/json" if path.endswith(".json") else "application/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        for key, value in self.extra_headers.items():
            self.send_header(key, value)
        # Always the newest build: a test never meets yesterday's page from the cache.
        self.send_header("Cache-Control", "no-store")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, *args):
        pass


class _CappedServer(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True
    request_queue_size = BACKLOG

    def __init__(self, address, handler, max_connections):
        self._slots = threading.BoundedSemaphore(max_connections)
        super().__init__(address, handler)

    def process_request(self, request, client_address):
        if not self._slots.acquire(blocking=False):
            try:
                request.settimeout(1)
                request.sendall(b"HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 5\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self._slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self._slots.release()


class Server:
    """Serves folders (and a few in-memory files) on 127.0.0.1, in a thread; with `served`
    (read_served_files), only those files."""

    def __init__(self, routes=None, files=None, headers=None, address="127.0.0.1", port=0, served=None,
                 max_connections=MAX_CONNECTIONS, request_timeout=REQUEST_TIMEOUT, idle_timeout=IDLE_TIMEOUT):
        handler = type("Handler", (_Handler,), {"routes": dict(routes or {}), "files": dict(files or {}),
                                               "served": served, "extra_headers": dict(headers or {}),
                                               "request_timeout": request_timeout, "timeout": idle_timeout})
        handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                      **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})
        self.httpd = _CappedServer((address, port), handler, max_connections)
        self.handler = handler
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"

    def __enter__(self):
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
