#!/usr/bin/env python3
"""A stand-in for the program's guests' server: the built page, a live channel that tells a
scripted game, and the cards of that script.

    channel.py PAGE SCRIPT

PAGE is the built guest.html, served at /k/. SCRIPT is a JSON object: "live", the frames each
new connection to /k/live hears in order, each [event, data] or ["pause", seconds]; "cards", the
answers of /k/card/N by N (a number not there is answered 404). Listens on a free port of
127.0.0.1 only, and prints it on a line of its own.
"""
import http.server
import json
import sys
import time


def server(page, script):
    class Handler(http.server.BaseHTTPRequestHandler):
        def reply(self, status, kind, body):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        # The frames of the script, then a channel that stays open and quiet, as a game between
        # draws does.
        def tell(self, frames):
            for event, data in frames:
                if event == "pause":
                    time.sleep(data)
                    continue
                text = json.dumps(data, ensure_ascii=False)
                self.wfile.write(("event: %s\ndata: %s\n\n" % (event, text)).encode())
                self.wfile.flush()
            time.sleep(3600)

        def do_GET(self):
            if self.path == "/k/live":
                self.send_response(200)
                self.send_header("Content-Type", "text/event-stream")
                self.end_headers()
                try:
                    self.tell(script["live"])
                except (BrokenPipeError, ConnectionResetError):
                    pass
            elif self.path.startswith("/k/card/"):
                card = script["cards"].get(self.path[len("/k/card/"):])
                if card is None:
                    self.reply(404, "application/json", b"{}")
                else:
                    self.reply(200, "application/json", json.dumps(card).encode())
            else:
                self.reply(200, "text/html; charset=utf-8", page)

        def log_message(self, *args):
            pass

    answering = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    answering.daemon_threads = True
    return answering


def main():
    page_path, script_path = sys.argv[1:3]
    with open(page_path, "rb") as page, open(script_path, encoding="utf-8") as script:
        answering = server(page.read(), json.load(script))
    print(answering.server_address[1], flush=True)
    answering.serve_forever()


if __name__ == "__main__":
    main()
