#!/usr/bin/env python3
"""Serves the browser build: serve_web.py BUILD_DIR ASSETS_DIR [--bind ADDRESS] [--port N]

The page, its script, WebAssembly and data come from BUILD_DIR; the downloadable banks
(/banks/online/) and their pictures (/Images/) from ASSETS_DIR, on the same origin, so
that the browser hands their answers to the game. The shipped banks name
http://127.0.0.1:8642/, which is why 8642 is the default port when it is free.
"""
import argparse
import os
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_server import Server  # noqa: E402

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
    args = parser.parse_args()
    port = args.port
    if port is None:
        port = BANK_PORT if port_free(args.bind, BANK_PORT) else 0
    routes = {"/": args.build,
              "/banks/online": os.path.join(args.assets, "banks", "online"),
              "/Images": os.path.join(args.assets, "Images")}
    with Server(routes, address=args.bind, port=port) as server:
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
