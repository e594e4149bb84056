#!/usr/bin/env python3
"""Opens the bench board in Debian's chromium (headless, DevTools protocol over a pipe) and watches
its tiles. Prints "loaded N" once N channel tiles show, then waits until every tile shows an OK
result and is no longer busy, prints the tiles as one JSON line, saves a screenshot and ends with 0;
1 when that does not happen in time. Afterwards it reads the browser's network log: any byte sent
on a socket to an address other than loopback ends it with 2 (no request may leave the machine).

    board_check.py CHROMIUM URL TILES TIMEOUT_S SCREENSHOT.png WORK_DIR
"""
import base64
import json
import os
import select
import subprocess
import sys
import time

chromium, url, tiles, timeout, screenshot, work = sys.argv[1:7]
tiles, timeout = int(tiles), float(timeout)

to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()
net_log = os.path.join(work, "net-log.json")
flags = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-sync",
    "--disable-background-networking", "--disable-component-update", "--no-proxy-server",
    "--disable-quic", "--dns-prefetch-disable",
    # Every name but the loopback address fails to resolve: the browser's own services
    # (updates, accounts, time) reach nobody.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--user-data-dir=" + os.path.join(work, "profile"), "--log-net-log=" + net_log,
    "--window-size=1100,760", "--remote-debugging-pipe", "about:blank",
]
browser = subprocess.Popen(
    ["sh", "-c", 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w), chromium] + flags,
    pass_fds=(to_browser_r, from_browser_w), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser_r)
os.close(from_browser_w)

next_id = 0
pending = b""


def send(method, params=None, session=None):
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(to_browser_w, json.dumps(message).encode() + b"\0")
    return next_id


def call(method, params=None, session=None, wait=30.0):
    """Sends a command and returns its result (events met meanwhile are dropped)."""
    global pending
    wanted = send(method, params, session)
    deadline = time.monotonic() + wait
    while True:
        while b"\0" in pending:
            raw, pending = pending.split(b"\0", 1)
            message = json.loads(raw)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError(method)
        ready, _, _ = select.select([from_browser_r], [], [], left)
        if ready:
            chunk = os.read(from_browser_r, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser ended")
            pending += chunk


TILES = """JSON.stringify([...document.querySelectorAll('.tile')].map(t => ({
  channel: Number(t.dataset.channel), state: t.dataset.state || null, result: t.dataset.result || null,
  text: t.querySelector('.result').textContent, link: document.getElementById('link').textContent})))"""

status = 1
try:
    target = call("Target.createTarget", {"url": url})["targetId"]
    session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    deadline = time.monotonic() + timeout
    announced = False
    shown = []
    while time.monotonic() < deadline:
        value = call("Runtime.evaluate", {"expression": TILES, "returnByValue": True}, session)
        shown = json.loads(value.get("result", {}).get("value") or "[]")
        if not announced and len(shown) >= tiles and shown[0]["link"] == "live":
            print("loaded %d" % len(shown), flush=True)
            announced = True
        if announced and len(shown) == tiles and all(t["result"] == "ok" and t["state"] == "ready" for t in shown):
            status = 0
            break
        time.sleep(0.2)
    print(json.dumps(shown, ensure_ascii=False), flush=True)
    shot = call("Page.captureScreenshot", {"format": "png"}, session)
    with open(screenshot, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    call("Browser.close")
except Exception as e:  # the test prints what went wrong
    print("error: %s" % e, flush=True)
    status = 1
try:
    browser.wait(20)
except subprocess.TimeoutExpired:
    browser.kill()
    browser.wait()

# Sockets by the address they connected to, and the sockets that sent bytes.
try:
    with open(net_log) as f:
        log = json.load(f)
except (OSError, ValueError):
    # A log cut short (the browser was killed) ends with an unclosed list.
    with open(net_log) as f:
        text = f.read().rstrip().rstrip(",")
    log = json.loads(text + "]}")
names = {v: k for k, v in log["constants"]["logEventTypes"].items()}
connected, sent = {}, set()
for e in log["events"]:
    name, params, source = names.get(e["type"], ""), e.get("params", {}), e["source"]["id"]
    if name in ("TCP_CONNECT", "UDP_CONNECT", "SOCKET_CONNECT"):
        address = params.get("remote_address") or params.get("address")
        if address:
            connected[source] = address
    if name.endswith("BYTES_SENT"):
        sent.add(source)
outside = sorted({connected.get(s, "?") for s in sent
                  if not connected.get(s, "?").startswith(("127.", "[::1]"))})
if outside:
    print("sent outside the machine: %s" % ", ".join(outside), flush=True)
    status = 2
sys.exit(status)
