#!/usr/bin/env python3
"""A small HTTP(S) server for tests, bound to 127.0.0.1 only.

It serves the files of one folder, records every request for GET /__requests, and takes
per-path faults by POST /__control. It prints "PORT <n>" on its first line once it listens and
stops by itself when its standard input closes, after --max-requests requests or after
--lifetime seconds, whichever comes first.

Control requests (POST /__control, a JSON object):
  {"path": "/a", "status": 404}             answer 404 (the file's body, or the "body" text)
  {"path": "/a", "body": "text"}            raw body instead of the file ("body_hex" for bytes)
  {"path": "/a", "delay": 2.5}              wait before the status line
  {"path": "/a", "body_delay": 10}          send the headers, then wait before the body
  {"path": "/a", "hold": "name"}            wait (60 s at most) until {"release": "name"}
  {"release": "name"}                       lets the requests held by that name go on
  {"path": "/a", "cut_after": 1000}         announce the whole body, send 1000 bytes, close
  {"path": "/a", "content_length": "missing" | "wrong" | 123}
  {"path": "/a", "redirect": "http://..."}  answer 302 with that Location
  {"path": "/a", "headers": {"X": "y"}}     extra response headers
  {"path": "/a", "times": 1}                the fault applies to that many requests only
  {"clear": true}                           drops every fault and every recorded request
GET /__requests answers a JSON list of {"method", "path", "query", "headers", "body_hex"}.
"""

import argparse
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse


class State:
    def __init__(self, root, max_requests):
        self.root = os.path.realpath(root)
        self.lock = threading.Lock()
        self.faults = {}
        self.requests = []
        self.remaining = max_requests
        self.done = threading.Event()
        self.gates = {}

    def gate(self, name):
        with self.lock:
            return self.gates.setdefault(name, threading.Event())

    def count_request(self):
        with self.lock:
            self.remaining -= 1
            if self.remaining <= 0:
                self.done.set()

    def take_fault(self, path):
        with self.lock:
            fault = self.faults.get(path)
            if fault is None:
                return None
            times = fault.get("times")
            if times is not None:
                if times <= 1:
                    del self.faults[path]
                else:
                    fault["times"] = times - 1
            return dict(fault)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LoopbackTestServer/1"
    state = None

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        self.connection.settimeout(30)
        if isinstance(self.connection, ssl.SSLSocket):
            try:
                self.connection.do_handshake()
            except (ssl.SSLError, OSError):
                # A client that refuses the certificate; nothing to serve.
                self.close_connection = True
                self.rfile = open(os.devnull, "rb")

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _handle(self):
        self.state.count_request()
        parsed = urllib.parse.urlsplit(self.path)
        body = self._read_body()
        if parsed.path == "/__requests" and self.command == "GET":
            with self.state.lock:
                data = json.dumps(self.state.requests).encode()
            return self._send(200, data, {"Content-Type": "application/json"})
        if parsed.path == "/__control" and self.command == "POST":
            return self._control(body)
        with self.state.lock:
            self.state.requests.append({
                "method": self.command,
                "path": parsed.path,
                "query": parsed.query,
                "headers": {k: v for k, v in self.headers.items()},
                "body_hex": body.hex(),
            })
        fault = self.state.take_fault(parsed.path) or {}
        if "hold" in fault:
            self.state.gate(fault["hold"]).wait(60)
        if "delay" in fault:
            time.sleep(min(float(fault["delay"]), 60))
        if "redirect" in fault:
            return self._send(302, b"", {"Location": fault["redirect"]})
        status = int(fault.get("status", 200))
        if "body" in fault:
            data = fault["body"].encode()
        elif "body_hex" in fault:
            data = bytes.fromhex(fault["body_hex"])
        else:
            data = self._file(parsed.path)
            if data is None:
                return self._send(404, b"not found\n", {})
        self._send(status, data, fault.get("headers", {}), fault)

    def _file(self, path):
        rel = urllib.parse.unquote(path).lstrip("/")
        full = os.path.realpath(os.path.join(self.state.root, rel))
        if not full.startswith(self.state.root + os.sep) or not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def _control(self, body):
        try:
            command = json.loads(body or b"{}")
        except ValueError:
            return self._send(400, b"bad json\n", {})
        with self.state.lock:
            if command.get("clear"):
                self.state.faults.clear()
                self.state.requests.clear()
                for held in self.state.gates.values():
                    held.set()
                self.state.gates.clear()
            if "path" in command:
                self.state.faults[command["path"]] = command
        if "release" in command:
            self.state.gate(command["release"]).set()
        self._send(200, b"ok\n", {})

    def _send(self, status, data, headers, fault=None):
        fault = fault or {}
        self.send_response(status)
        length = fault.get("content_length")
        if length is None:
            self.send_header("Content-Length", str(len(data)))
        elif length == "wrong":
            self.send_header("Content-Length", str(len(data) + 100))
        elif length != "missing":
            self.send_header("Content-Length", str(int(length)))
        if length is not None:
            self.close_connection = True
            self.send_header("Connection", "close")
        for key, value in headers.items():
            self.send_header(key, value)
        self.end_headers()
        if self.command == "HEAD":
            return
        self.wfile.flush()
        if "body_delay" in fault:
            time.sleep(min(float(fault["body_delay"]), 60))
        if "cut_after" in fault:
            self.wfile.write(data[: int(fault["cut_after"])])
            self.wfile.flush()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        self.wfile.write(data)
        self.wfile.flush()

    def do_GET(self):
        self._handle()

    do_HEAD = do_GET
    do_POST = do_GET
    do_PUT = do_GET
    do_DELETE = do_GET


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def handle_error(self, request, client_address):
        # Clients that hang up early (cancelled, cut or refused transfers) are expected.
        pass

    def get_request(self):
        sock, address = super().get_request()
        if self.context is not None:
            sock = self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--max-requests", type=int, default=2000)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()

    Handler.state = State(args.root, args.max_requests)
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.context = context
    print("PORT %d" % server.server_address[1], flush=True)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except OSError:
            pass
        Handler.state.done.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
    Handler.state.done.wait(args.lifetime)
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
