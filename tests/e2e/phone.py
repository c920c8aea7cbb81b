#!/usr/bin/env python3
"""A guest's phone: a headless Chromium at phone size, driven over its debugging pipe.

    phone.py URL STEP...    each STEP one of
        wait:JS      until the expression is true (at most 20 s)
        print:JS     prints the expression's value on a line
        type:TEXT    types into the focused field, then Enter
        focus:ID     focuses the element with that id
        shot:FILE    saves a screenshot (PNG)

Exits 1 with a message when a step fails. Chromium reaches nothing but 127.0.0.1: every other host
goes to a proxy that does not exist and no name is ever looked up.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
    "--proxy-server=127.0.0.1:9", "--proxy-bypass-list=127.0.0.1",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--remote-debugging-pipe", "about:blank",
]


class Phone:
    def __init__(self, profile):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()

        # Chromium reads its commands from fd 3 and writes its answers to fd 4.
        def pipes():
            commands, answers = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            ["chromium", "--user-data-dir=" + profile] + FLAGS, preexec_fn=pipes,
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
        self.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                  deviceScaleFactor=1, mobile=True)
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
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


def run(url, steps):
    with tempfile.TemporaryDirectory() as profile:
        phone = Phone(profile)
        try:
            phone.open(url)
            for step in steps:
                kind, _, argument = step.partition(":")
                if kind == "wait":
                    phone.wait(argument)
                elif kind == "print":
                    print(phone.evaluate(argument))
                elif kind == "type":
                    phone.type(argument)
                elif kind == "focus":
                    phone.evaluate("document.getElementById(%s).focus()" % json.dumps(argument))
                elif kind == "shot":
                    phone.shot(argument)
                else:
                    raise RuntimeError("unknown step " + step)
        finally:
            phone.close()


if __name__ == "__main__":
    try:
        run(sys.argv[1], sys.argv[2:])
    except RuntimeError as error:
        print("phone: " + str(error), file=sys.stderr)
        sys.exit(1)
