#!/usr/bin/env python3
"""HTTPS server for tests: serves "secret" on 127.0.0.1 with the given certificate, writes
its port to a file and stops when its standard input closes. A POST is answered with
"posted " and the size of its body; GET /to-http redirects to plain http, GET /redirect?to=URL
to URL, and GET /file?body=TEXT answers TEXT (both %-encoded)."""
import http.server
import os
import ssl
import sys
import threading
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if self.path == "/to-http":
            port = self.server.server_address[1]
            self.answer(302, b"", [("Location", "http://127.0.0.1:%d/" % port)])
        elif self.path.startswith("/redirect?"):
            self.answer(302, b"", [("Location", query["to"][0])])
        elif self.path.startswith("/file?"):
            self.answer(200, query["body"][0].encode())
        else:
            self.answer(200, b"secret")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path == "/to-http":
            port = self.server.server_address[1]
            self.answer(302, b"", [("Location", "http://127.0.0.1:%d/" % port)])
        else:
            self.answer(200, b"posted %d" % len(body))

    def log_message(self, *args):
        pass


cert, key, port_file = sys.argv[1:4]
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
sys.stdin.read()
server.shutdown()
