"""A time-stamp authority for tests: answers each RFC 3161 query POSTed to
it with `openssl ts -reply` under the given configuration, on 127.0.0.1 at
a port the system picks; the port is written to PORT_FILE once it listens.
Runs until it is ended.
Usage: tsa_server.py PORT_FILE OPENSSL_TS_ARGUMENT..."""
import http.server
import os
import subprocess
import sys
import tempfile


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "query")
            with open(path, "wb") as stream:
                stream.write(query)
            answer = subprocess.run(["openssl", "ts", "-reply", "-queryfile", path,
                                     "-out", path + ".reply"] + sys.argv[2:], capture_output=True)
            if answer.returncode != 0:
                sys.stderr.write(answer.stderr.decode(errors="replace"))
                self.send_error(500)
                return
            with open(path + ".reply", "rb") as stream:
                reply = stream.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *_):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
port_file = sys.argv[1]
with open(port_file + ".new", "w", encoding="ascii") as stream:
    stream.write(f"{server.server_address[1]}\n")
os.rename(port_file + ".new", port_file)
server.serve_forever()
