#!/usr/bin/python3
"""SMTP server for tests (aiosmtpd) on 127.0.0.1. Writes its port to PORT_FILE, appends one
line per event to LOG_FILE (a message also as LOG_FILE.N.eml, its decoded subject, body and
attachments as LOG_FILE.N.subject, .body and .K.att, the attachment's name in .K.name, the
mailboxes of To and From as .to and .from, "name|address" a line) and
stops when its standard input closes.

Options: --cert C --key K offer STARTTLS with that certificate; --implicit speaks TLS from
the first byte instead; --port N listens on N (default: a free port); --auth USER:PASS
offers AUTH (also without TLS, so that a client sending it in clear would be seen);
--reject ADDRESS answers RCPT of that address with 550."""
import argparse
import asyncio
import email
import email.policy
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

parser = argparse.ArgumentParser()
parser.add_argument("port_file")
parser.add_argument("log_file")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--implicit", action="store_true")
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--auth")
parser.add_argument("--reject")
args = parser.parse_args()

log_lock = threading.Lock()
count = 0


def log(line):
    with log_lock, open(args.log_file, "a") as f:
        f.write(line + "\n")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def store(data):
    global count
    count += 1
    base = "%s.%d" % (args.log_file, count)
    write(base + ".eml", data)
    msg = email.message_from_bytes(data, policy=email.policy.default)
    write(base + ".subject", str(msg["subject"]).encode())
    write(base + ".body", msg.get_body(("plain",)).get_content().encode())
    # The mailboxes of the To and From lines as a mail program reads them: "name|address" each.
    for field in ("to", "from"):
        write(base + "." + field, "\n".join("%s|%s" % (a.display_name, a.addr_spec)
                                            for a in msg[field].addresses).encode())
    for k, part in enumerate(msg.iter_attachments(), 1):
        write("%s.%d.name" % (base, k), part.get_filename().encode())
        write("%s.%d.att" % (base, k), part.get_payload(decode=True))
    return count


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.reject and address == args.reject:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = store(envelope.original_content)
        log("message %d tls=%d from=%s rcpt=%s" % (n, server.transport.get_extra_info("ssl_object") is not None, envelope.mail_from,
                                                  ",".join(envelope.rcpt_tos)))
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = args.auth == "%s:%s" % (auth_data.login.decode(), auth_data.password.decode())
    log("auth tls=%d ok=%d" % (server.transport.get_extra_info("ssl_object") is not None, ok))
    return AuthResult(success=ok)


context = None
if args.cert:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)


def factory():
    kwargs = dict(hostname="pictavo.test", authenticator=authenticator if args.auth else None,
                  auth_require_tls=False, auth_exclude_mechanism=["CRAM-MD5"] if args.auth else [])
    if context and not args.implicit:
        kwargs["tls_context"] = context
    return SMTP(Handler(), **kwargs)


loop = asyncio.new_event_loop()
server = loop.run_until_complete(loop.create_server(
    factory, "127.0.0.1", args.port, ssl=context if args.implicit else None))
with open(args.port_file + ".tmp", "w") as f:
    f.write(str(server.sockets[0].getsockname()[1]))
os.rename(args.port_file + ".tmp", args.port_file)
threading.Thread(target=lambda: (sys.stdin.read(), loop.call_soon_threadsafe(loop.stop)), daemon=True).start()
loop.run_forever()
