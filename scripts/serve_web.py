#!/usr/bin/env python3
"""Serves the browser build: serve_web.py BUILD_DIR ASSETS_DIR [--bind ADDRESS] [--port N]

The page, its script, WebAssembly and data come from BUILD_DIR; the downloadable banks
(/banks/online/) and their pictures (/Images/) from ASSETS_DIR, on the same origin, so
that the browser hands their answers to the game. Only the files that the build listed in
BUILD_DIR/served-files.txt are served: nothing else of the build folder (its cache, its
compile commands with their absolute paths) nor of the source tree. The shipped banks name
http://127.0.0.1:8642/, which is why 8642 is the default port when it is free.
"""
import argparse
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_server import MAX_CONNECTIONS, REQUEST_TIMEOUT, Server, read_served_files  # noqa: E402

BANK_PORT = 8642


def port_free(address, port):
    with socket.socket() as s:
        try:
            s.bind((address, port))
            return True
        except OSError:
            return False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("assets")
    parser.add_argument("--bind", default="127.0.0.1",
                        help="the address to listen on (default 127.0.0.1, this machine only; "
                             "0.0.0.0 lets a phone on the same network open the page)")
    parser.add_argument("--port", type=int, default=None, help=f"the port (default {BANK_PORT} when free, else any free one)")
    parser.add_argument("--max-connections", type=int, default=MAX_CONNECTIONS,
                        help=f"connections open at once; more are answered 503 (default {MAX_CONNECTIONS})")
    parser.add_argument("--request-timeout", type=float, default=REQUEST_TIMEOUT,
                        help=f"seconds for a request's line and headers to arrive (default {REQUEST_TIMEOUT})")
    args = parser.parse_args()
    try:
        served = read_served_files(os.path.abspath(args.build), os.path.abspath(args.assets))
    except (OSError, ValueError) as error:
        sys.exit(f"serve_web: {error}; build the page first (scripts/build-web.sh)")
    port = args.port
    if port is None:
        port = BANK_PORT if port_free(args.bind, BANK_PORT) else 0
    with Server(served=served, address=args.bind, port=port, max_connections=args.max_connections,
                request_timeout=args.request_timeout) as server:
        shown = "127.0.0.1" if args.bind in ("0.0.0.0", "") else args.bind
        print(f"Trivium is served at http://{shown}:{server.port}/ (Ctrl-C stops it)", flush=True)
        if args.port is None and server.port != BANK_PORT:
            print(f"note: the downloadable categories name port {BANK_PORT}, which is taken; they will show "
                  "their download error here", flush=True)
        try:
            while True:
                time.sleep(3600)
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
