#!/usr/bin/env python3
"""Serves build-web/ on 127.0.0.1 (port 8023, or the next free one; or the port given) and prints the
address. The browser needs WebAssembly served as application/wasm to compile it while it arrives."""
import functools
import http.server
import socketserver
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.ogg': 'audio/ogg'}

    def log_message(self, *args):
        pass


def serve(directory, port=0, ready=None):
    """Serves `directory` until interrupted; `ready(address)` is called once it listens."""
    handler = functools.partial(Handler, directory=directory)
    socketserver.TCPServer.allow_reuse_address = True
    for candidate in ([port] if port else range(8023, 8123)):
        try:
            server = socketserver.ThreadingTCPServer(('127.0.0.1', candidate), handler)
            break
        except OSError:
            continue
    else:
        sys.exit('web_serve: no free port between 8023 and 8122')
    server.daemon_threads = True
    address = 'http://127.0.0.1:%d/' % server.server_address[1]
    if ready:
        ready(address, server)
    return server, address


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else 'build-web'
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server, address = serve(directory, port)
    print('Vortelle in a browser: open %s (Ctrl-C stops the server)' % address, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
