#!/usr/bin/env python3
"""A guest's phone: a headless Chromium at phone size, driven over its debugging pipe.

    phone.py [--profile DIR] [--from ADDRESS] [--lang LANGUAGE] URL STEP...    each STEP one of
        wait:JS      until the expression is true (at most 20 s)
        print:JS     prints the expression's value on a line (a promise's once it settles)
        load:FILE    runs the script in FILE in the page
        type:TEXT    types into the focused field, then Enter
        focus:ID     focuses the element with that id
        click:ID     clicks the element with that id
        reload       loads the page again
        shot:FILE    saves a screenshot (PNG)
        width:PX     makes the phone that many pixels wide (it starts at 390)
        still        the phone asks for less motion (prefers-reduced-motion)

--profile keeps the browser's profile (its localStorage) in DIR from one run to the next, as a
phone keeps it. --from makes the phone another guest: it opens the page at ADDRESS (another
loopback address, same port) and the program sees its requests come from there. --lang sets the
phone's language (ja-JP unless given, as most guests' phones at a party here).

Exits 1 with a message when a step fails. Chromium reaches nothing but the loopback: every other
host goes to a proxy that does not exist and no name is ever looked up.
"""
import base64
import contextlib
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
    "--proxy-server=127.0.0.1:9", "--proxy-bypass-list=127.0.0.1",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--remote-debugging-pipe", "about:blank",
]


# Headless Chromium takes its language from --accept-lang alone; --lang sets it for a window.
def flags(address, language):
    told = ["--lang=" + language, "--accept-lang=" + language]
    if address is None:
        return told + FLAGS
    more = {"--proxy-bypass-list=127.0.0.1": "--proxy-bypass-list=127.0.0.1;" + address,
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1":
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE " + address}
    return told + [more.get(flag, flag) for flag in FLAGS]


class Relay:
    """Listens on ADDRESS at the page's port and passes each connection on from ADDRESS."""

    def __init__(self, address, port):
        self.address, self.port = address, port
        self.listener = socket.create_server((address, port))
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                phone, _ = self.listener.accept()
            except OSError:
                return
            program = socket.create_connection(("127.0.0.1", self.port),
                                               source_address=(self.address, 0))
            for source, sink in ((phone, program), (program, phone)):
                threading.Thread(target=self.pump, args=(source, sink), daemon=True).start()

    @staticmethod
    def pump(source, sink):
        with contextlib.suppress(OSError):
            while data := source.recv(65536):
                sink.sendall(data)
        with contextlib.suppress(OSError):
            sink.shutdown(socket.SHUT_WR)

    def close(self):
        self.listener.close()


class Phone:
    def __init__(self, profile, address=None, language="ja-JP"):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()

        # Chromium reads its commands from fd 3 and writes its answers to fd 4.
        def pipes():
            commands, answers = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            ["chromium", "--user-data-dir=" + profile] + flags(address, language), preexec_fn=pipes,
            close_fds=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.send_pipe = os.fdopen(to_browser_w, "wb")
        self.read_pipe = os.fdopen(from_browser_r, "rb")
        self.next_id = 0
        self.session = None

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        self.send_pipe.write(json.dumps(message).encode() + b"\0")
        self.send_pipe.flush()
        while True:
            reply = json.loads(self.read_message())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + reply["error"]["message"])
                return reply["result"]

    def read_message(self):
        data = bytearray()
        while True:
            byte = self.read_pipe.read(1)
            if not byte:
                raise RuntimeError("the browser went away")
            if byte == b"\0":
                return bytes(data)
            data += byte

    def open(self, url):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.resize(390)
        self.call("Page.navigate", url=url)

    def resize(self, width):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=844,
                  deviceScaleFactor=1, mobile=True)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        return result["result"].get("value")

    def wait(self, expression):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.evaluate(expression) is True:
                return
            time.sleep(0.2)
        raise RuntimeError("still not true after 20 s: " + expression)

    def type(self, text):
        self.call("Input.insertText", text=text)
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                      windowsVirtualKeyCode=13, text="\r" if kind == "keyDown" else "")

    def shot(self, path):
        picture = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(picture))

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def run(url, steps, profile=None, address=None, language="ja-JP"):
    relay = None
    if address:
        parts = urllib.parse.urlsplit(url)
        relay = Relay(address, parts.port)
        url = parts._replace(netloc="%s:%d" % (address, parts.port)).geturl()
    with tempfile.TemporaryDirectory() as scratch:
        phone = Phone(profile or scratch, address, language)
        try:
            phone.open(url)
            for step in steps:
                kind, _, argument = step.partition(":")
                if kind == "wait":
                    phone.wait(argument)
                elif kind == "print":
                    print(phone.evaluate(argument))
                elif kind == "load":
                    with open(argument, encoding="utf-8") as script:
                        phone.evaluate(script.read())
                elif kind == "type":
                    phone.type(argument)
                elif kind == "focus":
                    phone.evaluate("document.getElementById(%s).focus()" % json.dumps(argument))
                elif kind == "click":
                    phone.evaluate("document.getElementById(%s).click()" % json.dumps(argument))
                elif kind == "reload":
                    phone.call("Page.reload", ignoreCache=True)
                    time.sleep(0.5)
                elif kind == "shot":
                    phone.shot(argument)
                elif kind == "still":
                    phone.call("Emulation.setEmulatedMedia", features=[
                        {"name": "prefers-reduced-motion", "value": "reduce"}])
                elif kind == "width":
                    phone.resize(int(argument))
                else:
                    raise RuntimeError("unknown step " + step)
        finally:
            phone.close()
            if relay:
                relay.close()


def main(arguments):
    options = {}
    while arguments and arguments[0] in ("--profile", "--from", "--lang"):
        options[arguments[0][2:]] = arguments[1]
        arguments = arguments[2:]
    run(arguments[0], arguments[1:], options.get("profile"), options.get("from"),
        options.get("lang", "ja-JP"))


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except RuntimeError as error:
        print("phone: " + str(error), file=sys.stderr)
        sys.exit(1)
