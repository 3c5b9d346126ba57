"""The browser build's HTTP server: static folders (and a few in-memory files) on one
origin, in a thread. scripts/run.sh --web serves the game with it; the browser tests
serve the page and their banks with it.
"""
import http.server
import os
import socketserver
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    routes = {}  # URL prefix -> folder
    files = {}   # URL path -> bytes
    extra_headers = {}

    def translate_path(self, path):
        path = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, folder in sorted(self.routes.items(), key=lambda item: -len(item[0])):
            if path.startswith(prefix):
                rest = path[len(prefix):].lstrip("/")
                return os.path.join(folder, *[p for p in rest.split("/") if p not in ("", ".", "..")])
        return "/nonexistent"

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
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    """Serves folders (and a few in-memory files) on 127.0.0.1, in a thread."""

    def __init__(self, routes, files=None, headers=None, address="127.0.0.1", port=0):
        handler = type("Handler", (_Handler,), {"routes": dict(routes), "files": dict(files or {}),
                                               "extra_headers": dict(headers or {})})
        handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                      **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})
        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer((address, port), handler)
        self.httpd.daemon_threads = True
        self.handler = handler
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"

    def __enter__(self):
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
