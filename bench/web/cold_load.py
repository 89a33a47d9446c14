#!/usr/bin/env python3
"""Cold load of the browser build against a minimal page of the same Emscripten (a canvas
painted from wasm memory, bench/web/minimal.c), side by side in one run: each load in a
fresh headless Chromium profile (nothing cached), both served compressed by
scripts/serve_web.py, over an emulated connection. Prints the median time from the start
of navigation to the first paint of the board, and the bytes sent over the wire.

Usage: cold_load.py GAME_DIR [--runs N] [--mbps M] [--rtt MS]
(builds the minimal page into GAME_DIR/../build-web-minimal with emcc first)"""

import argparse
import os
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "scripts"))
from browser import Browser, find_chromium  # noqa: E402
import serve_web  # noqa: E402


def build_minimal(out):
    os.makedirs(out, exist_ok=True)
    subprocess.run(["emcc", "-O2", os.path.join(here, "minimal.c"), "-o", os.path.join(out, "index.html"),
                    "-sENVIRONMENT=web", "-sMINIFY_HTML=0", "--shell-file", os.path.join(here, "minimal_shell.html")],
                   check=True)
    subprocess.run(["gzip", "-9", "-k", "-f", "-n", "index.html", "index.js", "index.wasm"], cwd=out, check=True)


def one_load(chromium, port, mbps, rtt):
    b = Browser(chromium)
    try:
        b.open_page("about:blank")
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", {"cacheDisabled": True})
        if mbps > 0:  # 0: the machine's own loopback, unthrottled
            b.send("Network.emulateNetworkConditions", {"offline": False, "latency": rtt,
                                                        "downloadThroughput": mbps * 125000,
                                                        "uploadThroughput": mbps * 125000})
        b.events.clear()
        b.send("Page.navigate", {"url": "http://127.0.0.1:%d/index.html" % port})
        b.wait_for("window.quiltoraFirstPaint > 0", timeout=60)
        # Against the navigation's start, so that the page's own bytes count too.
        t = b.evaluate("window.quiltoraFirstPaint - 0")
        parts = b.evaluate(
            "(function(){var o={};performance.getEntriesByType('resource').forEach(function(r){"
            "o[r.name.split('/').pop()]=r.responseEnd;});o.runtime=window.quiltoraRuntimeReady||0;o.storage=window.quiltoraStorageReady||0;return o;})()")
        wire = sum(e["params"].get("encodedDataLength", 0) for e in b.events
                   if e.get("method") == "Network.loadingFinished")
        return t, wire, parts
    finally:
        b.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game_dir")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--mbps", type=float, default=10)
    ap.add_argument("--rtt", type=float, default=40)
    opts = ap.parse_args()
    chromium = find_chromium()
    minimal_dir = os.path.join(os.path.dirname(os.path.abspath(opts.game_dir)), "build-web-minimal")
    build_minimal(minimal_dir)
    servers = {name: serve_web.start(d) for name, d in (("game", opts.game_dir), ("minimal", minimal_dir))}
    times = {"game": [], "minimal": []}
    parts = {}
    wire = {}
    for _ in range(opts.runs):
        for name, server in servers.items():  # side by side, alternating
            t, w, p = one_load(chromium, server.server_address[1], opts.mbps, opts.rtt)
            times[name].append(t)
            wire[name] = w
            if name == "game":
                for k in ("index.js", "index.wasm", "index.data", "runtime", "storage"):
                    parts.setdefault(k, []).append(p.get(k, 0))
                parts.setdefault("paint", []).append(t)
    for s in servers.values():
        s.shutdown()
    link = "%g Mbit/s, %g ms round trip" % (opts.mbps, opts.rtt) if opts.mbps > 0 else "loopback, unthrottled"
    print("cold load to the first paint of the board, %s, median of %d:" % (link, opts.runs))
    for name in ("minimal", "game"):
        print("  %-8s %7.0f ms  (%s)   %6.1f KB on the wire" % (
            name, statistics.median(times[name]), ", ".join("%.0f" % t for t in times[name]), wire[name] / 1024))
    print("  ratio    %.2f" % (statistics.median(times["game"]) / statistics.median(times["minimal"])))
    print("  the game's page, medians from the start of navigation: index.js in %.0f ms, index.wasm in %.0f,"
          " index.data in %.0f; wasm compiled and the runtime ready at %.0f; the storage read at %.0f;"
          " first paint at %.0f" % tuple(statistics.median(parts[k])
                                          for k in ("index.js", "index.wasm", "index.data", "runtime", "storage", "paint")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
