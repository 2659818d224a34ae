"""Debian's nginx on loopback with server/deploy's caching configuration in front of a running
zorbulon-content: only the listening address, the server's port and the cache folder are
changed. Used by the end-to-end case and by the benchmark."""

import os
import shutil
import signal
import socket
import subprocess
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEPLOY = os.path.join(SOURCE, "server", "deploy")
NGINX = shutil.which("nginx") or "/usr/sbin/nginx"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, proc, what):
    deadline = time.time() + 20
    while time.time() < deadline:
        if proc.poll() is not None:
            raise AssertionError("%s ended with %s" % (what, proc.returncode))
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return
        except OSError:
            time.sleep(0.05)
    raise AssertionError("%s does not listen on %d" % (what, port))


def stop(proc, sig=signal.SIGTERM):
    """Ends a process this code started, by its PID."""
    if proc.poll() is None:
        proc.send_signal(sig)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def site_config(server_port, public_port, cache):
    """The deployed site configuration with only its addresses and cache folder changed."""
    with open(os.path.join(DEPLOY, "zorbulon-content.nginx.conf")) as f:
        text = f.read()
    for old, new in (("listen 80;", "listen 127.0.0.1:%d;" % public_port),
                     ("server 127.0.0.1:8080;", "server 127.0.0.1:%d;" % server_port),
                     ("/var/cache/nginx/zorbulon-content", cache)):
        if text.count(old) != 1:
            raise AssertionError("the nginx configuration has no single %r" % old)
        text = text.replace(old, new)
    return text


def start_nginx(folder, server_port, public_port):
    """nginx in the foreground with its files in `folder`; returns the process (stop it with
    stop(proc, signal.SIGQUIT))."""
    site = os.path.join(folder, "site.conf")
    with open(site, "w") as f:
        f.write(site_config(server_port, public_port, os.path.join(folder, "cache")))
    conf = os.path.join(folder, "nginx.conf")
    with open(conf, "w") as f:
        f.write("daemon off;\nworker_processes 1;\npid %s/nginx.pid;\n" % folder
                + ("user root;\n" if os.geteuid() == 0 else "")
                + "error_log %s/error.log info;\nevents { worker_connections 1024; }\n"
                "http {\n access_log off;\n" % folder
                + "".join(" %s_temp_path %s/%s;\n" % (kind, folder, kind)
                          for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
                + " include %s;\n}\n" % site)
    proc = subprocess.Popen([NGINX, "-p", folder, "-c", conf, "-e",
                             os.path.join(folder, "error.log")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    wait_for_port(public_port, proc, "nginx")
    return proc
