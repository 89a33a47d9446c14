#!/usr/bin/env python3
"""Serves the browser build on this machine, compressed: a file with a .gz beside it (the
build makes them) goes out as that .gz with Content-Encoding: gzip to a browser that takes
it, under the original's type. Also used by the browser test, which can hold some files
back (--missing) to see the page say what failed.

Usage: serve_web.py [--port N] [--bind ADDR] [--missing NAME]... DIR"""

import argparse
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".data": "application/octet-stream", ".js": "text/javascript"})
    missing = ()

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.basename(path) in self.missing:
            self.send_error(404, "Held back")
            return None
        gz = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not takes_gzip or not os.path.isfile(gz) or not os.path.isfile(path):
            return super().send_head()
        f = open(gz, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that leaves mid-file (a reload, a closed tab) is no fault of the page's.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def start(directory, port=0, bind="127.0.0.1", missing=()):
    """A server in a thread of its own; returns it (server.server_address[1] is its port)."""
    handler = type("Held", (Handler,), {"missing": tuple(missing)})
    server = Server((bind, port), functools.partial(handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("directory")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--missing", action="append", default=[])
    opts = ap.parse_args()
    handler = type("Held", (Handler,), {"missing": tuple(opts.missing)})
    server = Server((opts.bind, opts.port), functools.partial(handler, directory=opts.directory))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
